// The shoe on the stand as a player builds it: the kind and heel buttons, the parts
// lists, buying a part. What shows under "Shoes" is held to the naming rules' whole
// design (game/model/DesignObjects.h), formed independently of the model assembly.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/model/DesignObjects.h"
#include "game/model/PartObjectNames.h"
#include "game/model/Shoe.h"
#include "game/shell/Input.h"
#include "game/store/SaveMenager.h"
#include "support/HeadlessGame.h"
#include "support/StoredPrefs.h"

namespace {

using namespace engine;

// Plays the game without a window through tap scripts and compares two views of the shoe on the
// stand. The drawn view comes from the scene: the enabled renderers under "Shoes", that node's
// position and the shadow's texture name. The wanted view comes from game::FormDesign or
// game::FormDefaultDesign, fed either with the parts in currentShoe or with a kind and height.
// ExpectModelShowsDesign joins the two after a tap or purchase has run. The tests share the game's
// static state, so StartGame has to clear it and load the scene before a helper reads the shoe.
const char* const kKindButtons[] = {"BootsButton", "RegularButton", "SandalsButton"};
// Runs parallel to kKindButtons: index k gives both the button to tap and the kind the shoe must
// then hold, so a change to one array has to be mirrored in the other. Index 0 must stay boots,
// because the first test expects the back upper button to be off for k == 0.
const char* const kKinds[] = {"boots", "regular", "sandals"};

// Lets the tests skip instead of fail when the model file is absent from the assets folder.
bool ModelBuilt() { return std::filesystem::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb"); }

// The game from a cold start on a fresh data folder, on its main menu.
bool StartGame(testing_support::HeadlessGame& game) {
    // These classes keep static members that outlive a HeadlessGame, so a second test in the same
    // process would otherwise begin with what the first left behind. The resets come before
    // LoadScene so that the scene's start-up finds the cleared state.
    game::GlobalVariables::Reset();
    game::SaveMenager::Reset();
    game::Input::Reset();
    if (!game.LoadScene("Game")) return false;
    // Returns false when the main menu does not appear within the limit, and the caller's
    // ASSERT_TRUE then ends the test before a tap can go astray.
    return game.Play("wait-for /UiCanvasMainMenu/MainMenu 20").ok;
}

// Gives null when the node is not in the scene. ShownObjects and ExpectModelShowsDesign use the
// result directly, so the Game scene must be loaded before they are called.
Transform* Shoes() {
    GameObject* go = GameObject::FindIncludingInactive("ShoeStandScene/RotationHolder/Shoes");
    return go ? go->transform() : nullptr;
}

// Paths below "Shoes" of every part object whose renderer is on.
std::set<std::string> ShownObjects() {
    std::set<std::string> shown;
    Transform* shoes = Shoes();
    // The argument true brings in renderers on inactive objects too, so the enabled flag alone
    // decides what counts as shown.
    for (Renderer* r : shoes->gameObject()->GetComponentsInChildren<Renderer>(true)) {
        if (!r->enabled()) continue;
        std::string path;
        // Climbs from the renderer up to "Shoes" and puts each name in front of the path so far: a
        // renderer on B inside A gives "A/B". "Shoes" itself stays out of the path, which is the
        // form the rules' object paths must have for the sets to compare equal.
        for (Transform* t = r->transform(); t && t != shoes; t = t->parent())
            path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
        shown.insert(path);
    }
    return shown;
}

// Reduces the rules' objects to a set of paths, so the order in which the rules list them has no
// effect on the comparison.
std::set<std::string> Expected(const game::DesignObjects& design) {
    std::set<std::string> out;
    for (const auto& o : design.objects) out.insert(o.path);
    return out;
}

// Reads the parts from currentShoe, not from what a test tapped. A match therefore proves that the
// model and the shoe agree, but not that the shoe is the one asked for; the tests check that on
// their own. currentShoe must be set, while a kind or height not yet chosen is replaced by a
// fallback text instead of throwing.
game::DesignObjects CurrentDesignObjects() {
    const game::Shoe& shoe = *game::GlobalVariables::currentShoe;
    return game::FormDesign(shoe.typeOfShoes.value_or(""), shoe.heightOfHeels.value_or(""),
                            {shoe.frontShoe, shoe.backShoe, shoe.frontSole, shoe.backSole});
}

std::string ShadowPicture() {
    GameObject* shadow = GameObject::FindIncludingInactive("ShoeStandScene/RotationHolder/Shadow");
    Renderer* r = shadow ? shadow->GetComponent<Renderer>() : nullptr;
    // Each link from the object to its texture is checked in turn, and a renderer that is off
    // counts as no picture, so a hidden shadow is not reported by the name of its texture.
    if (!r || !r->enabled() || !r->sharedMaterial()) return "";
    const auto texture = r->sharedMaterial()->GetTexture("_MainTex");
    return texture ? texture->name() : "";
}

// What the model shows equals what the rules form for the design it wears.
void ExpectModelShowsDesign(const std::string& where) {
    // Formed once, so the objects, the position and the shadow are all held to the same design.
    const game::DesignObjects design = CurrentDesignObjects();
    EXPECT_EQ(ShownObjects(), Expected(design)) << where;
    const Vector3 at = Shoes()->localPosition();
    // The rules also fix where "Shoes" stands for a design; the tolerance leaves room for float
    // rounding only.
    EXPECT_NEAR(at.x, design.shoesPosition.x, 1e-5f) << where;
    EXPECT_NEAR(at.y, design.shoesPosition.y, 1e-5f) << where;
    EXPECT_NEAR(at.z, design.shoesPosition.z, 1e-5f) << where;
    // The wanted shadow is searched for inside the texture name, so the name may carry more text
    // before or after it.
    EXPECT_NE(ShadowPicture().find(design.shadow), std::string::npos)
        << where << ": shadow " << ShadowPicture() << ", wanted " << design.shadow;
}

using testing_support::StoredValue;

// Pairs each of the three kinds with each height in game::kHeelHeights and goes back to BuildMode1
// after a pair, so the next script starts from the same screen. Scripts are held by ASSERT,
// because after a failed one the later taps would land on the wrong screen; the design checks use
// EXPECT, so one bad pair does not hide the others.
TEST(ModelAssemblyPlay, EveryKindAndHeightShowsItsDefaultDesign) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    ASSERT_TRUE(StartGame(game));
    // Behind the main menu: the default pump, whole.
    EXPECT_EQ(ShownObjects(), Expected(game::FormDefaultDesign("regular", "HighHeels")));

    ASSERT_TRUE(game.Play("tap-object /UiCanvasMainMenu/MainMenu/NewDesignButton\n"
                          "wait-for /UiCanvasMainMenu/BuildMode1 5")
                    .ok);
    for (int k = 0; k < 3; ++k)
        for (std::string_view height : game::kHeelHeights) {
            // height is a string_view, which has to be copied into a std::string before it can be
            // joined with +, here and in the script below.
            const std::string where = std::string(kKinds[k]) + "/" + std::string(height);
            // Button names are built from the kind and height: k = 1 with "HighHeels" taps
            // RegularButton and then HighHeelsButton. The closing half second gives the model time
            // to change before it is read.
            const engine::ScriptResult r = game.Play(
                std::string("tap-object /UiCanvasMainMenu/BuildMode1/Choices/") + kKindButtons[k] +
                "\nwait-for /UiCanvasMainMenu/BuildMode1.5 5\n"
                "tap-object /UiCanvasMainMenu/BuildMode1.5/Choices/" +
                std::string(height) +
                "Button\nwait-for /UiCanvasMainMenu/BuildMode2 5\nseconds 0.5");
            ASSERT_TRUE(r.ok) << where << ": " << r.line << ": " << r.message;
            const game::Shoe& shoe = *game::GlobalVariables::currentShoe;
            // An optional without a value never equals a plain value, so a kind or height that was
            // not set fails here instead of throwing.
            EXPECT_EQ(shoe.typeOfShoes, kKinds[k]);
            EXPECT_EQ(shoe.heightOfHeels, std::string(height));
            // Held to the default parts first, which finds a wrong choice of parts. The call after
            // it forms the design from the shoe's own parts, which finds a model that differs from
            // the shoe.
            EXPECT_EQ(ShownObjects(),
                      Expected(game::FormDefaultDesign(kKinds[k], std::string(height))))
                << where;
            ExpectModelShowsDesign(where);
            // The button is expected to be inactive for boots, so it is looked up with the call
            // that also finds inactive objects.
            GameObject* back =
                GameObject::FindIncludingInactive("UiCanvasMainMenu/BuildMode2/BackShoe");
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->activeSelf(), k != 0) << where << ": the back upper button";
            ASSERT_TRUE(game.Play("tap-object /UiCanvasMainMenu/BuildMode2/BackButton\n"
                                  "wait-for /UiCanvasMainMenu/BuildMode1.5 5\n"
                                  "tap-object /UiCanvasMainMenu/BuildMode1.5/BackButton\n"
                                  "wait-for /UiCanvasMainMenu/BuildMode1 5")
                            .ok)
                << where;
        }
    // The log is searched once at the end and so covers all the pairs played above.
    EXPECT_FALSE(game.log().Contains("Exception in"));
    EXPECT_FALSE(game.log().Contains("has no part object")) << "every name the rules form exists";
}

// Taps every card of every parts list of a regular shoe at two heights, buying what is
// priced, and holds the model to the rules after each tap.
TEST(ModelAssemblyPlay, EveryPartOfEveryListPutsOnWhatTheRulesName) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    ASSERT_TRUE(StartGame(game));
    // A large balance keeps the purchases below from being refused; refusal is the subject of the
    // next test.
    game::SaveMenager::AddMoney(100000);
    const char* const categories[] = {"FrontShoe", "BackShoe", "FrontSole", "BackSole"};
    // Both heights are played in the same game, so the second pass starts with the coins and
    // purchases the first one left. The price of a card is looked up afresh each time, which
    // handles bought and unbought cards alike.
    for (const char* height : {"HighHeels", "MediumHeels"}) {
        ASSERT_TRUE(
            game.Play(std::string("tap-object /UiCanvasMainMenu/MainMenu/NewDesignButton\n"
                                  "wait-for /UiCanvasMainMenu/BuildMode1 5\n"
                                  "tap-object /UiCanvasMainMenu/BuildMode1/Choices/RegularButton\n"
                                  "wait-for /UiCanvasMainMenu/BuildMode1.5 5\n"
                                  "tap-object /UiCanvasMainMenu/BuildMode1.5/Choices/") +
                      height + "Button\nwait-for /UiCanvasMainMenu/BuildMode2 5")
                .ok);
        // Collected over all four categories of a height. Without the check on both flags at the
        // end, the toe comparisons could pass although one of the two shapes was never worn.
        bool sawPointy = false, sawRound = false;
        for (const char* category : categories) {
            ASSERT_TRUE(game.Play(std::string("tap-object /UiCanvasMainMenu/BuildMode2/") +
                                  category + "\nseconds 0.6")
                            .ok)
                << category;
            // The four categories share this one scroll list, so its cards are read only after the
            // category's tap and the wait that follows it.
            Transform* list = GameObject::FindIncludingInactive(
                                  "UiCanvasMainMenu/BuildMode2/SCROLLholder/ScrollMesh/Scroll")
                                  ->transform();
            // Names are kept instead of pointers, so the loop does not depend on the card objects
            // living through the taps.
            std::vector<std::string> cards;
            // A card marked for destruction can still be a child for a while. Skipping it keeps a
            // leftover of the previous category from being tapped.
            for (Transform* c : list->children())
                if (c->gameObject()->activeSelf() && !c->gameObject()->destroyRequested())
                    cards.push_back(c->gameObject()->name());
            ASSERT_FALSE(cards.empty()) << category << " at " << height;
            for (const std::string& card : cards) {
                const std::string path =
                    "/UiCanvasMainMenu/BuildMode2/SCROLLholder/ScrollMesh/Scroll/" + card;
                // The price is looked up before the script runs, so the Buy tap is added according
                // to how the card looked before it was selected.
                std::string script = "tap-object " + path + "\nframes 2\n";
                if (GameObject* price = GameObject::Find(path + "/Price");
                    price && price->activeSelf())
                    script += "tap-object " + path + "/Buy\nframes 2\n";
                const engine::ScriptResult r = game.Play(script + "seconds 0.4");
                ASSERT_TRUE(r.ok) << card << ": " << r.line << ": " << r.message;
                const std::string where = std::string(height) + " " + category + " " + card;
                ExpectModelShowsDesign(where);
                const game::Shoe& shoe = *game::GlobalVariables::currentShoe;
                // An ASSERT, because the next statement reads through frontShoe.
                ASSERT_TRUE(shoe.frontShoe);
                // A pointed upper stands on pointed soles and casts the pointed shadow.
                const bool pointy = shoe.frontShoe->pointy;
                (pointy ? sawPointy : sawRound) = true;
                // Compared as equal truth values, so it works both ways: a round upper with a
                // pointed shadow fails just as a pointed upper without one does.
                EXPECT_EQ(ShadowPicture().find("Pointy") != std::string::npos, pointy) << where;
                // Becomes true when at least one shown path contains both "Soles" and "Pointy";
                // the two words may stand anywhere in that path.
                bool pointedSole = false;
                for (const std::string& shown : ShownObjects())
                    pointedSole |= shown.find("Soles") != std::string::npos &&
                                   shown.find("Pointy") != std::string::npos;
                // At HighHeels the sole must match the toe for both shapes. At MediumHeels the
                // check runs for pointed uppers alone, so a round upper there is accepted with
                // either sole.
                if (std::string(height) == "HighHeels" || pointy) {
                    EXPECT_EQ(pointedSole, pointy) << where;
                }
                // A missing marker leaves ring null, so the expectation fails with the card's name
                // instead of reading through a null pointer.
                GameObject* selected = GameObject::Find(path + "/Selected");
                auto* ring = selected ? selected->GetComponent<Image>() : nullptr;
                EXPECT_TRUE(ring && ring->enabled()) << where << ": the tapped card is marked";
            }
        }
        EXPECT_TRUE(sawPointy && sawRound) << "the uppers include both toes at " << height;
        // Goes all the way back to the main menu, because the next height begins with a tap on
        // NewDesignButton.
        ASSERT_TRUE(game.Play("tap-object /UiCanvasMainMenu/BuildMode2/BackButton\n"
                              "wait-for /UiCanvasMainMenu/BuildMode1.5 5\n"
                              "tap-object /UiCanvasMainMenu/BuildMode1.5/BackButton\n"
                              "wait-for /UiCanvasMainMenu/BuildMode1 5\n"
                              "tap-object /UiCanvasMainMenu/BuildMode1/BackButton\n"
                              "wait-for /UiCanvasMainMenu/MainMenu 5")
                        .ok);
    }
    EXPECT_FALSE(game.log().Contains("Exception in"));
}

TEST(ModelAssemblyPlay, BuyingAPartStoresItAtOnceAndShortCoinsOpenTheCoinsPanel) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    ASSERT_TRUE(StartGame(game));
    ASSERT_TRUE(game.Play("tap-object /UiCanvasMainMenu/MainMenu/NewDesignButton\n"
                          "wait-for /UiCanvasMainMenu/BuildMode1 5\n"
                          "tap-object /UiCanvasMainMenu/BuildMode1/Choices/RegularButton\n"
                          "wait-for /UiCanvasMainMenu/BuildMode1.5 5\n"
                          "tap-object /UiCanvasMainMenu/BuildMode1.5/Choices/HighHeelsButton\n"
                          "wait-for /UiCanvasMainMenu/BuildMode2 5\n"
                          "tap-object /UiCanvasMainMenu/BuildMode2/FrontShoe\nseconds 0.6")
                    .ok);
    // The cheapest and the dearest priced front upper.
    std::shared_ptr<game::FrontShoe> cheap, dear;
    for (const auto& f : game::GlobalVariables::dicFrontShoes->at("regular")) {
        if (f->price <= 0) continue;
        if (!cheap || f->price < cheap->price) cheap = f;
        if (!dear || f->price > dear->price) dear = f;
    }
    ASSERT_TRUE(cheap && dear && cheap != dear);
    const std::string list = "/UiCanvasMainMenu/BuildMode2/SCROLLholder/ScrollMesh/Scroll/Button_";
    const std::filesystem::path folder = game.dataFolder();
    const int coins = game::SaveMenager::myMoney;
    ASSERT_GE(coins, cheap->price);

    // Enough coins: stored in the file before the next frame, and put on.
    ASSERT_TRUE(game.TapObject(list + std::to_string(cheap->id)));
    game.Step();
    ASSERT_TRUE(game.TapObject(list + std::to_string(cheap->id) + "/Buy"));
    EXPECT_EQ(StoredValue(folder, "guest_mod"), std::to_string(cheap->id));
    EXPECT_EQ(StoredValue(folder, "myMoney"), std::to_string(coins - cheap->price));
    EXPECT_EQ(game::GlobalVariables::currentShoe->frontShoe, cheap);
    game.Step(2);
    EXPECT_FALSE(GameObject::Find(list + std::to_string(cheap->id) + "/Price"));
    ExpectModelShowsDesign("bought");

    // Too few coins: the coins panel, and the file and the model as they were.
    game::SaveMenager::myMoney = dear->price - 1;
    game::SaveMenager::SetMyMoney();
    const std::string money = StoredValue(folder, "myMoney");
    ASSERT_TRUE(game.TapObject(list + std::to_string(dear->id)));
    game.Step();
    // The offer is no choice yet: the ring stays on the upper the shoe wears.
    const auto ringed = [&](int id) {
        GameObject* mark = GameObject::Find(list.substr(1) + std::to_string(id) + "/Selected");
        return mark && mark->GetComponent<Image>()->enabled();
    };
    EXPECT_TRUE(ringed(cheap->id)) << "the worn upper keeps its ring while an offer shows";
    EXPECT_FALSE(ringed(dear->id));
    ASSERT_TRUE(game.TapObject(list + std::to_string(dear->id) + "/Buy"));
    EXPECT_EQ(StoredValue(folder, "guest_mod"), std::to_string(cheap->id));
    EXPECT_EQ(StoredValue(folder, "myMoney"), money);
    EXPECT_EQ(game::GlobalVariables::currentShoe->frontShoe, cheap);
    EXPECT_TRUE(game.Play("wait-for /UiCanvasMainMenu/InAppAndroid 3").ok);
    EXPECT_FALSE(game.log().Contains("Exception in"));
}

}  // namespace
