// The colour screen as a player works it from a fresh data folder: the slot buttons turn
// the shoe and open their card group, colours and their swap reach the slot material,
// materials and colours are bought with coins (or not, when the coins are short), and
// leaving the screen while the ring rolls is safe at every frame of the roll.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/lists/ScrollItem.h"
#include "game/materials/MaterialMenager.h"
#include "game/materials/SlotLooks.h"
#include "game/materials/SubstanceCardsManager.h"
#include "game/materials/SubstanceItem.h"
#include "game/model/Shoe.h"
#include "game/shell/Input.h"
#include "game/store/SaveMenager.h"
#include "support/GamePlays.h"
#include "support/HeadlessGame.h"
#include "support/StoredPrefs.h"

namespace {

using namespace engine;

// Plays the material and colour screen from a reset state and checks what each action leaves in
// the design, the slot materials, the stored values and the pixels. Every test enters through
// ReachColourScreen, which clears the static game state that would otherwise carry over from the
// test before. Actions mostly go in as play scripts, while results are read straight from the
// components and statics. The colour list is tapped by object path, but the ring of material cards
// is tapped by a screen point worked out through its own camera. The small lookup helpers search
// the scene at each call, so they need a loaded scene and keep no pointers between games.
constexpr const char* kList = "/UiCanvasMainMenu/BuildMode3/SCROLLholder/ScrollMesh2/Scroll";

bool ModelBuilt() { return std::filesystem::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb"); }

// From a cold start to the colour screen of a regular high heel.
bool ReachColourScreen(testing_support::HeadlessGame& game) {
    // The statics are reset before the scene loads, so that the objects created by the load
    // already start from the cleared state.
    game::GlobalVariables::Reset();
    game::SaveMenager::Reset();
    game::Input::Reset();
    if (!game.LoadScene("Game")) return false;
    const ScriptResult r = game.Play(std::string(testing_support::kToTheDecorationsScreen) +
                                     "seconds 0.5\n"
                                     "tap-object /UiCanvasMainMenu/BuildMode3.5/NextButton\n"
                                     "wait-for /UiCanvasMainMenu/BuildMode3 5\nseconds 1.2");
    // The script's line and message are reported here because callers only see false, on which
    // their ASSERT_TRUE ends the test.
    if (!r.ok) ADD_FAILURE() << "line " << r.line << ": " << r.message;
    return r.ok;
}

// Both lookups are dereferenced unchecked, so this may only be called once the Game scene is
// loaded.
game::MaterialMenager& Materials() {
    return *GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera")
                ->GetComponent<game::MaterialMenager>();
}

// Refers to whatever design is current at the moment of the call, so call it again after a step
// that could replace the design.
game::Shoe& Design() { return *game::GlobalVariables::currentShoe; }

float TurntableAngle() {
    return GameObject::Find("ShoeStandScene/RotationHolder")->transform()->eulerAngles().y;
}

// Gives the shorter way round the circle in degrees, since a plain difference fails where angles
// wrap. For 358 and 2 the difference is 356, and the smaller of 356 and 4 is 4. The fmod first
// removes whole turns, so 725 and 5 give 0.
float AngleBetween(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

using testing_support::StoredValue;

// Lists the buttons in child order, leaving out inactive ones and the one named ColorButton.
// BringIntoView relies on this order to turn a button's place into a scroll position.
std::vector<Transform*> ColourButtons() {
    std::vector<Transform*> out;
    for (Transform* t : GameObject::Find(kList)->transform()->children())
        if (t->gameObject()->activeSelf() && t->gameObject()->name() != "ColorButton")
            out.push_back(t);
    return out;
}

// Scrolls the colour list until the button is in view, as a swipe would.
void BringIntoView(testing_support::HeadlessGame& game, Transform* button) {
    const std::vector<Transform*> buttons = ColourButtons();
    const auto at = std::find(buttons.begin(), buttons.end(), button) - buttons.begin();
    GameObject::Find("UiCanvasMainMenu/BuildMode3/SCROLLholder/ScrollMesh2")
        ->GetComponent<ScrollRect>()
        ->SetVerticalNormalizedPosition(
            buttons.size() > 1 ? 1 - static_cast<float>(at) / static_cast<float>(buttons.size() - 1)
                               : 1);
    game.Step(2);
}

// The screen's swap of the chosen combination's colours is on offer.
bool SwapOffered() {
    const GameObject* swap =
        GameObject::FindIncludingInactive("UiCanvasMainMenu/BuildMode3/SwapButton");
    return swap && swap->activeInHierarchy();
}

// Reads whether the mark's image is enabled, not whether its object is active. The Selected child
// and its Image must exist.
bool Marked(Transform* button) {
    auto* image = button->Find("Selected")->gameObject()->GetComponent<Image>();
    return image->enabled();
}

// Accepts a nested path such as colors/Group/Switch. The answer is false when the child is missing
// and also when any parent above it is switched off.
bool Active(Transform* button, const char* child) {
    Transform* t = button->Find(child);
    return t && t->gameObject()->activeInHierarchy();
}

// The colours are fetched with the flag false even after a swap, so the swap check exchanges the
// two entries itself.
std::vector<Color> Palette(const game::MaterialColorCombination& comb) {
    return game::SlotLooks::ColorsOfCombination(comb.id, false);
}

// Compares red, green and blue exactly, with no tolerance, because the material should hold the
// very values of the palette. Alpha is left out of the comparison.
void ExpectColours(const Material& m, const Color& c1, const Color& c2, const std::string& where) {
    const Color a = m.GetColor("_Color1"), b = m.GetColor("_Color2");
    EXPECT_TRUE(a.r == c1.r && a.g == c1.g && a.b == c1.b) << where << ": _Color1";
    EXPECT_TRUE(b.r == c2.r && b.g == c2.g && b.b == c2.b) << where << ": _Color2";
}

void SavePicture(const Texture2D& picture, const std::string& name) {
    const std::vector<std::uint8_t> png = picture.EncodeToPNG();
    // Binary mode keeps the PNG bytes from being altered by newline translation on platforms that
    // do it. The picture lands in the folder above the assets, and one of the same name is
    // overwritten.
    std::ofstream(std::string(HEELCRAFT_ASSETS_DIR "/../") + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// A card's face on screen (pixels, y up), through the ring's own camera.
Vector2 CardOnScreen(int card) {
    Transform* thumb = GameObject::Find("SCROLLSUBSTANCE/ScrollHolder")
                           ->transform()
                           ->Find("CARD_" + std::to_string(card) + "/ThumbTexture");
    // The ring has its own camera, and projecting through another one would give a point that
    // misses the card. The depth in the projected point is dropped.
    auto* ring = GameObject::Find("SCROLLSUBSTANCE/ScrollHolder")
                     ->GetComponent<game::SubstanceCardsManager>();
    const Vector3 p = ring->camera->WorldToScreenPoint(thumb->position());
    return {p.x, p.y};
}

// Fractions of a pixel are cut off, so 640.7 becomes 640. The closing newline lets the next
// command be joined on directly.
std::string Tap(const Vector2& at) {
    return "tap " + std::to_string(static_cast<int>(at.x)) + " " +
           std::to_string(static_cast<int>(at.y)) + "\n";
}

TEST(MaterialsPlay, EachSlotButtonTurnsItsSlotToTheCameraAndOpensItsCardGroup) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    ASSERT_TRUE(ReachColourScreen(game));
    struct Case {
        // Path below BuildMode3, used both for the lookup and for the tap.
        const char* button;
        // The name the design must hold as currentMaterialName after the tap, and the key for
        // fetching the slot's material.
        const char* slot;
        // Turntable angle around y in degrees; the slots share two stops, 50 and 230, which are
        // half a turn apart.
        float angle;
        // The card group expected in the ring; only Sole and Metal have their own, and the other
        // slots share OtherParts.
        const char* group;
    };
    const Case cases[] = {
        {"HolderColorButtons1/HeelButton", "Heel", 50, "OtherParts"},
        {"HolderColorButtons2/SoleButton", "Sole", 50, "Sole"},
        {"HolderColorButtons1/InsideButton", "Inside", 230, "OtherParts"},
        {"HolderColorButtons2/InSoleButton", "InSole", 230, "OtherParts"},
        {"HolderColorButtons2/OutsideButton", "Outside", 230, "OtherParts"},
        {"HolderColorButtons1/AccessoryButton", "Accessory", 230, "OtherParts"},
        {"HolderColorButtons2/MetalButton", "Metal", 230, "Metal"},
    };
    int tried = 0;
    for (const Case& c : cases) {
        const std::string path = std::string("/UiCanvasMainMenu/BuildMode3/") + c.button;
        // Scripts write paths with a leading slash, while the lookups here go without it, hence
        // substr(1). Inactive objects are included so that a missing button fails the test while a
        // hidden one is merely skipped.
        GameObject* button = GameObject::FindIncludingInactive(path.substr(1));
        ASSERT_NE(button, nullptr) << path;
        if (!button->activeInHierarchy()) continue;  // the design has no such slot
        ++tried;
        const ScriptResult r = game.Play("tap-object " + path + "\nseconds 1");
        ASSERT_TRUE(r.ok) << c.slot << ": " << r.message;
        // Measured a second after the tap, with 4 degrees of room for a turn that has not landed
        // exactly. AngleBetween makes the direction of the turn irrelevant.
        EXPECT_LT(AngleBetween(TurntableAngle(), c.angle), 4.0f)
            << c.slot << " at " << TurntableAngle();
        EXPECT_EQ(Design().currentMaterialName, c.slot);
        EXPECT_EQ(Materials().groupName, c.group) << c.slot;
        EXPECT_TRUE(Materials().materialAnimated) << c.slot << ": the flash is over";
        // The flash must leave no brightness behind, so the value is compared with exactly 0 and
        // not with a small limit.
        EXPECT_EQ(Materials().ReturnMaterialWin(c.slot)->GetFloat("_brighten_up"), 0) << c.slot;
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(GameObject::FindIncludingInactive("SCROLLSUBSTANCE/ScrollHolder/CARD_" +
                                                          std::to_string(k))
                            ->activeSelf())
                << c.slot << ": the ring is out";
    }
    // Hidden buttons are skipped, so without this count the test could pass having tapped nothing.
    // Of the seven cases at most two may be absent from the design.
    EXPECT_GE(tried, 5);
    EXPECT_EQ(game.log().Count("Exception in"), 0);
}

// The first owned combination of the list, with two different colours when asked.
Transform* OwnedCombination(bool twoColours) {
    for (Transform* b : ColourButtons()) {
        auto* item = b->gameObject()->GetComponent<game::ScrollItem>();
        // The empty combination is ruled out here, before the next line dereferences it.
        if (Active(b, "Price") || !item->currentColorCobination) continue;
        const std::vector<Color> c = Palette(*item->currentColorCobination);
        if (c.size() == 2 && (!twoColours || Active(b, "colors/Group/Switch"))) return b;
    }
    return nullptr;
}

TEST(MaterialsPlay, AColourAndItsSwitchReachTheSlotAndTheSoleColoursTheOutline) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    ASSERT_TRUE(ReachColourScreen(game));
    ASSERT_TRUE(game.Play("tap-object /UiCanvasMainMenu/BuildMode3/HolderColorButtons2/SoleButton\n"
                          "seconds 1.5")
                    .ok);
    // The sole: its colours also colour the outline.
    Transform* chosen = OwnedCombination(false);
    ASSERT_NE(chosen, nullptr);
    BringIntoView(game, chosen);
    auto comb = chosen->gameObject()->GetComponent<game::ScrollItem>()->currentColorCobination;
    std::vector<Color> colours = Palette(*comb);
    std::string path = std::string(kList) + "/" + chosen->gameObject()->name();
    const auto before = game.Screenshot();
    ASSERT_TRUE(game.Play("tap-object " + path + "\nseconds 0.3").ok);
    const auto after = game.Screenshot();
    ExpectColours(*Materials().soleWinMat, colours[0], colours[1], "sole");
    ExpectColours(*Materials().outlineWinMat, colours[0], colours[1], "outline");
    EXPECT_EQ(Design().soleValues->idOfCombination, comb->id);
    EXPECT_EQ(Design().outlineValues->idOfCombination, comb->id);
    for (Transform* b : ColourButtons())
        EXPECT_EQ(Marked(b), b == chosen) << b->gameObject()->name();
    SavePicture(*after, "materials-sole-colour.png");
    // The sole's colours show on the shoe, below the middle of the screen.
    int changed = 0;
    const int w = after->width(), h = after->height();
    for (int y = h * 20 / 100; y < h * 60 / 100; ++y)
        for (int x = w * 30 / 100; x < w * 70 / 100; ++x) {
            const Color a = before->GetPixel(x, y), b = after->GetPixel(x, y);
            if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.04f)
                ++changed;
        }
    EXPECT_GT(changed, 200) << "the sole took the colours";

    // The upper in two colours, then swapped by the combination's switch.
    ASSERT_TRUE(
        game.Play("tap-object /UiCanvasMainMenu/BuildMode3/HolderColorButtons2/OutsideButton\n"
                  "seconds 1.5")
            .ok);
    chosen = OwnedCombination(true);
    ASSERT_NE(chosen, nullptr) << "an owned two-colour combination is listed";
    BringIntoView(game, chosen);
    comb = chosen->gameObject()->GetComponent<game::ScrollItem>()->currentColorCobination;
    colours = Palette(*comb);
    path = std::string(kList) + "/" + chosen->gameObject()->name();
    ASSERT_TRUE(game.Play("tap-object " + path + "\nseconds 0.3").ok);
    ExpectColours(*Materials().outsideWinMat, colours[0], colours[1], "upper");
    EXPECT_TRUE(SwapOffered()) << "the chosen combination has two colours";
    ASSERT_TRUE(game.Play("tap-object /UiCanvasMainMenu/BuildMode3/SwapButton\nseconds 0.5").ok);
    EXPECT_TRUE(Design().outsideValues->reverseColorsComb);
    ExpectColours(*Materials().outsideWinMat, colours[1], colours[0], "upper, swapped");
    EXPECT_TRUE(chosen->gameObject()->GetComponent<game::ScrollItem>()->isRotatedColors);
    for (Transform* b : ColourButtons())
        EXPECT_EQ(Marked(b), b == chosen) << b->gameObject()->name();
    EXPECT_EQ(game.log().Count("Exception in"), 0);
}

TEST(MaterialsPlay, BuyingAMaterialAndAColourStoresThemAndSpendsTheCoins) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    ASSERT_TRUE(ReachColourScreen(game));
    ASSERT_TRUE(game.Play("tap-object /UiCanvasMainMenu/BuildMode3/HolderColorButtons2/SoleButton\n"
                          "seconds 2")
                    .ok);
    // The third sole material (30 coins) on the front right of the ring: a tap opens its
    // buy panel, the second buys and applies it.
    auto* item = GameObject::Find("SCROLLSUBSTANCE/ScrollHolder/CARD_2/ThumbTexture")
                     ->GetComponent<game::SubstanceItem>();
    ASSERT_NE(item->currentSubstanceMaterial, nullptr);
    const int id = item->currentSubstanceMaterial->id;
    const int price = item->currentSubstanceMaterial->price;
    ASSERT_GT(price, 0);
    const Vector2 card = CardOnScreen(2);
    ASSERT_TRUE(game.Play(Tap(card) + "seconds 0.3").ok);
    EXPECT_TRUE(GameObject::Find("SCROLLSUBSTANCE/ScrollHolder/CARD_2/ThumbTexture/BuyBackground"))
        << "the first tap offers it";
    EXPECT_EQ(StoredValue(game.dataFolder(), "guest_mat"), "<none>");
    const auto offer = game.Screenshot();
    SavePicture(*offer, "materials-card-offer.png");
    ASSERT_TRUE(game.Play(Tap(card) + "seconds 0.3").ok);
    EXPECT_EQ(StoredValue(game.dataFolder(), "guest_mat"), std::to_string(id));
    EXPECT_EQ(StoredValue(game.dataFolder(), "myMoney"), std::to_string(1000 - price));
    EXPECT_EQ(Design().soleValues->id, id) << "bought and applied in the same tap";
    EXPECT_EQ(Design().outlineValues->id, id);

    // A priced combination: its swap control stays off until it is bought.
    Transform* priced = nullptr;
    for (Transform* b : ColourButtons())
        if (Active(b, "Price")) {
            priced = b;
            break;
        }
    ASSERT_NE(priced, nullptr);
    BringIntoView(game, priced);
    const auto comb =
        priced->gameObject()->GetComponent<game::ScrollItem>()->currentColorCobination;
    const std::string path = std::string(kList) + "/" + priced->gameObject()->name();
    const int combinationBefore = Design().soleValues->idOfCombination;
    ASSERT_TRUE(game.Play("tap-object " + path + "\nseconds 0.2").ok);
    EXPECT_TRUE(Active(priced, "Buy"));
    EXPECT_FALSE(Active(priced, "colors/Group/Switch")) << "no free swap before the purchase";
    EXPECT_FALSE(SwapOffered()) << "no free swap before the purchase";

    // Too few coins: the coins panel opens and nothing is bought.
    game::SaveMenager::myMoney = comb->price - 1;
    ASSERT_TRUE(game.Play("tap-object " + path + "/Buy\nseconds 0.5").ok);
    EXPECT_TRUE(GameObject::Find("UiCanvasMainMenu/InAppAndroid")) << "the coins panel opens";
    EXPECT_EQ(StoredValue(game.dataFolder(), "guest_col"), "<none>");
    EXPECT_FALSE(Active(priced, "colors/Group/Switch")) << "a failed purchase gives no swap";
    EXPECT_FALSE(SwapOffered()) << "a failed purchase gives no swap";
    EXPECT_EQ(Design().soleValues->idOfCombination, combinationBefore);
    ASSERT_TRUE(game.Play("key Escape\nseconds 0.6").ok);

    game::SaveMenager::myMoney = 1000;
    ASSERT_TRUE(game.Play("tap-object /UiCanvasMainMenu/BuildMode3/HolderColorButtons2/SoleButton\n"
                          "seconds 1.5")
                    .ok);
    Transform* again =
        GameObject::Find(path.substr(1)) ? GameObject::Find(path.substr(1))->transform() : nullptr;
    ASSERT_NE(again, nullptr);
    BringIntoView(game, again);
    ASSERT_TRUE(
        game.Play("tap-object " + path + "\nseconds 0.2\ntap-object " + path + "/Buy\nseconds 0.3")
            .ok);
    EXPECT_EQ(StoredValue(game.dataFolder(), "guest_col"), std::to_string(comb->id));
    EXPECT_EQ(StoredValue(game.dataFolder(), "myMoney"), std::to_string(1000 - comb->price));
    EXPECT_EQ(Design().soleValues->idOfCombination, comb->id) << "applied at once";
    const bool twoColours =
        Palette(*comb).size() == 2 && Palette(*comb)[0].r != Palette(*comb)[1].r;
    if (twoColours) {
        EXPECT_TRUE(Active(again, "colors/Group/Switch"));
        EXPECT_TRUE(SwapOffered()) << "bought: its colours may swap";
    }
    EXPECT_EQ(game.log().Count("Exception in"), 0);
}

TEST(MaterialsPlay, LeavingTheScreenAtAnyFrameOfARollIsSafe) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 640, 360);
    ASSERT_TRUE(ReachColourScreen(game));
    // These references can be held for the whole test because the scene is loaded only once here.
    game::MaterialMenager& materials = Materials();
    auto* ring = GameObject::Find("SCROLLSUBSTANCE/ScrollHolder")
                     ->GetComponent<game::SubstanceCardsManager>();
    // The panel closes at every frame of a roll (as the back key and the overlays close it).
    for (int frame = 0; frame < 40; ++frame) {
        // Each round starts a new roll, lets it run for as many steps as the round's number and
        // then closes the panel. Round 0 closes it before a single step, round 39 after 39.
        materials.RefreshMaterialScrollHolder("Sole");
        game.Step(frame);
        materials.ActivateSCROLLSUBSTANCE(false);
        // Read before the next step, so closing the panel must itself clear the force and not
        // leave that to a later frame.
        EXPECT_EQ(ring->force, 0) << "the ring stops with the panel, frame " << frame;
        // Gives leftover per-frame work a chance to run against the closed panel; an exception
        // there is found by the log count at the end.
        game.Step(2);
    }
    // And through the screens: Escape while the ring still rolls, then back again.
    for (int frame = 0; frame < 12; frame += 3) {
        // The roll is cut short after 1, 4, 7 and 10 frames, this time by the player's own way out
        // and not by a direct call.
        ASSERT_TRUE(
            game.Play("tap-object /UiCanvasMainMenu/BuildMode3/HolderColorButtons2/SoleButton\n"
                      "frames " +
                      std::to_string(frame + 1) + "\nkey Escape\nseconds 0.4")
                .ok)
            << frame;
        // Returns to the colour screen and waits for it to settle, since the next round begins by
        // tapping SoleButton there.
        ASSERT_TRUE(game.Play("wait-for /UiCanvasMainMenu/BuildMode3.5 3\nseconds 0.3\n"
                              "tap-object /UiCanvasMainMenu/BuildMode3.5/NextButton\n"
                              "wait-for /UiCanvasMainMenu/BuildMode3 5\nseconds 1.2")
                        .ok)
            << frame;
    }
    EXPECT_EQ(game.log().Count("Exception in"), 0);
}

// A card's face on screen (pixels, y up) through the ring's camera: its corners.
Rect FaceOnScreen(const Transform& face) {
    const Camera& camera = *GameObject::Find("SCROLLSUBSTANCE/ScrollHolder")
                                ->GetComponent<game::SubstanceCardsManager>()
                                ->camera;
    const Vector3 a = camera.WorldToScreenPoint(face.TransformPoint({-0.5f, -0.5f, 0}));
    const Vector3 b = camera.WorldToScreenPoint(face.TransformPoint({0.5f, 0.5f, 0}));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

struct RowCard {
    Rect face;
    int material;  // the id on the card
};

// The cards the row shows, left to right; a card that shows nothing draws no frame either.
std::vector<RowCard> CardsInView() {
    std::vector<RowCard> out;
    Transform* ring = GameObject::Find("SCROLLSUBSTANCE/ScrollHolder")->transform();
    for (int k = 0; k < 6; ++k) {
        Transform* thumb = ring->Find("CARD_" + std::to_string(k) + "/ThumbTexture");
        const bool drawn = thumb->gameObject()->GetComponent<Renderer>()->enabled();
        EXPECT_EQ(thumb->Find("Frame")->gameObject()->GetComponent<Renderer>()->enabled(), drawn)
            << "card " << k << ": the frame goes with the face";
        const Rect face = FaceOnScreen(*thumb);
        if (!drawn || face.width < 2) continue;  // passing back unseen
        const auto* item = thumb->gameObject()->GetComponent<game::SubstanceItem>();
        out.push_back({face, item->currentSubstanceMaterial->id});
    }
    std::sort(out.begin(), out.end(),
              [](const RowCard& a, const RowCard& b) { return a.face.xMin() < b.face.xMin(); });
    return out;
}

// The row at rest: whole cards of one size side by side on the plate, none over another.
void ExpectACleanRow(const std::vector<RowCard>& cards, const std::string& when) {
    SCOPED_TRACE(when);
    const Transform* plate = GameObject::Find("SCROLLSUBSTANCE/ScrollHolder/Backdrop")->transform();
    const Rect on = FaceOnScreen(*plate);
    ASSERT_GE(cards.size(), 4u);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Rect& r = cards[i].face;
        EXPECT_NEAR(r.width, cards[0].face.width, 2) << "card " << i << " is not whole";
        EXPECT_NEAR(r.center().y, cards[0].face.center().y, 1) << "card " << i << " out of line";
        EXPECT_TRUE(r.xMin() >= on.xMin() && r.xMax() <= on.xMax() && r.yMin() >= on.yMin() &&
                    r.yMax() <= on.yMax())
            << "card " << i << " hangs off the plate";
        if (i > 0) {
            EXPECT_GT(r.xMin(), cards[i - 1].face.xMax()) << "cards " << i - 1 << ", " << i;
        }
    }
}

// The row of material cards goes with the finger and stops at each end of the list with its
// first or its last material on a whole card, however often it is rolled into a stop, and a
// group opens at its first material whatever the group before it left.
TEST(MaterialsPlay, TheCardRowReachesBothEndsOfTheListWithWholeCards) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    ASSERT_TRUE(ReachColourScreen(game));
    ASSERT_TRUE(
        game.Play("tap-object /UiCanvasMainMenu/BuildMode3/HolderColorButtons2/OutsideButton\n"
                  "seconds 2")
            .ok);
    const auto& list = *game::GlobalVariables::listOfMaterialsForOtherParts;
    ASSERT_GT(list.size(), 6u) << "more materials than cards, so the row rolls";
    std::vector<RowCard> cards = CardsInView();
    ExpectACleanRow(cards, "opened");
    EXPECT_EQ(cards.front().material, list.front()->id);
    const int y = static_cast<int>(cards[0].face.center().y);
    const int left = static_cast<int>(cards.front().face.center().x);
    const int right = static_cast<int>(cards.back().face.center().x);
    const std::string toTheEnd = "drag " + std::to_string(right) + " " + std::to_string(y) + " " +
                                 std::to_string(left) + " " + std::to_string(y) +
                                 " 20\nseconds 2\n";
    const std::string toTheStart = "drag " + std::to_string(left) + " " + std::to_string(y) + " " +
                                   std::to_string(right) + " " + std::to_string(y) +
                                   " 20\nseconds 2\n";
    ASSERT_TRUE(game.Play(toTheEnd).ok);
    cards = CardsInView();
    ExpectACleanRow(cards, "one swipe on");
    EXPECT_GT(cards.front().material, list.front()->id) << "the finger pulled the row along";
    for (int swipe = 0; swipe < 4; ++swipe) ASSERT_TRUE(game.Play(toTheEnd).ok);
    cards = CardsInView();
    ExpectACleanRow(cards, "at the end");
    EXPECT_EQ(cards.back().material, list.back()->id);
    for (int swipe = 0; swipe < 6; ++swipe) ASSERT_TRUE(game.Play(toTheStart).ok);
    cards = CardsInView();
    ExpectACleanRow(cards, "back at the start");
    EXPECT_EQ(cards.front().material, list.front()->id);
    // Another group that fills the row to its end, then this one again: it opens at its start.
    ASSERT_TRUE(
        game.Play("tap-object /UiCanvasMainMenu/BuildMode3/HolderColorButtons2/SoleButton\n"
                  "seconds 2\n"
                  "tap-object /UiCanvasMainMenu/BuildMode3/HolderColorButtons2/OutsideButton\n"
                  "seconds 2")
            .ok);
    cards = CardsInView();
    ExpectACleanRow(cards, "opened again");
    EXPECT_EQ(cards.front().material, list.front()->id);
    EXPECT_EQ(game.log().Count("Exception in"), 0);
}

// The ring of material cards is the colour screen's: every way off the screen takes it away,
// or it stays drawn over the screens that follow.
TEST(MaterialsPlay, TheCardRingGoesWithTheColourScreenWhicheverWayItIsLeft) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    const struct {
        // One script line without a newline at its end, because the wait that follows adds its
        // own.
        const char* leave;
        // The screen the step must arrive at, waited for before the cards are looked for.
        const char* lands;
    } ways[] = {
        {"key Escape", "BuildMode3.5"},
        {"tap-object /UiCanvasMainMenu/BuildMode3/BackButton", "BuildMode3.5"},
        {"tap-object /UiCanvasMainMenu/BuildMode3/NextButton", "BuildMode4"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.leave);
        // Each way out ends on a different screen, so every round starts over with a game of its
        // own.
        HEADLESS_GAME(game, 640, 360);
        ASSERT_TRUE(ReachColourScreen(game));
        // Without this the check after leaving would also pass if the ring had never come out.
        ASSERT_TRUE(GameObject::Find("SCROLLSUBSTANCE/ScrollHolder/CARD_0")) << "the ring is out";
        const ScriptResult r = game.Play(std::string(way.leave) + "\nwait-for /UiCanvasMainMenu/" +
                                         way.lands + " 3\nseconds 0.5");
        ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
        for (int k = 0; k < 3; ++k)
            EXPECT_FALSE(GameObject::Find("SCROLLSUBSTANCE/ScrollHolder/CARD_" + std::to_string(k)))
                << "card " << k << " is still out";
        EXPECT_EQ(game.log().Count("Exception in"), 0);
    }
}

// Pictures of the colour screen with the ring open and with the colour list, for a one-
// and a two-colour material, at the three screen shapes (written to the build folder).
TEST(MaterialsPlay, PicturesOfTheColourScreen) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    const std::pair<int, int> sizes[] = {{1920, 1080}, {1280, 720}, {1024, 768}};
    for (const auto& [w, h] : sizes) {
        HEADLESS_GAME(game, w, h);
        ASSERT_TRUE(ReachColourScreen(game));
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        // Taken before any slot button is tapped, so it shows the slot the screen opens with.
        SavePicture(*game.Screenshot(), "materials-outside-" + size + ".png");
        ASSERT_TRUE(
            game.Play("tap-object /UiCanvasMainMenu/BuildMode3/HolderColorButtons1/HeelButton\n"
                      "seconds 1.5")
                .ok);
        SavePicture(*game.Screenshot(), "materials-heel-" + size + ".png");
        ASSERT_TRUE(
            game.Play("tap-object /UiCanvasMainMenu/BuildMode3/HolderColorButtons2/SoleButton\n"
                      "seconds 1.5")
                .ok);
        SavePicture(*game.Screenshot(), "materials-sole-" + size + ".png");
        // Checked inside the loop, because the game and its log end with each round.
        EXPECT_EQ(game.log().Count("Exception in"), 0);
    }
}

}  // namespace
