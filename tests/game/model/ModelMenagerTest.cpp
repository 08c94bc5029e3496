// What the model assembly does with what is not there: a kind, a height or a part object
// the model lacks changes nothing and is told once; an anchor with nothing to centre on
// stays where it was.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/model/ModelMenager.h"
#include "game/model/Shoe.h"
#include "game/store/SaveMenager.h"
#include "support/TempDataFolder.h"

using namespace game;
using engine::GameObject;

namespace {

// A stand with the anchors and the position nodes of one group, but no part objects: the
// real catalogue names nothing this model holds.
class ModelMenagerGuards : public ::testing::Test {
protected:
    // The statics are cleared first and the whole hierarchy is built before the components are
    // added, so that start-up reads fresh data and finds its nodes in place.
    void SetUp() override {
        GlobalVariables::Reset();
        SaveMenager::Reset();
        GameObject* stand = GameObject::Create("ShoeStandScene");
        GameObject* holder = GameObject::Create("RotationHolder", stand->transform());
        GameObject* centers = GameObject::Create("Centers", holder->transform());
        // The anchors sit at height 0.5 rather than at the origin, so one wrongly reset to zero
        // would be noticed.
        for (const char* name : {"Center", "CentarOfBackShoe", "CentarOfBackSole",
                                 "CentarOfFrontShoe", "CentarOfFrontSole"})
            GameObject::Create(name, centers->transform())
                ->transform()
                ->SetLocalPosition({0, 0.5f, 0});
        GameObject* shoes = GameObject::Create("Shoes", holder->transform());
        // Gives the path Shoes/HighHeels/RegularHighHeelsGroup, whose three position nodes stay
        // empty.
        GameObject* group =
            GameObject::Create("RegularHighHeelsGroup",
                               GameObject::Create("HighHeels", shoes->transform())->transform());
        for (const char* node : {"Front", "Back", "Middle"})
            GameObject::Create(node, group->transform());
        GameObject* camera = GameObject::Create(
            "SceneCamera", GameObject::Create("HolderCamera", stand->transform())->transform());
        model_ = camera->AddComponent<ModelMenager>();
        accessories_ = camera->AddComponent<AccessoriesMenager>();
        // Runs one frame of a sixtieth of a second, so that start-up work tied to the first frame
        // is done before a test looks.
        engine::Runtime::Step(1.0f / 60);
    }
    // Runs before the members are destroyed, so the preferences are closed while their temporary
    // folder still exists.
    void TearDown() override {
        GlobalVariables::Reset();
        SaveMenager::Reset();
        engine::PlayerPrefs::Close();
    }

    // Members are destroyed in reverse order: the scene goes first, while the log capture and the
    // data folder are still alive.
    testing_support::TempDataFolder data_;
    engine::LogCapture log_;
    engine::Scene scene_{"test"};
    ModelMenager* model_ = nullptr;
    AccessoriesMenager* accessories_ = nullptr;
};

TEST_F(ModelMenagerGuards, CreationReadsThePlayerTheCatalogueAndTheHeightTable) {
    EXPECT_EQ(SaveMenager::myMoney, 1000);
    ASSERT_TRUE(GlobalVariables::dicFrontShoes);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("idForDesignOfShoes"));
    // The tests call nothing to fill this table; SetUp's components did. The size is asserted
    // first because at() throws on a missing key.
    ASSERT_EQ(model_->translateByYForHeights.size(), 6u);
    const engine::Vector3 kitten = model_->translateByYForHeights.at("KittenHeelsNotPlatform");
    EXPECT_FLOAT_EQ(kitten.y, 0.324f);
    EXPECT_FLOAT_EQ(kitten.x, 0.019f);
    EXPECT_FLOAT_EQ(kitten.z, -0.593f);
}

TEST_F(ModelMenagerGuards, AnUnknownKindOrHeightIsLoggedAndChangesNothing) {
    Shoe& shoe = *GlobalVariables::currentShoe;
    // Copies, not references, so they keep the old values to compare with after the three refused
    // calls.
    const auto kind = shoe.typeOfShoes, height = shoe.heightOfHeels;
    const auto front = shoe.frontShoe;
    model_->SetTypeOfShoes("clogs");
    model_->SetHeightOfHeels("Stilts");
    model_->TranslateModelByY("Stilts");
    EXPECT_EQ(shoe.typeOfShoes, kind);
    EXPECT_EQ(shoe.heightOfHeels, height);
    EXPECT_EQ(shoe.frontShoe, front);
    EXPECT_TRUE(log_.Contains("no kind of shoe 'clogs'"));
    EXPECT_TRUE(log_.Contains("no heel height 'Stilts'"));
    EXPECT_TRUE(log_.Contains("no model height for 'Stilts'"));
}

TEST_F(ModelMenagerGuards, AMissingPartObjectIsToldOnceAndTheAnchorStays) {
    Shoe& shoe = *GlobalVariables::currentShoe;
    ASSERT_TRUE(shoe.frontShoe) << "the default design was put on";
    // Rebuilds the object name the model looks for: object name, then "HighHeelsFront", then the
    // first listed part. With "A" and "1" that is "AHighHeelsFront1"; an absent object name adds
    // nothing.
    const std::string name = shoe.frontShoe->objectName.value_or("") + "HighHeelsFront" +
                             shoe.frontShoe->listPart->front();
    GameObject* anchor = accessories_->centarOfFrontShoe.get();
    ASSERT_NE(anchor, nullptr);
    const engine::Vector3 before = anchor->transform()->position();
    model_->SetFrontShoeOnModel(shoe.frontShoe, true);
    // The repeat is deliberate: the log must hold one message after two calls, not two.
    model_->SetFrontShoeOnModel(shoe.frontShoe, true);
    EXPECT_EQ(log_.Count("has no part object " + name), 1);
    const engine::Vector3 after = anchor->transform()->position();
    // Averaging the centres of zero objects would divide zero by zero and give NaN, which would
    // then spread to whatever uses the anchor's position.
    EXPECT_FALSE(std::isnan(after.x) || std::isnan(after.y) || std::isnan(after.z));
    EXPECT_EQ(after, before);
    EXPECT_TRUE(shoe.refToOriginalModels.empty()) << "nothing shown that is not there";
}

}  // namespace
