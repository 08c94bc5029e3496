// Saved designs played through the game: a design built on the stand is saved from the
// finished-design screen, the game restarts, the load screen lists it first with its
// thumbnail, a tap puts the same design back, and the bin deletes its files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "app/GameStart.h"
#include "app/Restart.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/SavedDesign.h"
#include "game/lists/LazyLoadMenuLoad.h"
#include "game/model/Shoe.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuManager.h"
#include "support/DesignMaker.h"
#include "support/HeadlessGame.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Makes a design from a recipe, records it as object names, slot values, decoration transforms and
// a picture, and compares these with the same records taken after saving, restarting and loading.
// The records are copies of names, numbers and pixels, because the scene objects behind them do
// not last through the restart. The order matters: the files are checked before the restart, the
// design is loaded before it is compared, and deletion comes last because it needs the saved files
// in place.
constexpr const char* kGrid =
    "/UiCanvasMainMenu/Load/GRID/VerticalGrid/LoadHolder/Image/Panel/Panel";

bool ModelBuilt() { return fs::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb"); }

// Opens a screen by handing its Menu to the MenuManager, without the taps that lead there. The
// canvas must be active, but the screen itself may still be inactive, hence the two kinds of
// lookup.
void Show(const char* screen) {
    auto* canvas = GameObject::Find("UiCanvasMainMenu");
    auto* menu = GameObject::FindIncludingInactive(std::string("UiCanvasMainMenu/") + screen);
    canvas->GetComponent<game::MenuManager>()->ShowMenu(menu->GetComponent<game::Menu>());
}

// Collects bare object names, not paths, so drawn parts that share a name count once.
std::set<std::string> ShownObjects() {
    std::set<std::string> shown;
    GameObject* shoes = GameObject::FindIncludingInactive("ShoeStandScene/RotationHolder/Shoes");
    for (Renderer* r : shoes->GetComponentsInChildren<Renderer>(true))
        if (r->enabled()) shown.insert(r->gameObject()->name());
    return shown;
}

// A decoration's local transform held by value, so it can still be compared once the decoration
// itself is gone.
struct Placed {
    Vector3 position, rotation, scale;
};

// The key is the object's name up to the first underscore, then "@" and the mesh: "A_12" on mesh
// "M" gives "A@M". With the tail cut off, a reloaded decoration matches even if its tail differs.
// A multimap is needed because the same decoration may sit on one mesh more than once.
std::multimap<std::string, Placed> Decorations() {
    std::multimap<std::string, Placed> out;
    for (const auto& [go, mesh] : game::GlobalVariables::currentShoe->accessories) {
        if (!go) continue;
        const Transform* t = go->transform();
        out.emplace(go->name().substr(0, go->name().find('_')) + "@" + mesh,
                    Placed{t->localPosition(), t->localEulerAngles(), t->localScale()});
    }
    return out;
}

// Gives material id, colour combination id and the swap flag for each name in game::kSavedSlots,
// in that order, so two results compare slot by slot.
std::vector<std::tuple<int, int, bool>> Slots() {
    std::vector<std::tuple<int, int, bool>> out;
    for (const char* s : game::kSavedSlots) {
        const auto m = game::GlobalVariables::currentShoe->ReturnMaterial(s);
        out.emplace_back(m->id, m->idOfCombination, m->reverseColorsComb);
    }
    return out;
}

// The stand alone: the interface off, the camera at its rest pose.
std::unique_ptr<Texture2D> StandPicture(testing_support::HeadlessGame& game) {
    GameObject* camera = GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera");
    game.StepSeconds(3);
    // Stopped before the angles are set, or the animation could turn the camera again before the
    // shot is taken.
    if (auto* idle = camera->GetComponent<Animation>()) idle->Stop();
    camera->transform()->SetLocalEulerAngles({0, 0, 0});
    GameObject::Find("UiCanvasMainMenu")->GetComponent<Canvas>()->SetEnabled(false);
    auto shot = game.Screenshot();
    // Switched back on because the scripts that follow tap the interface.
    GameObject::Find("UiCanvasMainMenu")->GetComponent<Canvas>()->SetEnabled(true);
    return shot;
}

// Leaves the picture in the test's temporary folder for a person to look at; the test compares
// pixels in memory. Binary mode keeps the PNG bytes from newline translation.
void Keep(const Texture2D& picture, const std::string& name) {
    const auto png = picture.EncodeToPNG();
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());
}

TEST(SavedDesignsPlay, ASavedDesignComesBackAfterARestartAndDeletes) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    app::InstallRestart(game.driver(), [] { app::StartGame(); });
    ASSERT_TRUE(app::StartGame());
    ASSERT_TRUE(game.Play("wait-for /UiCanvasMainMenu/MainMenu 20").ok);

    testing_support::DesignRecipe recipe;
    recipe.kind = "regular";
    recipe.frontShoe = 33;
    recipe.backShoe = 41;
    recipe.frontSole = 2;
    recipe.backSole = 12;
    recipe.slots = {{"Outside", 3, 12, true}, {"Inside", 5, 2, false}, {"Sole", 15, 4, false}};
    recipe.decorations = {{9, 0.56f, 0.36f}, {7, 0.47f, 0.45f}, {1, 0.37f, 0.62f}};
    Show("BuildMode4");
    game.StepSeconds(1);
    ASSERT_EQ(testing_support::MakeDesign(recipe), 3);
    const auto shown = ShownObjects();
    const auto slots = Slots();
    const auto decorations = Decorations();
    const auto before = StandPicture(game);
    Keep(*before, "saved_design_before.png");

    const ScriptResult saved = game.Play(
        "tap-object /UiCanvasMainMenu/BuildMode4/SaveButton\nframes 4\n"
        "expect-log Kliknut je StartCMSAction za Save\n"
        "expect-file SAVED_DESIGNS/guest_1.xml\nexpect-file SAVED_DESIGNS/StartSave.xml\n"
        "expect-file SAVED_DESIGNS/thumbnails/guest_1.png\nexpect-pref idForDesignOfShoes 1\n"
        "restart\nwait-for /UiCanvasMainMenu/MainMenu 20\n"
        "tap-object /UiCanvasMainMenu/MainMenu/LoadButton\nwait-for /UiCanvasMainMenu/Load\n"
        "seconds 1\n");
    ASSERT_TRUE(saved.ok) << saved.line << ": " << saved.message;
    EXPECT_TRUE(GameObject::Find("UiCanvasMainMenu")->GetComponent<Canvas>()->enabled());

    // The player's design first, then the samples; its thumbnail shown.
    Transform* grid = GameObject::Find(kGrid)->transform();
    std::vector<std::string> order;
    for (Transform* c : grid->children())
        if (c->gameObject()->activeSelf()) order.push_back(c->gameObject()->name());
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), "Button_1");
    auto* thumb =
        grid->Find("Button_1/Panel/Panel1/ScreenShot/Image")->gameObject()->GetComponent<Image>();
    ASSERT_TRUE(thumb->enabled()) << "the thumbnail arrived";
    ASSERT_TRUE(thumb->sprite);
    EXPECT_FALSE(
        grid->Find("Button_1/Panel/Panel1/ScreenShot/Loading")->gameObject()->activeSelf());
    Keep(*game.Screenshot(), "load_screen_with_design.png");

    ASSERT_TRUE(game.Play(std::string("tap-object ") + kGrid +
                          "/Button_1\n"
                          "wait-for /UiCanvasMainMenu/BuildMode2\n")
                    .ok);
    EXPECT_EQ(ShownObjects(), shown);
    EXPECT_EQ(Slots(), slots);
    const auto loaded = Decorations();
    ASSERT_EQ(loaded.size(), decorations.size());
    for (auto a = decorations.begin(), b = loaded.begin(); a != decorations.end(); ++a, ++b) {
        EXPECT_EQ(a->first, b->first);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(a->second.position[i], b->second.position[i], 1e-5f) << a->first;
            EXPECT_NEAR(a->second.scale[i], b->second.scale[i], 1e-5f) << a->first;
        }
        const Quaternion qa = EulerToQuaternion(a->second.rotation),
                         qb = EulerToQuaternion(b->second.rotation);
        EXPECT_NEAR(std::abs(glm::dot(qa, qb)), 1.0f, 1e-5f) << a->first;
    }
    Show("BuildMode4");
    const auto after = StandPicture(game);
    Keep(*after, "saved_design_after.png");
    ASSERT_EQ(after->width(), before->width());
    int off = 0, worst = 0;
    const auto pa = before->GetPixels32(), pb = after->GetPixels32();
    for (std::size_t i = 0; i < pa.size(); ++i) {
        const int d = std::max({std::abs(pa[i].r - pb[i].r), std::abs(pa[i].g - pb[i].g),
                                std::abs(pa[i].b - pb[i].b)});
        worst = std::max(worst, d);
        off += d > 3;
    }
    EXPECT_LE(off, static_cast<int>(pa.size() / 1000)) << "worst difference " << worst;

    // The bin, once confirmed: both files go, and the index forgets it.
    Show("Load");
    GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera")
        ->GetComponent<game::ModelMenager>()
        ->RefreshLoad();
    const ScriptResult deleted = game.Play(std::string("seconds 1\ntap-object ") + kGrid +
                                           "/Button_1/DeleteButton\n"
                                           "wait-for /UiCanvasMainMenu/Alert\nseconds 0.5\n"
                                           "tap-object /UiCanvasMainMenu/Alert/Panel/OkButton\n"
                                           "frames 2\n"
                                           "expect-no-file SAVED_DESIGNS/guest_1.xml\n"
                                           "expect-no-file SAVED_DESIGNS/thumbnails/guest_1.png\n");
    ASSERT_TRUE(deleted.ok) << deleted.line << ": " << deleted.message;
    std::ifstream index(game.dataFolder() / "SAVED_DESIGNS/StartSave.xml");
    const std::string text{std::istreambuf_iterator<char>(index), {}};
    EXPECT_EQ(text.find("saveItem"), std::string::npos) << text;
}

}  // namespace
