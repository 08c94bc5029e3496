// Uppers keep a real shoe's proportions on the (unseen) foot: straps come out of the
// sole somewhere, an ankle strap goes round the ankle, a counter stays at pump height.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace content
