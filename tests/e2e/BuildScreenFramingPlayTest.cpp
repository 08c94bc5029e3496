// How the build screens frame the shoe and lay out their panels at the four screen sizes a
// player meets (16:9 at two sizes, 4:3, a tall phone): the decorations close-up (the stone
// in the free area, the controls compact and clear of undo and redo, the slider labels
// never under a knob, the hint pointing where a tap works, a tab chosen on entry, the first
// stone's card showing its cut), the parts screen with each list open, the showcase's
// pair and the main menu's wordmark. Pictures of each land in the build folder's framing/ to be
// looked at.
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/shell/Input.h"
#include "game/shell/Palette.h"
#include "game/store/SaveMenager.h"
#include "support/Decorations.h"
#include "support/GamePlays.h"
#include "support/HeadlessGame.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr int kModelMask = 1 << 11;
constexpr const char* kDecorations = "/UiCanvasMainMenu/BuildMode3.5/";
constexpr const char* kParts = "/UiCanvasMainMenu/BuildMode2/";

struct Size {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
constexpr Size kSizes[] = {{1920, 1080}, {1280, 720}, {1024, 768}, {2400, 1080}};

bool ModelBuilt() { return fs::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb"); }

Camera& SceneCamera() {
    return *GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera")->GetComponent<Camera>();
}

// The on-screen rectangle of a UI object (pixels, y up).
Rect RectOf(const std::string& path) {
    GameObject* go = GameObject::FindIncludingInactive(path);
    EXPECT_NE(go, nullptr) << path;
    if (!go) return {};
    return dynamic_cast<RectTransform*>(go->transform())->worldRect();
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() && inner.xMax() <= outer.xMax() &&
           inner.yMin() >= outer.yMin() && inner.yMax() <= outer.yMax();
}

using testing_support::LiveDecorations;

bool ColdStart(testing_support::HeadlessGame& game) {
    game::GlobalVariables::Reset();
    game::SaveMenager::Reset();
    game::Input::Reset();
    return game.LoadScene("Game");
}

void WritePicture(testing_support::HeadlessGame& game, const std::string& name) {
    const auto shot = game.Screenshot();
    ASSERT_TRUE(shot);
    const fs::path folder = fs::path(HEELCRAFT_ASSETS_DIR).parent_path() / "framing";
    fs::create_directories(folder);
    const auto png = shot->EncodeToPNG();
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());
}

// The outline of the model on screen, from rays over the screen every `step` pixels.
Rect ShoeOutline(float step) {
    Camera& camera = SceneCamera();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float y = 0; y < camera.pixelHeight(); y += step)
        for (float x = 0; x < camera.pixelWidth(); x += step) {
            if (!Physics::Raycast(camera.ScreenPointToRay(Vector2(x, y)), Physics::Infinity,
                                  kModelMask))
                continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    if (x1 < x0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// How much the picture varies inside a rectangle: a flat disc of one colour gives about 0.
float LightSpread(const Texture2D& shot, const Rect& r) {
    float lo = 1, hi = 0;
    for (int y = int(r.yMin()); y < int(r.yMax()); y += 2)
        for (int x = int(r.xMin()); x < int(r.xMax()); x += 2) {
            const Color c = shot.GetPixel(x, y);
            const float light = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
            lo = std::min(lo, light), hi = std::max(hi, light);
        }
    return hi - lo;
}

Rect Shrunk(const Rect& r, float keep) {
    const Vector2 c = r.center();
    return {c.x - r.width * keep / 2, c.y - r.height * keep / 2, r.width * keep, r.height * keep};
}

TEST(BuildScreenFraming, TheDecorationsCloseUpAtEverySize) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.Name());
        HEADLESS_GAME(game, size.width, size.height);
        ASSERT_TRUE(ColdStart(game));
        // A look at the back uppers first, as a player does: the camera comes to the
        // decorations still aimed where that list left it.
        ASSERT_TRUE(game.Play(std::string(testing_support::kToThePartsScreen) +
                              "tap-object /UiCanvasMainMenu/BuildMode2/BackShoe\nseconds 1.5\n" +
                              testing_support::kOnToDecorations + "seconds 0.6")
                        .ok);
        const std::string screen = kDecorations;

        // One tab reads as chosen on entry: the rhinestones, whose list is on show.
        const Color stonesTab =
            GameObject::Find(screen + "ModulsButton1")->GetComponent<Image>()->color;
        const Color ribbonsTab =
            GameObject::Find(screen + "ModulsButton2")->GetComponent<Image>()->color;
        EXPECT_EQ(stonesTab, game::Palette::accent);
        EXPECT_NE(ribbonsTab, game::Palette::accent);

        // The first stone is black: its card still shows the cut, not a flat disc.
        const std::string firstCard = screen + "SCROLLholder/ScrollMesh/Scroll/RhineStones_7";
        {
            const auto shot = game.Screenshot();
            ASSERT_TRUE(shot);
            EXPECT_GT(LightSpread(*shot, Shrunk(RectOf(firstCard + "/Access"), 0.4f)), 0.12f);
        }
        WritePicture(game, "decorations-entry-" + size.Name() + ".png");

        // The hint points where a tap places a stone.
        ASSERT_TRUE(game.Play("tap-object " + firstCard + "\nseconds 0.5").ok);
        WritePicture(game, "decorations-hint-" + size.Name() + ".png");
        ASSERT_TRUE(
            game.Play(std::string("tap-object ") + screen + "RhineStoneTutorial\nframes 2").ok);
        ASSERT_EQ(LiveDecorations(), 1) << "a tap where the hint's finger is placed nothing";

        // Zoomed in, the stone sits in the middle of the screen the panels leave free.
        game.StepSeconds(2.5f);
        WritePicture(game, "decorations-closeup-" + size.Name() + ".png");
        const Rect controls = RectOf(screen + "Controls/Background");
        const Rect list = RectOf(screen + "SCROLLholder");
        const Rect topBar = RectOf(screen + "TopBar");
        const Rect free{0, list.yMax(), controls.xMin(), topBar.yMin() - list.yMax()};
        Transform* stone =
            GameObject::FindIncludingInactive("ShoeStandScene/RotationHolder/Decorations/Created")
                ->transform()
                ->GetChild(0);
        const Vector3 at = SceneCamera().WorldToScreenPoint(stone->position());
        EXPECT_TRUE(Shrunk(free, 0.3f).Contains({at.x, at.y}))
            << "stone at " << at.x << "," << at.y << "; free area " << free.x << "," << free.y
            << " " << free.width << "x" << free.height;

        // The top bar holds the title and the step dots; the controls are a compact column
        // that leaves undo, redo, the list and NEXT uncovered.
        EXPECT_TRUE(Inside(RectOf(screen + "Title"), topBar));
        EXPECT_TRUE(Inside(RectOf(screen + "StepBar"), topBar));
        EXPECT_LE(controls.width, size.width * 0.27f);
        for (const char* other : {"UndoButton", "RedoButton", "SCROLLholder", "NextButton"})
            EXPECT_FALSE(Overlap(controls, RectOf(screen + other))) << other;

        // Each slider's label stays clear of its knob at both ends of the slider.
        for (const char* name : {"RotateSlider", "ScaleSlider"}) {
            const std::string path = screen + "Controls/Background/" + name;
            auto* slider = GameObject::Find(path)->GetComponent<Slider>();
            for (float end : {0.0f, 1.0f}) {
                slider->SetNormalizedValue(end);
                game.Step(1);
                EXPECT_FALSE(Overlap(RectOf(path + "/Label"), RectOf(path + "/Handle Area/Handle")))
                    << name << " at " << end;
            }
        }
    }
}

TEST(BuildScreenFraming, EachPartsListKeepsTheWholeShoeAboveIt) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.Name());
        HEADLESS_GAME(game, size.width, size.height);
        ASSERT_TRUE(ColdStart(game));
        // The tallest sandal, the shoe that needs the most room.
        ASSERT_TRUE(game.Play("wait-for /UiCanvasMainMenu/MainMenu 20\n"
                              "tap-object /UiCanvasMainMenu/MainMenu/NewDesignButton\n"
                              "wait-for /UiCanvasMainMenu/BuildMode1 5\n"
                              "tap-object /UiCanvasMainMenu/BuildMode1/Choices/SandalsButton\n"
                              "wait-for /UiCanvasMainMenu/BuildMode1.5 5\n"
                              "tap-object /UiCanvasMainMenu/BuildMode1.5/Choices/HighHeelsButton\n"
                              "wait-for /UiCanvasMainMenu/BuildMode2 5\nseconds 0.5")
                        .ok);
        const std::string screen = kParts;
        // The category column stays clear of the back button on the widest phone too.
        EXPECT_FALSE(Overlap(RectOf(screen + "BackButton"), RectOf(screen + "FrontShoe")));
        for (const char* category : {"FrontShoe", "BackShoe", "FrontSole", "BackSole"}) {
            SCOPED_TRACE(category);
            ASSERT_TRUE(game.Play("tap-object " + screen + category + "\nseconds 2.5").ok);
            WritePicture(game, std::string("parts-") + category + "-" + size.Name() + ".png");
            const Rect shoe = ShoeOutline(size.width / 160.0f);
            ASSERT_GT(shoe.width, 0);
            const Rect list = RectOf(screen + "SCROLLholder");
            EXPECT_GE(shoe.yMin(), list.yMax()) << "the shoe goes behind the list";
            EXPECT_GE(shoe.xMin(), RectOf(screen + "FrontShoe").xMax())
                << "the shoe goes behind the category buttons";
            EXPECT_LE(shoe.yMax(), RectOf(screen + "TopBar").yMin() + 8)
                << "the shoe goes behind the title";
        }
    }
}

// The on-screen box of everything a copy of the pair shows, from its meshes' vertices.
Rect OutlineOf(const std::string& path) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Renderer* r : GameObject::Find(path)->GetComponentsInChildren<Renderer>()) {
        const auto* filter = r->gameObject()->GetComponent<MeshFilter>();
        if (!r->enabled() || !filter || !filter->sharedMesh()) continue;
        const Matrix4 toWorld = r->transform()->localToWorldMatrix();
        for (const Vector3& v : filter->sharedMesh()->vertices()) {
            const Vector3 s = SceneCamera().WorldToScreenPoint(Vector3(toWorld * Vector4(v, 1)));
            x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y),
            y1 = std::max(y1, s.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST(BuildScreenFraming, TheShowcaseShowsThePairToesFirstAndWhole) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.Name());
        HEADLESS_GAME(game, size.width, size.height);
        ASSERT_TRUE(ColdStart(game));
        // Through the colours, whose slot turns leave the model looking any way.
        ASSERT_TRUE(game.Play(std::string(testing_support::kToTheDecorationsScreen) +
                              "tap-object /UiCanvasMainMenu/BuildMode3.5/NextButton\n"
                              "wait-for /UiCanvasMainMenu/BuildMode3 5\nseconds 1.5\n"
                              "tap-object /UiCanvasMainMenu/BuildMode3/NextButton\n"
                              "wait-for /UiCanvasMainMenu/BuildMode4 5\nseconds 2")
                        .ok);
        WritePicture(game, "showcase-" + size.Name() + ".png");
        const Rect screen{0, 0, float(size.width), float(size.height)};
        const Rect dots = RectOf("/UiCanvasMainMenu/BuildMode4/StepBar");
        const Rect buttons = RectOf("/UiCanvasMainMenu/BuildMode4/SaveButton");
        Rect shown[2];  // with each copy's contact shadow
        int i = 0;
        for (const char* copy : {"ShoeStandScene/RotationHolder/ShoesLeftCopy",
                                 "ShoeStandScene/RotationHolder/ShoesRightCopy"}) {
            SCOPED_TRACE(copy);
            // The model's toe points along its own -x: toward the camera, turned enough
            // that the shoe's outer side shows too.
            Transform* t = GameObject::Find(copy)->transform();
            const Vector3 toe = glm::normalize(t->TransformDirection({-1, 0, 0}));
            const Vector3 toCamera =
                glm::normalize(SceneCamera().transform()->position() - t->position());
            const float facing = glm::dot(toe, toCamera);
            EXPECT_GT(facing, 0.5f) << "the pair is shown from behind or from the side";
            EXPECT_LT(facing, 0.95f) << "the pair is shown straight from the front";
            shown[i] = OutlineOf(copy);
            EXPECT_TRUE(Inside(shown[i], screen));
            EXPECT_LE(shown[i].yMax(), dots.yMin()) << "the pair runs into the step dots";
            EXPECT_GE(shown[i].yMin(), buttons.yMax()) << "the pair runs into the buttons";
            ++i;
        }
    }
}

TEST(BuildScreenFraming, TheMainMenuWordmarkStaysClearOfTheShoe) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.Name());
        HEADLESS_GAME(game, size.width, size.height);
        ASSERT_TRUE(ColdStart(game));
        ASSERT_TRUE(game.Play("wait-for /UiCanvasMainMenu/MainMenu 20\nseconds 1").ok);
        WritePicture(game, "main-menu-" + size.Name() + ".png");
        const Rect shoe = ShoeOutline(size.width / 160.0f);
        ASSERT_GT(shoe.width, 0);
        EXPECT_FALSE(Overlap(RectOf("/UiCanvasMainMenu/MainMenu/Title"), shoe));
    }
}

}  // namespace
