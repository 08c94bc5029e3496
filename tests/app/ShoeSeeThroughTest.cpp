// The shoe seen from every side shows no slit or pinhole through which the backdrop
// shows: halves of a part meet, and so do the parts that meet on the shoe. Every part of
// the catalogue is shown at every height, alone in the studio before a colour the shoe
// never takes, and turned round on the stand. HOLES_MATCH=<part> writes the pictures of
// the holes round that part, ringed, to the test's temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "SeeThrough.h"
#include "content/studio/ShoeShowcase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/model/DesignObjects.h"
#include "game/model/PartObjectNames.h"
#include "game/store/SaveMenager.h"
#include "support/HeadlessGame.h"

namespace {

using namespace engine;
using testing_support::FindSeeThroughHoles;
using testing_support::SeeThroughHole;

std::vector<std::uint8_t> Mask(std::vector<std::vector<int>> rows) {
    std::vector<std::uint8_t> mask;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        for (int v : *it) mask.push_back(static_cast<std::uint8_t>(v));
    return mask;
}

// 1 is the backdrop, 0 the shoe; drawn top row first.
TEST(SeeThrough, FindsNarrowHolesInsideTheOutlineOnly) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> picture;
        int holes;
    };
    const Case cases[] = {
        {"a slit one pixel wide",
         {{1, 1, 1, 1, 1, 1, 1},
          {1, 0, 0, 1, 0, 0, 1},
          {1, 0, 0, 1, 0, 0, 1},
          {1, 0, 0, 1, 0, 0, 1},
          {1, 0, 0, 0, 0, 0, 1},
          {1, 1, 1, 1, 1, 1, 1}},
         0},  // open at the top: the outline's own notch
        {"a closed slit",
         {{1, 1, 1, 1, 1, 1, 1},
          {1, 0, 0, 0, 0, 0, 1},
          {1, 0, 0, 1, 0, 0, 1},
          {1, 0, 0, 1, 0, 0, 1},
          {1, 0, 0, 0, 0, 0, 1},
          {1, 1, 1, 1, 1, 1, 1}},
         1},
        {"a pinhole",
         {{1, 1, 1, 1, 1}, {1, 0, 0, 0, 1}, {1, 0, 1, 0, 1}, {1, 0, 0, 0, 1}, {1, 1, 1, 1, 1}},
         1},
        {"a pinhole joined to another by a corner only",
         {{1, 1, 1, 1, 1, 1},
          {1, 0, 0, 0, 0, 1},
          {1, 0, 1, 0, 0, 1},
          {1, 0, 0, 1, 0, 1},
          {1, 0, 0, 0, 0, 1},
          {1, 1, 1, 1, 1, 1}},
         2},
        {"the sharp end of the outside, cut off at a corner by the raster",
         {{1, 1, 1, 1, 1, 1},
          {1, 0, 0, 0, 0, 1},
          {0, 1, 0, 0, 0, 1},
          {0, 0, 1, 0, 0, 1},
          {0, 0, 0, 0, 0, 1},
          {1, 1, 1, 1, 1, 1}},
         0},
        {"a window between straps, wider than a slit",
         {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
          {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
          {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1},
          {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1},
          {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1},
          {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1},
          {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1},
          {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1},
          {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
          {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
         0},
        {"no shoe at all", {{1, 1, 1}, {1, 1, 1}}, 0},
    };
    for (const Case& c : cases) {
        const int w = static_cast<int>(c.picture[0].size()), h = static_cast<int>(c.picture.size());
        EXPECT_EQ(FindSeeThroughHoles(Mask(c.picture), w, h, 4).size(),
                  static_cast<std::size_t>(c.holes))
            << c.what;
    }
    // Where it is and how wide: the closed slit's pixels lie one from the shoe.
    const auto slit = FindSeeThroughHoles(Mask(cases[1].picture), 7, 6, 4);
    ASSERT_EQ(slit.size(), 1u);
    EXPECT_EQ(slit[0].pixels, 2);
    EXPECT_EQ(slit[0].x, 3);
    EXPECT_EQ(slit[0].width, 2);
    EXPECT_TRUE(FindSeeThroughHoles(Mask(cases[1].picture), 7, 6, 1).empty());
}

const Color kKey{0, 1, 0, 1};  // no lit leather, sole or metal is pure green

std::string Name(const game::PartOfShoe* part) {
    return part ? part->objectName.value_or("?") : "-";
}

// How far apart in the model the two sides of a hole are, across its narrowest way, and
// the parts there. Sides that meet (a seam, a part on a part) are a few millimetres
// apart at most; a gap between two straps or a view past a strap to another part behind
// is wider, or deeper, however narrow it looks.
struct Across {
    float distance = 1e9f;
    std::string parts;
};

// Sides of a way across a hole further apart than this, in model units of 10 cm, are a
// view past one part to another behind it: across the foot, not across a seam.
constexpr float kPastAnother = 0.3f;

Across MeasureAcross(Camera& camera, const std::vector<std::uint8_t>& backdrop, int w, int h,
                     const SeeThroughHole& hole) {
    auto surface = [&](int x, int y, RaycastHit& hit) {
        return Physics::Raycast(camera.ScreenPointToRay(Vector2(static_cast<float>(x) + 0.5f,
                                                                static_cast<float>(y) + 0.5f)),
                                hit, Physics::Infinity, 1 << 11);
    };
    Across across;
    std::set<std::string> names;
    // The way across: of the four through the deepest pixel, the one with the shortest
    // run of backdrop (a slit's length is no measure of it).
    const int ways[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    int ends[4][2][2] = {};
    float shortest = 1e9f;
    int across4 = -1;
    for (int k = 0; k < 4; ++k) {
        bool closed = true;
        for (int side = 0; side < 2; ++side) {
            const int dx = side ? -ways[k][0] : ways[k][0], dy = side ? -ways[k][1] : ways[k][1];
            int x = hole.x, y = hole.y;
            for (int step = 0; step < 16 && x >= 0 && y >= 0 && x < w && y < h &&
                               backdrop[static_cast<std::size_t>(y * w + x)];
                 ++step) {
                x += dx;
                y += dy;
            }
            closed &= x >= 0 && y >= 0 && x < w && y < h &&
                      !backdrop[static_cast<std::size_t>(y * w + x)];
            ends[k][side][0] = x;
            ends[k][side][1] = y;
        }
        const float run = std::hypot(static_cast<float>(ends[k][0][0] - ends[k][1][0]),
                                     static_cast<float>(ends[k][0][1] - ends[k][1][1]));
        if (closed && run < shortest) {
            shortest = run;
            across4 = k;
        }
    }
    RaycastHit sides[2];
    if (across4 >= 0 && surface(ends[across4][0][0], ends[across4][0][1], sides[0]) &&
        surface(ends[across4][1][0], ends[across4][1][1], sides[1])) {
        for (const RaycastHit& hit : sides) names.insert(hit.transform()->gameObject()->name());
        across.distance = glm::distance(sides[0].point, sides[1].point);
        // Another way nearly as short whose sides lie centimetres apart in depth: a near
        // strap and a far one nearly lined up, where a diagonal can land on the far one
        // on both sides.
        for (int k = 0; k < 4; ++k) {
            const float run = std::hypot(static_cast<float>(ends[k][0][0] - ends[k][1][0]),
                                         static_cast<float>(ends[k][0][1] - ends[k][1][1]));
            RaycastHit a, b;
            if (k == across4 || run > shortest + 1.5f ||
                !surface(ends[k][0][0], ends[k][0][1], a) ||
                !surface(ends[k][1][0], ends[k][1][1], b))
                continue;
            if (glm::distance(a.point, b.point) > kPastAnother) across.distance = 1e9f;
        }
    }
    for (const auto& n : names) across.parts += (across.parts.empty() ? "" : ", ") + n;
    if (across.parts.empty()) across.parts = "nothing";
    return across;
}

// Sides of a slit or pinhole are no further apart than this, in model units of 10 cm: a
// gap a millimetre or two wide and the picture's pixel on either side of it.
constexpr float kSlitAcross = 0.035f;

// The first pictures with holes, each ringed in magenta, for whoever looks into a failure.
void WriteMarked(Texture2D& shot, const std::vector<SeeThroughHole>& holes, int number) {
    for (const SeeThroughHole& hole : holes)
        for (int a = 0; a < 48; ++a) {
            const float t = static_cast<float>(a) * 6.2831853f / 48.0f;
            shot.SetPixel(hole.x + static_cast<int>(std::lround(7 * std::cos(t))),
                          hole.y + static_cast<int>(std::lround(7 * std::sin(t))), {1, 0, 1, 1});
        }
    const std::string path = testing::TempDir() + "see_through_" + std::to_string(number) + ".png";
    const auto png = shot.EncodeToPNG();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    testing::Test::RecordProperty("picture" + std::to_string(number), path);
    std::printf("hole picture: %s\n", path.c_str());
}

TEST(ShoeSeeThrough, NoSlitOrPinholeFromAnySideForAnyPart) {
    HEADLESS_GAME(game, 512, 384);
    Scene scene("SeeThrough");
    game::GlobalVariables::Reset();
    game::SaveMenager::Reset();
    game::SaveMenager::SetPlayer();
    game::Parser::ParseXMLS();
    studio::BuildShoeShowcase("regular/HighHeels", studio::ShoeView::Side);
    GameObject* stand = GameObject::Find("ShoeStandScene");
    ASSERT_NE(stand, nullptr);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // The shoe alone: no backdrop, no shadow, a background it never takes, hard edges.
    for (const char* path : {"Studio/Backdrop", "RotationHolder/Shadow"})
        if (Transform* t = stand->transform()->Find(path))
            if (auto* r = t->gameObject()->GetComponent<Renderer>()) r->SetEnabled(false);
    camera->backgroundColor = kKey;
    QualitySettings::SetAntiAliasing(0);

    int pictures = 0, found = 0, written = 0;
    std::ostringstream where;
    for (const char* kind : {"boots", "regular", "sandals"})
        for (std::string_view heightName : game::kHeelHeights) {
            const std::string height(heightName);
            const bool high = heightName == game::kHighHeels;
            const auto& fronts = game::GlobalVariables::dicFrontShoes->at(kind);
            const auto* backs = game::GlobalVariables::dicBackShoes->count(kind)
                                    ? &game::GlobalVariables::dicBackShoes->at(kind)
                                    : nullptr;
            const auto& soles = high ? *game::GlobalVariables::listFrontSoles
                                     : *game::GlobalVariables::listTypeOfPlatform;
            const auto& heels = *game::GlobalVariables::listBackSoles;
            // Every part in some design: the i-th design takes the i-th of each list.
            std::size_t designs = std::max({fronts.size(), soles.size(), heels.size(),
                                            backs ? backs->size() : std::size_t{0}});
            for (std::size_t i = 0; i < designs; ++i) {
                game::DesignParts parts;
                parts.frontShoe = fronts[i % fronts.size()];
                if (backs && !backs->empty()) parts.backShoe = (*backs)[i % backs->size()];
                parts.frontSole = soles[i % soles.size()];
                parts.backSole = heels[i % heels.size()];
                const std::string design =
                    std::string(kind) + "/" + height + " (front " + Name(parts.frontShoe.get()) +
                    ", back " + Name(parts.backShoe.get()) + ", sole " +
                    Name(parts.frontSole.get()) + ", heel " + Name(parts.backSole.get()) + ")";
                ASSERT_EQ(studio::ShowDesign(*stand, game::FormDesign(kind, height, parts)), 0)
                    << design;
                for (MeshCollider* c : stand->GetComponentsInChildren<MeshCollider>(true)) {
                    auto* r = c->gameObject()->GetComponent<Renderer>();
                    c->SetEnabled(r && r->enabled());
                }
                for (int pitch : {8, 50})
                    for (int turn = 0; turn < 360; turn += 45) {
                        studio::TurnToView(*stand, *camera, studio::TurnedFromToe(turn, pitch));
                        const auto shot = game.Screenshot();
                        ASSERT_TRUE(shot);
                        ++pictures;
                        const int w = shot->width(), h = shot->height();
                        std::vector<std::uint8_t> backdrop(static_cast<std::size_t>(w * h));
                        const auto pixels = shot->GetPixels32();
                        for (std::size_t p = 0; p < backdrop.size(); ++p)
                            backdrop[p] = pixels[p].r < 3 && pixels[p].g > 252 && pixels[p].b < 3;
                        const auto holes = FindSeeThroughHoles(backdrop, w, h, 4);
                        const char* match = std::getenv("HOLES_MATCH");
                        std::string lines;
                        bool wanted = !match;
                        std::vector<SeeThroughHole> slits;
                        for (const SeeThroughHole& hole : holes) {
                            const Across across = MeasureAcross(*camera, backdrop, w, h, hole);
                            if (across.distance > kSlitAcross) continue;
                            ++found;
                            slits.push_back(hole);
                            wanted |= match && across.parts.find(match) != std::string::npos;
                            std::ostringstream line;
                            line << design << " seen from " << turn << " up " << pitch << ": "
                                 << hole.pixels << " px, " << hole.width << " wide, at " << hole.x
                                 << "," << hole.y << ", sides "
                                 << std::lround(across.distance * 100) << " mm apart, between "
                                 << across.parts << "\n";
                            lines += line.str();
                        }
                        if (wanted && !slits.empty() && written < 12) {
                            WriteMarked(*shot, slits, ++written);
                            lines += "  (picture " + std::to_string(written) + ")\n";
                        }
                        where << lines;
                    }
            }
        }
    EXPECT_EQ(found, 0) << found << " holes in " << pictures << " pictures:\n" << where.str();
    RecordProperty("pictures", pictures);
}

}  // namespace
