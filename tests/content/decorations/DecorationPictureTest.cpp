// The decorations drawn by the game's renderer under studio light: every one shows, and
// gems break the light into facets of clearly different brightness. The pictures are
// left in the temporary folder for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "content/decorations/DecorationScene.h"
#include "content/decorations/DecorationTemplates.h"
#include "content/decorations/Studio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace content::decor {
namespace {

// Checks decorations by drawing them and reading pixels back. Both tests read the records and
// palette from XML, build the templates under a holder, place copies of them and give each copy's
// first child a gem or ribbon material before a frame is taken. One test lays every record out in
// a grid and measures coverage and brightness inside each copy's projected bounds. The other
// stands six on a sphere and compares frames from before and after the particles run. SetUp opens
// the display first, and both tests leave early without one.
const std::string kSource = HEELCRAFT_SOURCE_DIR "/content/XML/";

class DecorationPictureTest : public test::RenderTest {
protected:
    void SetUp() override { OpenDisplay(960, 720); }

    // The vector is the direction the light travels, not where it stands: {0.45, -0.75, 0.5}
    // shines right, down and away from a camera on -z. Its length doesn't matter, but it must not
    // be zero because it is normalized.
    void AddLight(const engine::Vector3& towards, float intensity) {
        auto* go = engine::GameObject::Create("Light");
        go->transform()->SetRotation(engine::LookRotation(glm::normalize(towards)));
        go->AddComponent<engine::Light>()->intensity = intensity;
    }

    // Lays the placed copies out in rows facing a camera on -z, as they would sit on a
    // surface facing it; gems are shown `gemZoom` times larger.
    std::vector<engine::GameObject*> Lay(const std::vector<DecorationRecord>& records, int perRow,
                                         float spacing, float gemZoom) {
        const auto palette = ReadPalette(kSource + "SavedColors.xml");
        engine::GameObject* holder = engine::GameObject::Create("Decorations");
        BuildDecorationTemplates(holder->transform(), records);
        auto ribbon = MakeMaterial("Lit", {0.93f, 0.35f, 0.55f, 1});
        ribbon->SetFloat("_Glossiness", 0.5f);
        ribbon->SetFloat("_Shininess", 24);
        std::vector<engine::GameObject*> placed;
        // Rounds up so a part-filled last row still counts: 11 records at 5 per row give (11 + 4)
        // / 5 = 3 rows.
        const int rows = (static_cast<int>(records.size()) + perRow - 1) / perRow;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const DecorationRecord& r = records[i];
            auto* t = holder->transform()->Find(r.name)->gameObject();
            auto* copy = engine::GameObject::Instantiate(t, holder->transform());
            const int col = static_cast<int>(i) % perRow, row = static_cast<int>(i) / perRow;
            // Centres the grid on the origin with row 0 at the top. With 5 per row and 0.36
            // spacing, column 0 lands at -2 * 0.36 = -0.72 and column 4 at 0.72.
            copy->transform()->SetPosition(
                {(col - (perRow - 1) * 0.5f) * spacing, ((rows - 1) * 0.5f - row) * spacing, 0});
            // The renderer sits on the template's first child, so the material goes there while
            // position and scale go on the copy's root.
            auto* renderer = copy->transform()->GetChild(0)->GetComponent<engine::MeshRenderer>();
            renderer->SetEnabled(true);
            if (r.kind == "rhinestones") {
                // Each gem gets its own material because the colour varies by record; the ribbons
                // can share one.
                auto gem = std::make_shared<engine::Material>("RhinestoneMaterial",
                                                              engine::Shader::Find("Rhinestone"));
                const auto c = palette.find(r.idOfColor);
                // A colour id missing from the palette falls back to white, so the gem is still
                // drawn.
                gem->SetColor("_BaseColor", c == palette.end() ? engine::Colors::white : c->second);
                renderer->SetSharedMaterial(gem);
                copy->transform()->SetLocalScale(engine::Vector3(gemZoom));
            } else {
                renderer->SetSharedMaterial(ribbon);
            }
            // Kept in record order: the test pairs placed[i] with records[i].
            placed.push_back(copy);
        }
        return placed;
    }

    void Save(engine::Texture2D& frame, const std::string& name) {
        const auto path = std::filesystem::temp_directory_path() / name;
        // Must stay a named local, since the string_view below only points at its bytes.
        const auto png = frame.EncodeToPNG();
        engine::FileSystem::WriteFileAtomic(
            path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
        std::printf("picture: %s\n", path.string().c_str());
    }
};

TEST_F(DecorationPictureTest, EveryDecorationShowsAndGemsShowTheirFacets) {
    if (!display_) return;
    engine::RenderSettings::SetAmbientLight({0.35f, 0.35f, 0.38f, 1});
    AddLight({0.45f, -0.75f, 0.5f}, 1.1f);
    AddLight({-0.8f, -0.2f, 0.4f}, 0.45f);
    const auto records = ReadDecorations(kSource + "Decorations.xml");
    const auto placed = Lay(records, 5, 0.36f, 2.2f);
    engine::Camera* camera = AddCamera({0, 0, -3.2f}, {0.93f, 0.92f, 0.9f, 1});
    // At 3.2 away, 38 degrees spans about 2.2 units, enough for the 1.44 between the outer column
    // centres.
    camera->fieldOfView = 38;
    camera->nearClipPlane = 0.05f;
    engine::Texture2D frame = Frame();
    Save(frame, "heelcraft_decorations.png");

    const engine::Color background = camera->backgroundColor;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(records[i].name);
        const engine::Bounds b =
            placed[i]->transform()->GetChild(0)->GetComponent<engine::MeshRenderer>()->bounds();
        const engine::Vector3 lo = camera->WorldToScreenPoint(b.min()),
                              hi = camera->WorldToScreenPoint(b.max());
        int covered = 0, total = 0;
        float darkest = 1, brightest = 0;
        // Projection may swap which corner is smaller on an axis, so each loop takes its own min
        // and max. Both ends are inclusive, so at least one pixel is visited.
        for (int y = static_cast<int>(std::min(lo.y, hi.y));
             y <= static_cast<int>(std::max(lo.y, hi.y)); ++y)
            for (int x = static_cast<int>(std::min(lo.x, hi.x));
                 x <= static_cast<int>(std::max(lo.x, hi.x)); ++x) {
                const engine::Color c = frame.GetPixel(x, y);
                ++total;
                // Background pixels count towards the total but not the brightness range. The
                // backdrop's own brightness is about 0.92 and would otherwise pass for a bright
                // facet.
                if (test::Near(c, background, 0.03f)) continue;
                ++covered;
                // The weights add up to 1, so this stays on the same 0..1 scale as the channels.
                // The first covered pixel replaces both starting values.
                const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
                darkest = std::min(darkest, l);
                brightest = std::max(brightest, l);
            }
        EXPECT_GT(covered, total / 5) << "drawn over a fair part of its bounds";
        if (records[i].kind == "rhinestones") {
            // If nothing was covered, the difference is still 0 - 1 = -1, so an undrawn gem fails
            // here too.
            EXPECT_GT(brightest - darkest, 0.35f) << "facets differ";
        }
    }

    // Close up, turned a little, as the zoomed-in camera sees them.
    camera->fieldOfView = 14;
    // Move first, then aim: LookAt works out the rotation from the current position.
    camera->transform()->SetPosition({-0.9f, 0.5f, -3});
    camera->transform()->LookAt({-0.1f, 0.05f, 0});
    engine::Texture2D close = Frame();
    Save(close, "heelcraft_decorations_close.png");
}

// Decorations stuck on a ball the size of a shoe's toe, the way placement stands them
// (0.005 off the surface, +z into it), in the studio with the glitter on.
TEST_F(DecorationPictureTest, OnACurvedSurfaceTheyFaceOutAndTheGlitterSparkles) {
    if (!display_) return;
    BuildStudio(nullptr, {});
    auto skin = MakeMaterial("Lit", {0.55f, 0.12f, 0.2f, 1});
    skin->SetFloat("_Glossiness", 0.3f);
    skin->SetFloat("_Shininess", 30);
    // The height equals the radius, so the ball's lowest point is at y = 0.
    const engine::Vector3 centre(0, 0.6f, 0);
    const float radius = 0.6f;
    auto* ball =
        engine::Primitives::CreateObject("Toe", engine::Primitives::Sphere(radius, 48, 32), skin);
    ball->transform()->SetPosition(centre);

    const auto records = ReadDecorations(kSource + "Decorations.xml");
    const auto palette = ReadPalette(kSource + "SavedColors.xml");
    engine::GameObject* holder = engine::GameObject::Create("Decorations");
    BuildDecorationTemplates(holder->transform(), records);
    auto ribbon = MakeMaterial("Lit", {0.96f, 0.9f, 0.86f, 1});
    ribbon->SetFloat("_Glossiness", 0.5f);
    ribbon->SetFloat("_Shininess", 24);
    // Directions from the ball's centre, not positions. Each has z = -1, which keeps the
    // decorations on the camera's side.
    const std::pair<const char*, engine::Vector3> spots[] = {
        {"RibbonBow", {0, 0.25f, -1}},          {"RhinestoneRound", {-0.3f, 0.05f, -1}},
        {"RhinestoneHeart", {0.3f, 0.05f, -1}}, {"RhinestoneStar", {-0.15f, -0.2f, -1}},
        {"RhinestoneDrop", {0.15f, -0.2f, -1}}, {"RibbonRosette", {-0.75f, 0.3f, -1}},
    };
    std::vector<engine::Transform*> placed;
    for (const auto& [name, towards] : spots) {
        const engine::Vector3 n = glm::normalize(towards);
        auto* copy = engine::GameObject::Instantiate(holder->transform()->Find(name)->gameObject(),
                                                     holder->transform());
        // For RibbonBow, n is about (0, 0.243, -0.970), and 0.605 along it from the centre gives
        // (0, 0.747, -0.587).
        copy->transform()->SetPosition(centre + n * radius + n * 0.005f);
        copy->transform()->SetRotation(engine::LookRotation(-n));
        auto* renderer = copy->transform()->GetChild(0)->GetComponent<engine::MeshRenderer>();
        renderer->SetEnabled(true);
        // Each spot name must be in the decoration list, because the result is dereferenced
        // directly; a gem's colour id must likewise be in the palette, or at() throws.
        const auto record = std::find_if(records.begin(), records.end(),
                                         [&](const auto& r) { return r.name == name; });
        if (record->kind == "rhinestones") {
            auto gem = std::make_shared<engine::Material>("RhinestoneMaterial",
                                                          engine::Shader::Find("Rhinestone"));
            gem->SetColor("_BaseColor", palette.at(record->idOfColor));
            renderer->SetSharedMaterial(gem);
        } else {
            renderer->SetSharedMaterial(ribbon);
        }
        placed.push_back(copy->transform());
    }
    auto* glitter = BuildGlitter(nullptr, centre)->GetComponent<engine::ParticleSystem>();
    glitter->radius = 0.8f;  // round this ball rather than a whole shoe

    engine::Camera* camera = AddCamera({0.4f, 1.1f, -3.2f}, {0.2f, 0.2f, 0.22f, 1});
    camera->transform()->LookAt(centre);
    camera->fieldOfView = 28;
    camera->nearClipPlane = 0.05f;
    // Counts near-white pixels. Blue is not tested, so warm, yellowish highlights count as well.
    auto bright = [](engine::Texture2D& f) {
        int n = 0;
        for (const engine::Color& c : f.GetPixels()) n += c.r > 0.98f && c.g > 0.9f;
        return n;
    };
    // Taken before Play so that highlights already on the gems and ball are in the baseline and
    // only the added ones are measured.
    engine::Texture2D calm = Frame();
    glitter->Play();
    // Advances one second in fixed steps, so the amount of simulated time does not depend on how
    // fast the test runs.
    for (int i = 0; i < 60; ++i) glitter->Simulate(1 / 60.0f);
    engine::Texture2D sparkling = Frame();
    Save(sparkling, "heelcraft_studio.png");
    EXPECT_GT(bright(sparkling), bright(calm) + 200) << "the glitter adds highlights";

    // Every decoration shows its front: the ray from the camera to it meets its front.
    for (engine::Transform* t : placed) {
        const engine::Vector3 toCamera =
            glm::normalize(camera->transform()->position() - t->position());
        // Forward points into the ball, so its negative is the outward face. A dot product above
        // 0.2 means that face is turned less than about 78 degrees from the camera.
        EXPECT_GT(glm::dot(-t->forward(), toCamera), 0.2f) << t->name();
        // Reads the pixel where the decoration's root projects; finding the ball's colour there
        // would mean the decoration is not showing.
        const engine::Vector3 at = camera->WorldToScreenPoint(t->position());
        EXPECT_FALSE(test::Near(sparkling.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y)),
                                skin->GetColor("_Color"), 0.05f));
    }
}

}  // namespace
}  // namespace content::decor
