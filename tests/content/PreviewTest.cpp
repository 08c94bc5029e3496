// Pictures of whole designs for looking at the shoe by eye (not run by default):
//   content_tests --gtest_also_run_disabled_tests --gtest_filter=*Preview*
#include <gtest/gtest.h>

#include "Preview.h"
#include "content/generator/Catalogue.h"
#include "content/generator/ShoeModel.h"

namespace content {
namespace {

// Makes nine pictures, three designs from three sides, from a scene built in memory out of the
// shipped catalogue. The test itself only checks that the named objects exist; whether the shoe
// looks right is for the eye.
TEST(ShoePreview, DISABLED_WritesPicturesOfDefaultDesigns) {
    const Catalogue cat = ReadCatalogue(HEELCRAFT_SOURCE_DIR "/content/XML/Shoes.xml");
    const auto root = BuildShoeScene(cat);
    // This points into the tree that root owns, as do the nodes collected below, so root has to
    // live until the last picture is written.
    const ModelNode* shoes = root->Find("RotationHolder/Shoes");
    struct Case {
        const char* name;
        const char* height;
        std::vector<std::string> paths;  // group/position/object below the height node
        bool platform;
    };
    // The object names are written out by hand, so renaming a part in the catalogue or the
    // generator means changing them here as well. The platform flag only picks the lift: it adds
    // no sole, and the sole's objects have to be in the list.
    const std::vector<Case> cases{
        {"pump_high",
         "HighHeels",
         {"RegularHighHeelsGroup/Front/PumpPointedHighHeelsFrontVamp",
          "RegularHighHeelsGroup/Front/PumpPointedHighHeelsFrontToe",
          "RegularHighHeelsGroup/Middle/PumpPointedHighHeelsSideLeftPump-Out",
          "RegularHighHeelsGroup/Middle/PumpPointedHighHeelsSideLeftPump-Inside",
          "RegularHighHeelsGroup/Middle/PumpPointedHighHeelsSideRightPump-Out",
          "RegularHighHeelsGroup/Middle/PumpPointedHighHeelsSideRightPump-Inside",
          "RegularHighHeelsGroup/Back/CounterClosedHighHeelsBackCounter",
          "RegularHighHeelsGroup/Back/CounterClosedHighHeelsBackLining",
          "SolesHighHeelsGroup/Front/PlatformClassicHighHeelsFrontPointyBase",
          "SolesHighHeelsGroup/Front/PlatformClassicHighHeelsFrontPointyRim",
          "SolesHighHeelsGroup/Back/HeelStilettoHighHeelsBackStiletto",
          "SolesHighHeelsGroup/Back/HeelStilettoHighHeelsBackStilettoCap"},
         true},
        {"boot_medium",
         "MediumHeels",
         {"BootsMediumHeelsGroup/Front/BootKneeRoundMediumHeelsShaft",
          "BootsMediumHeelsGroup/Front/BootKneeRoundMediumHeelsLacing",
          "SolesMediumHeelsGroup/Back/HeelBlockMediumHeelsBlock",
          "SolesMediumHeelsGroup/Back/HeelBlockMediumHeelsBlockCap"},
         true},
        {"sandal_kitten",
         "KittenHeels",
         {"SandalsKittenHeelsGroup/Front/SandalStrapRoundKittenHeelsFrontStrap",
          "SandalsKittenHeelsGroup/Front/SandalStrapRoundKittenHeelsFrontToe",
          "SandalsKittenHeelsGroup/Middle/SandalStrapRoundKittenHeelsSideLeftStrap-Out",
          "SandalsKittenHeelsGroup/Middle/SandalStrapRoundKittenHeelsSideRightStrap-Out",
          "SandalsKittenHeelsGroup/Back/SandalBackAnkleKittenHeelsBackStrap",
          "SandalsKittenHeelsGroup/Back/SandalBackAnkleKittenHeelsBackBuckle",
          "SolesKittenHeelsGroup/Front/ShoeBottomKittenHeelsFrontCone"},
         false},
    };
    for (const Case& c : cases) {
        std::vector<const ModelNode*> nodes;
        for (auto& p : c.paths) {
            const ModelNode* n = shoes->Find(std::string(c.height) + "/" + p);
            // The height goes in front of each path, as in
            // "HighHeels/RegularHighHeelsGroup/Front/...". Stopping at a missing object matters,
            // because WritePreview reads the mesh of each node without checking the pointer.
            ASSERT_NE(n, nullptr) << p;
            nodes.push_back(n);
        }
        // The lifts are numbers of this test and do not follow the generator's table. The high
        // pump on its platform gets 0.829, the medium boot 0.651, and the kitten sandal without a
        // platform 0.324. A height that is neither high nor medium gets the last value of its
        // branch.
        const float lift = c.platform ? (std::string(c.height) == "HighHeels"     ? 0.829f
                                         : std::string(c.height) == "MediumHeels" ? 0.651f
                                                                                  : 0.401f)
                                      : (std::string(c.height) == "HighHeels"     ? 0.612f
                                         : std::string(c.height) == "MediumHeels" ? 0.54f
                                                                                  : 0.324f);
        // The first entry spells out the tuple to give the list its element type, which the bare
        // braces after it cannot do. Case and view together name the file, as in
        // /tmp/preview_pump_high_side.png, so a later run overwrites the earlier pictures.
        for (auto [yaw, pitch, tag] :
             {std::tuple{180.0f, 0.0f, "side"}, {215.0f, 20.0f, "three"}, {180.0f, 80.0f, "top"}})
            test::WritePreview(nodes, {0.019f, lift, -0.593f}, {yaw, pitch, 640, 400},
                               std::string("/tmp/preview_") + c.name + "_" + tag + ".png");
    }
}

}  // namespace
}  // namespace content
