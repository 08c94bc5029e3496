// Uppers keep a real shoe's proportions on the (unseen) foot: straps come out of the
// sole somewhere, an ankle strap goes round the ankle, a counter stays at pump height.
#include <gtest/gtest.h>
#include <glm/mat2x2.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/generator/Catalogue.h"
#include "content/generator/Last.h"
#include "content/generator/Names.h"
#include "content/generator/PartNames.h"
#include "content/generator/ShoeModel.h"
#include "content/generator/ShoeScale.h"
#include "content/generator/Uppers.h"

namespace content {
namespace {

const std::string kShipped = HEELCRAFT_SOURCE_DIR "/content/XML/Shoes.xml";

Last LastOf(const PartObject& o) {
    return Last(MakeLastParams(*FindHeelHeight(o.height), o.pointy));
}

// Height of a point above the insole line under it.
float AboveInsole(const Last& last, const Vector3& p) {
    float lo = 0, hi = 1;
    for (int i = 0; i < 30; ++i) {
        const float m = (lo + hi) * 0.5f;
        (last.X(m) < p.x ? lo : hi) = m;
    }
    return p.y - last.Bottom(lo);
}

bool HasLeather(const std::vector<std::string>& materials) {
    return std::find(materials.begin(), materials.end(), "ShoeOutsideMaterial") !=
               materials.end() ||
           std::find(materials.begin(), materials.end(), "ShoeInsideMaterial") != materials.end();
}

// Objects made of straps: every upper piece of a sandal, and the strap pieces of the
// regular backs.
bool IsStrap(const PartObject& o) {
    if (o.kind == PieceKind::BootUpper || o.part->kind == "boots") return false;
    if (o.kind != PieceKind::FrontUpper && o.kind != PieceKind::MiddleInside &&
        o.kind != PieceKind::MiddleOut && o.kind != PieceKind::MiddlePiece &&
        o.kind != PieceKind::BackUpper)
        return false;
    if (o.part->kind == "sandals") return true;
    return o.kind == PieceKind::BackUpper &&
           HasWord(o.part->parts[static_cast<std::size_t>(o.index)], {"Strap"});
}

TEST(Straps, EveryStrapComesOutOfTheSole) {
    const Catalogue cat = ReadCatalogue(kShipped);
    int checked = 0;
    for (const PartObject& o : FormPartObjects(cat)) {
        if (!IsStrap(o)) continue;
        std::vector<std::string> materials;
        const auto mesh = BuildPart(o).Build(o.name, materials);
        if (!HasLeather(materials)) continue;  // a buckle or a bow sits on a strap
        const Last last = LastOf(o);
        float lowest = 1e9f;
        for (const Vector3& p : mesh->vertices()) lowest = std::min(lowest, AboveInsole(last, p));
        EXPECT_LT(lowest, 0.005f) << o.name << " hangs above the sole";
        EXPECT_GT(lowest, -0.07f) << o.name << " goes through the sole";
        ++checked;
    }
    EXPECT_GT(checked, 30);
}

TEST(Straps, AnAnkleStrapGoesRoundTheAnkle) {
    const Catalogue cat = ReadCatalogue(kShipped);
    int checked = 0;
    for (const PartObject& o : FormPartObjects(cat)) {
        if (o.kind != PieceKind::BackUpper || HasWord(o.part->objectName, {"Sling"})) continue;
        if (!HasWord(o.part->parts[static_cast<std::size_t>(o.index)], {"Strap"})) continue;
        std::vector<std::string> materials;
        const auto mesh = BuildPart(o).Build(o.name, materials);
        const Last last = LastOf(o);
        // Behind the leg, where the strap crosses the back seam.
        float top = -1, low = 1e9f;
        for (const Vector3& p : mesh->vertices())
            if (p.x > last.X(0.85f) && std::abs(p.z - last.CenterZ(1.0f)) < 0.04f)
                top = std::max(top, p.y - last.Bottom(1));
        // In front, over the instep, it must not come down onto the foot.
        for (const Vector3& p : mesh->vertices())
            if (p.x < last.X(0.8f) && std::abs(p.z - last.CenterZ(0.8f)) < 0.05f)
                low = std::min(low, p.y - last.Bottom(1));
        EXPECT_GT(top, 0.7f) << o.name;
        EXPECT_LT(top, 0.95f) << o.name;
        EXPECT_GT(low, 0.6f) << o.name;
        ++checked;
    }
    EXPECT_GE(checked, 9);  // two sandal backs and a regular one at three heights
}

// A counter as high as a clog's, or so low the heel slips out, reads wrong at any heel.
TEST(Uppers, CountersStayAtPumpHeight) {
    const Catalogue cat = ReadCatalogue(kShipped);
    int checked = 0;
    for (const PartObject& o : FormPartObjects(cat)) {
        if (o.kind != PieceKind::BackUpper || o.part->kind != "regular") continue;
        if (!HasWord(o.part->parts[static_cast<std::size_t>(o.index)], {"Counter"})) continue;
        std::vector<std::string> materials;
        const auto mesh = BuildPart(o).Build(o.name, materials);
        const Last last = LastOf(o);
        float top = -1;
        for (const Vector3& p : mesh->vertices())
            if (p.x > last.X(0.97f)) top = std::max(top, p.y - last.Bottom(1));
        EXPECT_GT(top, 0.48f) << o.name;
        EXPECT_LT(top, 0.62f) << o.name;
        ++checked;
    }
    EXPECT_GE(checked, 9);
}

// A shaft is shaped round a leg: narrowest at the ankle, wider at the top (and at the
// calf of a tall one); a boot without laces closes with a zip in the metal slot.
TEST(Uppers, BootShaftsFollowTheLeg) {
    const Catalogue cat = ReadCatalogue(kShipped);
    int checked = 0;
    for (const PartObject& o : FormPartObjects(cat)) {
        if (o.kind != PieceKind::BootUpper || o.index != 0) continue;
        std::vector<std::string> materials;
        const auto mesh = BuildPart(o).Build(o.name, materials);
        const Last last = LastOf(o);
        const float seat = last.Bottom(1);
        // Width across the leg (z) in a thin slice at h above the heel seat.
        auto width = [&](float h) {
            float lo = 1e9f, hi = -1e9f;
            for (const Vector3& p : mesh->vertices())
                if (std::abs(p.y - seat - h) < 0.04f)
                    lo = std::min(lo, p.z), hi = std::max(hi, p.z);
            return hi - lo;
        };
        const float top = o.part->large ? 2.55f : 1.4f;
        EXPECT_GT(width(top), width(1.05f) + 0.03f) << o.name;
        EXPECT_LT(width(1.05f), 0.7f) << o.name << " is a tube, not an ankle";
        if (o.part->large) {
            EXPECT_GT(width(1.8f), width(top)) << o.name << " has no calf";
        }
        const bool laced = std::any_of(o.part->parts.begin(), o.part->parts.end(),
                                       [](const std::string& p) { return HasWord(p, {"Lacing"}); });
        const bool metal = std::find(materials.begin(), materials.end(),
                                     "ShoeMetalPartsMaterial") != materials.end();
        EXPECT_EQ(metal, !laced) << o.name;
        ++checked;
    }
    EXPECT_EQ(checked, 12);
}

// How much longer the texture's grain is one way than the other on a triangle: the ratio
// of the stretches of its map from uv to the surface (1: the grain keeps its shape).
float GrainStretch(const Vector3 p[3], const Vector2 uv[3]) {
    const Vector3 e1 = p[1] - p[0], e2 = p[2] - p[0];
    if (glm::length(glm::cross(e1, e2)) < 1e-10f) return 1;
    const Vector3 ex = glm::normalize(e1), ey = glm::normalize(e2 - ex * glm::dot(e2, ex));
    const glm::mat2 onSurface(glm::dot(e1, ex), glm::dot(e1, ey), glm::dot(e2, ex),
                              glm::dot(e2, ey));
    const glm::mat2 inUv(uv[1] - uv[0], uv[2] - uv[0]);
    if (std::abs(glm::determinant(inUv)) < 1e-12f) return 1e9f;
    const glm::mat2 m = onSurface * glm::inverse(inUv);
    // Singular values of m from the eigenvalues of m^T m.
    const glm::mat2 g = glm::transpose(m) * m;
    const float mean = 0.5f * (g[0][0] + g[1][1]);
    const float spread = std::sqrt(std::max(0.0f, mean * mean - glm::determinant(g)));
    const float low = mean - spread;
    return low <= 1e-12f ? 1e9f : std::sqrt((mean + spread) / low);
}

// The leather's grain keeps its shape on every upper: a texture stretched far more one way
// than the other reads as streaks in the close-up, not as leather. A little of it is left
// where the rows close round the toe and the heel.
TEST(Uppers, TheLeatherGrainKeepsItsShape) {
    const Catalogue cat = ReadCatalogue(kShipped);
    int checked = 0;
    for (const PartObject& o : FormPartObjects(cat)) {
        if (o.height != "HighHeels" ||
            (o.kind != PieceKind::FrontUpper && o.kind != PieceKind::MiddleOut &&
             o.kind != PieceKind::BackUpper && o.kind != PieceKind::BootUpper))
            continue;
        std::vector<std::string> materials;
        const auto mesh = BuildPart(o).Build(o.name, materials);
        float area = 0, stretched = 0;
        for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
            if (materials[static_cast<std::size_t>(sub)] != "ShoeOutsideMaterial") continue;
            const auto& tris = mesh->GetTriangles(sub);
            for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
                Vector3 p[3];
                Vector2 uv[3];
                for (int k = 0; k < 3; ++k) {
                    p[k] = mesh->vertices()[tris[i + static_cast<std::size_t>(k)]];
                    uv[k] = mesh->uv()[tris[i + static_cast<std::size_t>(k)]];
                }
                const float a = 0.5f * glm::length(glm::cross(p[1] - p[0], p[2] - p[0]));
                area += a;
                if (GrainStretch(p, uv) > 3.0f) stretched += a;
            }
        }
        if (area <= 0) continue;
        EXPECT_LT(stretched / area, 0.05f) << o.name << ": the grain is stretched three times over";
        ++checked;
    }
    EXPECT_GT(checked, 30);
}

}  // namespace
}  // namespace content
