// Decorations leave with the meshes they sat on when a part of the shoe changes, and stay
// on the meshes the new part still shows.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/model/Shoe.h"

using namespace game;
using engine::GameObject;

namespace {

// Gives each test a fresh shoe and a menager that has run one frame. The shoe's accessories map
// holds the state under test: its key is the decoration object and its value the name of the mesh
// the decoration sits on, so removal is decided by comparing names.
class AccessoriesCleanUp : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalVariables::Reset();
        GlobalVariables::currentShoe = std::make_shared<Shoe>();
        // The height is the middle of a mesh name, as in "CounterClosed" + "HighHeels" + "Back" +
        // "Counter", so it must be set before a removal is asked for.
        GlobalVariables::currentShoe->heightOfHeels = "HighHeels";
        menager_ = GameObject::Create("SceneCamera")->AddComponent<AccessoriesMenager>();
        EndFrame();  // its first frame gives the design an empty decoration map
    }
    void TearDown() override { GlobalVariables::Reset(); }

    // A decoration placed on a mesh of the model.
    engine::Ref<GameObject> Place(const std::string& mesh) {
        // The counter keeps object names distinct. The returned Ref turns false once the object is
        // destroyed, which is how the tests see a removal.
        GameObject* d = GameObject::Create("Rhinestone_" + std::to_string(++count_));
        GlobalVariables::currentShoe->accessories[d] = mesh;
        return d;
    }
    // Ends the frame, so destroyed decorations are gone.
    static void EndFrame() { engine::Runtime::Step(1.0f / 60); }

    engine::Scene scene_{"test"};
    AccessoriesMenager* menager_ = nullptr;
    int count_ = 0;
};

std::shared_ptr<BackShoe> Back(const char* object, std::vector<std::string> pieces) {
    // The object name becomes the front of each mesh name and the pieces its end.
    auto b = std::make_shared<BackShoe>(1, "Regular", object, 0, false, false);
    b->listPart = std::make_shared<std::vector<std::string>>(std::move(pieces));
    return b;
}

// RemoveSameElements takes the new names first and returns the old names that the new part lacks,
// which are the meshes about to vanish.
TEST_F(AccessoriesCleanUp, RemovesEveryNewNameFromTheOldListHoweverOftenItStands) {
    struct Case {
        std::vector<std::string> newNames, oldNames, left;
    };
    // The repeated names matter: erasing one match and stepping on would skip its equal neighbour
    // and leave {"A", "B"} in the first case.
    const Case cases[] = {
        {{"A"}, {"A", "A", "B"}, {"B"}},  // two equal neighbours both go
        {{"A"}, {"A", "B", "A"}, {"B"}},
        {{}, {"A", "B"}, {"A", "B"}},  // an empty new part keeps nothing of the old
        {{"C"}, {"A", "B"}, {"A", "B"}},
        {{"A", "B"}, {"B", "A"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccessoriesMenager::RemoveSameElements(c.newNames, c.oldNames), c.left);
}

TEST_F(AccessoriesCleanUp, ABackUpperChangeKeepsDecorationsOnSharedMeshesOnly) {
    // "Lining" stands twice in the old list and once in the new. If only one copy were cancelled,
    // the other would still count as vanished and take the decoration on the lining with it.
    const auto oldBack = Back("CounterClosed", {"Counter", "Lining", "Lining"});
    const auto newBack = Back("CounterClosed", {"Lining"});
    const auto onCounter = Place("CounterClosedHighHeelsBackCounter");
    const auto onLining = Place("CounterClosedHighHeelsBackLining");
    const auto elsewhere = Place("PumpPointedHighHeelsFrontVamp");
    menager_->RemoveAccessoriesForBShoe(oldBack.get(), newBack.get(), nullptr);
    EndFrame();
    EXPECT_FALSE(onCounter);
    EXPECT_TRUE(onLining) << "the new back shows the lining too";
    EXPECT_TRUE(elsewhere);
    EXPECT_EQ(GlobalVariables::currentShoe->accessories.size(), 2u);

    // Another objectName: every mesh of the old back goes.
    const auto other = Back("CounterOpen", {"Lining"});
    // The piece is "Lining" on both sides, but the full name changes from CounterClosed... to
    // CounterOpen..., so the old mesh is gone even though the piece names match.
    menager_->RemoveAccessoriesForBShoe(newBack.get(), other.get(), nullptr);
    EndFrame();
    EXPECT_FALSE(onLining);
    EXPECT_TRUE(elsewhere);
}

TEST_F(AccessoriesCleanUp, TheBareSoleClearsOnlyItsPlatformMesh) {
    // The platform's mesh name is put together as "ShoeBottom" + "Platform" + "MediumHeels" +
    // "01", so the height has to agree with the name placed below.
    GlobalVariables::currentShoe->heightOfHeels = "MediumHeels";
    auto platform = std::make_shared<FrontSole>(-2, "Soles", "ShoeBottom", 0, true);
    auto bare = std::make_shared<FrontSole>(-3, "Soles", "ShoeBottom", 0, false);
    const auto onPlatform = Place("ShoeBottomPlatformMediumHeels01");
    const auto onHeel = Place("HeelStilettoMediumHeelsStiletto");
    menager_->RemoveAccessoriesForFSole(platform.get(), bare.get(), nullptr);
    EndFrame();
    EXPECT_FALSE(onPlatform);
    EXPECT_TRUE(onHeel) << "left to the end-of-change sweep";
}

TEST_F(AccessoriesCleanUp, TheSweepRemovesDecorationsOnMeshesNoLongerShown) {
    GameObject* shown = GameObject::Create("PumpPointedHighHeelsSideLeftPump-Out");
    // The model is a single object that bears the mesh name itself. The left decoration finds its
    // name there, and the right one does not.
    GlobalVariables::currentShoe->SetModelRef(shown);
    const auto kept = Place("PumpPointedHighHeelsSideLeftPump-Out");
    const auto hidden = Place("PumpPointedHighHeelsSideRightPump-Out");
    menager_->ClearAccessoriesOffModel();
    EndFrame();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(hidden);
    EXPECT_EQ(GlobalVariables::currentShoe->accessories.size(), 1u);

    // The mesh of the remaining decoration is still shown, so this proves that the full clear does
    // not look at the model.
    menager_->ClearAllAccesories();
    EndFrame();
    EXPECT_FALSE(kept);
    EXPECT_TRUE(GlobalVariables::currentShoe->accessories.empty());
}

TEST_F(AccessoriesCleanUp, ABootUpperUsesPlainNamesAndFrontForMiddlePieces) {
    auto oldBoot = std::make_shared<FrontShoe>(1, "Boots", "BootKnee", false, 0, "", false);
    oldBoot->listPart =
        std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Shaft"});
    oldBoot->listPartMiddle =
        std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Strap"});
    auto newBoot = std::make_shared<FrontShoe>(2, "Boots", "BootAnkle", false, 0, "", false);
    // "Shaft" comes from listPart and gets no infix, while "Strap" comes from listPartMiddle and
    // gets "Front". The third name joins "Front" to a piece that is not a middle one, so it
    // matches neither list and must survive.
    const auto onShaft = Place("BootKneeHighHeelsShaft");
    const auto onStrap = Place("BootKneeHighHeelsFrontStrap");
    const auto onFrontShaft = Place("BootKneeHighHeelsFrontShaft");
    menager_->RemoveAccessoriesForFShoe(oldBoot.get(), newBoot.get(), true);
    EndFrame();
    EXPECT_FALSE(onShaft);
    EXPECT_FALSE(onStrap);
    EXPECT_TRUE(onFrontShaft);
}

}  // namespace
