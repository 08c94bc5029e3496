// Straps lie on the (unseen) foot: each one comes out of the sole somewhere, and an
// ankle strap goes round the ankle, not above it or down at the heel.
#include <gtest/gtest.h>

#include <algorithm>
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

Last LastOf(const PartObject& o) { return Last(MakeLastParams(*FindHeelHeight(o.height), o.pointy)); }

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
    return std::find(materials.begin(), materials.end(), "ShoeOutsideMaterial") != materials.end() ||
           std::find(materials.begin(), materials.end(), "ShoeInsideMaterial") != materials.end();
}

// Objects made of straps: every upper piece of a sandal, and the strap pieces of the
// regular backs.
bool IsStrap(const PartObject& o) {
    if (o.kind == PieceKind::BootUpper || o.part->kind == "boots") return false;
    if (o.kind != PieceKind::FrontUpper && o.kind != PieceKind::MiddleInside && o.kind != PieceKind::MiddleOut &&
        o.kind != PieceKind::MiddlePiece && o.kind != PieceKind::BackUpper)
        return false;
    if (o.part->kind == "sandals") return true;
    return o.kind == PieceKind::BackUpper && HasWord(o.part->parts[static_cast<std::size_t>(o.index)], {"Strap"});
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
        // Behind the heel, where the strap crosses the back of the leg.
        float top = -1, low = 1e9f;
        for (const Vector3& p : mesh->vertices()) {
            if (p.x < last.X(0.99f)) continue;
            top = std::max(top, p.y - last.Bottom(1));
        }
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

}  // namespace
}  // namespace content
