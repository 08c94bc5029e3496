// Decorations as a player sticks them on: taps and drags at screen points on
// "BuildMode3.5", the controls panel, the clean-up when the upper changes, and the
// showcase of "BuildMode4". Tap points come from the camera: a point of the surface wanted
// is projected to the screen, so the play follows the model wherever it stands.
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Slider.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/model/ModelMenager.h"
#include "game/model/RotationOfModel.h"
#include "game/model/Shoe.h"
#include "game/shell/Input.h"
#include "game/store/SaveMenager.h"
#include "support/Decorations.h"
#include "support/GamePlays.h"
#include "support/HeadlessGame.h"

namespace {

using namespace engine;

// Bit 11 alone. Rays with this mask look for the shoe's surface, while the checks for a decoration
// already in the way use bit 10.
constexpr int kModelMask = 1 << 11;
constexpr const char* kScreen = "/UiCanvasMainMenu/BuildMode3.5";
constexpr const char* kControls = "/UiCanvasMainMenu/BuildMode3.5/Controls/Background/";
constexpr const char* kList = "/UiCanvasMainMenu/BuildMode3.5/SCROLLholder/ScrollMesh/Scroll/";

bool ModelBuilt() { return std::filesystem::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb"); }

// Looked up again on every call, because each test loads the scene anew and a kept reference would
// belong to the former one. The scene must be loaded first, as the result of Find is used
// unchecked.
game::AccessoriesMenager& Menager() {
    return *GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera")
                ->GetComponent<game::AccessoriesMenager>();
}

Camera& SceneCamera() {
    return *GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera")->GetComponent<Camera>();
}

Transform* Created() { return testing_support::CreatedDecorations(); }
using testing_support::LiveDecorations;

// The shoe's own record, from each decoration to the name of the mesh it sits on. The tests
// compare its size with LiveDecorations() to see that the scene and the record stay in step.
std::map<Ref<GameObject>, std::string, RefLess>& Map() {
    return game::GlobalVariables::currentShoe->accessories;
}

// The game from a cold start, played to the decorations screen of a regular high heel.
bool ToDecorations(testing_support::HeadlessGame& game) {
    // This state is static and outlives a single game, so it is cleared before the scene loads;
    // otherwise the shoe or input of an earlier test could carry over.
    game::GlobalVariables::Reset();
    game::SaveMenager::Reset();
    game::Input::Reset();
    if (!game.LoadScene("Game")) return false;
    return game.Play(std::string(testing_support::kToTheDecorationsScreen) + "seconds 0.6").ok;
}

// A screen point whose ray meets the model first on a mesh whose name holds `part` and
// passes `accept`, searched over the screen from its middle out; (-1, -1) when none.
Vector2 ScreenPointOn(const std::string& part, const std::function<bool(const RaycastHit&)>& accept,
                      Vector2 near = {-1, -1}, float radius = 1e9f) {
    Camera& camera = SceneCamera();
    const Vector2 size(camera.pixelWidth(), camera.pixelHeight());
    // A negative x means that no starting point was asked for, and the search then spreads from
    // the middle of the screen.
    if (near.x < 0) near = size * 0.5f;
    Vector2 best(-1, -1);
    float bestDistance = 1e9f;
    // Tries a grid of points 12 pixels apart, beginning 10 pixels from the edge. At 1920 by 1080
    // that is 160 columns by 90 rows, or 14400 points.
    for (float y = 10; y < size.y; y += 12)
        for (float x = 10; x < size.x; x += 12) {
            const float d = glm::length(Vector2(x, y) - near);
            // The distance is checked before the ray is cast, so a point that cannot win costs no
            // raycast. Among equally near points the first one found stays.
            if (d > radius || d >= bestDistance) continue;
            RaycastHit hit;
            if (!Physics::Raycast(camera.ScreenPointToRay(Vector2(x, y)), hit, Physics::Infinity,
                                  kModelMask))
                continue;
            // Only the first mesh along the ray counts, so a part hidden behind another is not
            // found. An empty `part` matches every name.
            if (hit.gameObject()->name().find(part) == std::string::npos || !accept(hit)) continue;
            best = {x, y};
            bestDistance = d;
        }
    return best;
}

// Coordinates are cut to whole pixels. The line break ends the command, so callers can append
// further steps directly.
std::string Tap(Vector2 p) {
    return "tap " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)) + "\n";
}

Vector2 OnScreen(const GameObject& go) {
    const Vector3 s = SceneCamera().WorldToScreenPoint(go.transform()->position());
    return {s.x, s.y};
}

// How far the decoration's back stands off the surface under it, along its facing.
float GapToSurface(const GameObject& decoration) {
    // The ray starts 0.05 in front of the decoration and looks along its facing, so a piece sunk
    // slightly into the surface still gets a hit. The same 0.05 is then taken off: a hit at 0.055
    // is a gap of 0.005, and a negative gap lies below the surface. With no hit within 1.0 the
    // result is -1.
    const Vector3 into = decoration.transform()->forward();
    const Vector3 from = decoration.transform()->position() - into * 0.05f;
    RaycastHit hit;
    if (!Physics::Raycast({from, into}, hit, 1.0f, kModelMask)) return -1;
    return hit.distance - 0.05f;
}

// The game's own rule for where a decoration may go, in the form that ScreenPointOn takes, so the
// tests do not keep a second list of permitted parts.
bool Accepting(const RaycastHit& hit) { return Menager().CanSetAccessories(hit); }

// The picture is there to be looked at; only the taking of it is checked. A failed ASSERT leaves
// this helper but not the calling test. The path goes into the test's properties, so the report
// tells where the file is.
void WritePicture(testing_support::HeadlessGame& game, const std::string& name) {
    const auto shot = game.Screenshot();
    ASSERT_TRUE(shot);
    const auto png = shot->EncodeToPNG();
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());
    testing::Test::RecordProperty(name, path);
}

// One long play in which every stage starts from what the last one left: no decoration, one stone,
// three stones, four with the copy, three again, then none. Moving or removing a stage changes the
// counts and names expected after it.
TEST(DecorationsPlay, PlaceSelectDragStepCopyTurnAndRemove) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1920, 1080);
    ASSERT_TRUE(ToDecorations(game));
    game::AccessoriesMenager& m = Menager();
    ASSERT_TRUE(game.Play(std::string("tap-object ") + kList + "RhineStones_7\nframes 2").ok);
    EXPECT_EQ(m.idOfAccessories, 7);

    // The sole takes nothing.
    const Vector2 sole = ScreenPointOn("PlatformClassic", [](const RaycastHit&) { return true; });
    // Without a point on the sole the tap would go elsewhere, and finding no decoration afterwards
    // would prove nothing.
    ASSERT_GE(sole.x, 0);
    ASSERT_TRUE(game.Play(Tap(sole) + "frames 2").ok);
    EXPECT_EQ(LiveDecorations(), 0) << "a tap on the sole";

    // The vamp: a stone "RhinestoneRound_0" on it, just off the leather, and the camera in.
    const Vector2 vamp = ScreenPointOn("FrontVamp", Accepting);
    ASSERT_GE(vamp.x, 0);
    RaycastHit under;
    // The mesh under the point is noted before the tap, because the camera moves in afterwards and
    // the same screen point may then show something else.
    ASSERT_TRUE(Physics::Raycast(SceneCamera().ScreenPointToRay(vamp), under, Physics::Infinity,
                                 kModelMask));
    const std::string vampMesh = under.gameObject()->name();
    ASSERT_TRUE(game.Play(Tap(vamp) + "frames 1").ok);
    Transform* stone = Created()->Find("RhinestoneRound_0");
    ASSERT_NE(stone, nullptr);
    ASSERT_EQ(Map().size(), 1u);
    EXPECT_EQ(Map().begin()->second, vampMesh);
    EXPECT_NEAR(GapToSurface(*stone->gameObject()), 0.005f, 1e-4f);
    EXPECT_EQ(m.lastSelectedAccess.get(), stone->gameObject());
    // The gap is measured again after this wait because the model turns in the meantime: a stone
    // that did not follow its surface would come away from it.
    game.StepSeconds(2.0f);
    EXPECT_NEAR(SceneCamera().fieldOfView, 7.0f, 0.1f) << "zoomed on the stone in two seconds";
    EXPECT_NEAR(GapToSurface(*stone->gameObject()), 0.005f, 1e-4f) << "after the model turned";

    // A tap on the stone selects it and stacks nothing.
    m.lastSelectedAccess = nullptr;
    // The selection was cleared just before, so only this tap can bring it back. The count must
    // stay at one, since a tap on a stone is not to place another on top.
    ASSERT_TRUE(game.Play(Tap(OnScreen(*stone->gameObject())) + "frames 2").ok);
    EXPECT_EQ(LiveDecorations(), 1);
    EXPECT_EQ(m.lastSelectedAccess.get(), stone->gameObject());

    // A 100-pixel drag slides it; the shoe stays still and turns again after the release.
    const Quaternion turntable =
        GameObject::Find("ShoeStandScene/RotationHolder")->transform()->rotation();
    const Vector3 before = stone->position();
    const Vector2 at = OnScreen(*stone->gameObject());
    ASSERT_TRUE(game.Play("drag " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y)) +
                          " " + std::to_string(int(at.x + 100)) + " " + std::to_string(int(at.y)) +
                          " 10\nframes 2")
                    .ok);
    EXPECT_GT(glm::length(stone->position() - before), 0.01f);
    const Quaternion after =
        GameObject::Find("ShoeStandScene/RotationHolder")->transform()->rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value: 1 means that
    // the turntable has not moved.
    EXPECT_NEAR(std::abs(glm::dot(turntable, after)), 1.0f, 1e-6f)
        << "the shoe turned under the drag";
    EXPECT_EQ(LiveDecorations(), 1);
    EXPECT_NEAR(GapToSurface(*stone->gameObject()), 0.005f, 1e-4f);
    // Go by the message and not by the flag's name: true is the value expected here once the shoe
    // is free to turn.
    EXPECT_TRUE(m.rotationOfModelScript->disableRotationOfModel) << "turning is free again";

    // Two more stones near it.
    for (int i = 0; i < 2; ++i) {
        // The second ray, on bit 10, rejects points already covered by a decoration, where a tap
        // would select and not place. The search is centred 160 pixels to the right of the stone
        // and then to the left, with a radius of 120, so a point found is at least 40 pixels from
        // the stone's centre.
        const Vector2 free = ScreenPointOn(
            "",
            [](const RaycastHit& h) {
                return Accepting(h) &&
                       !Physics::Raycast(SceneCamera().ScreenPointToRay(
                                             SceneCamera().WorldToScreenPoint(h.point)),
                                         Physics::Infinity, 1 << 10);
            },
            OnScreen(*stone->gameObject()) + Vector2(i ? -160.0f : 160.0f, 0), 120);
        ASSERT_GE(free.x, 0) << "no free leather near the stone";
        ASSERT_TRUE(game.Play(Tap(free) + "seconds 0.5").ok);
    }
    ASSERT_EQ(LiveDecorations(), 3);
    ASSERT_EQ(Map().size(), 3u);

    // Next and previous wrap round the map's order.
    std::vector<GameObject*> order;
    // The map's own order is the one that next and previous follow, so the first and last entries
    // here are the ends where they wrap.
    for (const auto& [d, mesh] : Map()) order.push_back(d.get());
    game.StepSeconds(0.5f);
    ASSERT_TRUE(game.Play("wait-for /UiCanvasMainMenu/BuildMode3.5/Controls 2").ok);
    // Starting from the last entry makes a single step enough to wrap. MoveLeft(false) goes to the
    // next decoration and MoveLeft(true) to the previous one.
    m.lastSelectedAccess = order.back();
    m.MoveLeft(false);
    EXPECT_EQ(m.lastSelectedAccess.get(), order.front()) << "next after the last";
    m.MoveLeft(true);
    EXPECT_EQ(m.lastSelectedAccess.get(), order.back()) << "previous before the first";

    // Selecting turns nothing; the turn slider from 0.5 to 0.75 turns by 90 degrees.
    m.rotateSlider->SetValue(0.3f);  // the player turned the selection: the last value is 0.3
    // The rotations are recorded with the slider at 0.3, before the selection moves. Selecting
    // puts the slider back to 0.5; were that jump taken for a turn by the player, a stone would
    // rotate by 0.2 of a full circle, or 72 degrees.
    std::vector<Quaternion> turns;
    for (GameObject* d : order) turns.push_back(d->transform()->rotation());
    m.MoveLeft(true);
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_NEAR(std::abs(glm::dot(turns[i], order[i]->transform()->rotation())), 1.0f, 1e-5f)
            << "selecting " << m.lastSelectedAccess->name() << " turned " << order[i]->name();
    EXPECT_FLOAT_EQ(m.rotateSlider->value(), 0.5f);
    GameObject* turned = m.lastSelectedAccess.get();
    const Vector3 up = turned->transform()->up(), forward = turned->transform()->forward();
    m.rotateSlider->SetValue(0.75f);
    // Perpendicular up vectors mean a quarter turn, and an unchanged forward shows that it went
    // about the decoration's facing. The dot product does not tell clockwise from anticlockwise,
    // so either direction passes.
    EXPECT_NEAR(glm::dot(up, turned->transform()->up()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(forward, turned->transform()->forward()), 1.0f, 1e-4f);

    // Copy, remove last, remove all (through the alert).
    ASSERT_TRUE(game.Play(std::string("tap-object ") + kControls + "CopyButton\nframes 2").ok);
    EXPECT_EQ(LiveDecorations(), 4);
    EXPECT_EQ(Map().size(), 4u);
    // The numbering began with RhinestoneRound_0, so with three stones on the shoe the copy, as
    // the fourth, ends in 3.
    EXPECT_NE(Created()->Find("RhinestoneRound_3"), nullptr);
    ASSERT_TRUE(
        game.Play(std::string("tap-object ") + kControls + "RemoveLastButton\nframes 2").ok);
    EXPECT_EQ(LiveDecorations(), 3);
    EXPECT_EQ(Map().size(), 3u);
    // Removing everything asks first, so the play waits for the alert and confirms it before the
    // counts are read.
    ASSERT_TRUE(game.Play(std::string("tap-object ") + kControls +
                          "RemoveAllButton\nwait-for /UiCanvasMainMenu/Alert 3\nseconds 0.5\n"
                          "tap-object /UiCanvasMainMenu/Alert/Panel/OkButton\nframes 2")
                    .ok);
    EXPECT_EQ(LiveDecorations(), 0);
    EXPECT_TRUE(Map().empty());
    // The kind chosen from the list at the start, 7, is dropped together with the decorations; -1
    // stands for none.
    EXPECT_EQ(m.idOfAccessories, -1);
    EXPECT_FALSE(game.log().Contains("Exception in"));
}

// A decoration placed the way a tap does it, straight from code: for the parts a camera
// ray does not reach well.
GameObject* PlaceOn(const std::string& part, int id) {
    // Gives nullptr when the part shows no accepting point or nothing could be created, so callers
    // must check the result.
    game::AccessoriesMenager& m = Menager();
    const Vector2 p = ScreenPointOn(part, Accepting);
    if (p.x < 0) return nullptr;
    RaycastHit hit;
    // The result needs no check: ScreenPointOn has just hit the model through this very point, and
    // no frame has passed since.
    Physics::Raycast(SceneCamera().ScreenPointToRay(p), hit, Physics::Infinity, kModelMask);
    m.typeOfAccessories.clear();
    m.currentAccessories = m.CreateAccessories(id);
    if (!m.currentAccessories) return nullptr;
    m.ChangeAccesoriesPosition(hit);
    // The renderer sits on the first child, not on the decoration itself, and is switched on here
    // to make the piece visible.
    m.currentAccessories->transform()
        ->GetChild(0)
        ->gameObject()
        ->GetComponent<Renderer>()
        ->SetEnabled(true);
    // The pointer is taken before the reference is cleared, and clearing it means that this piece
    // is no longer the one being placed.
    GameObject* placed = m.currentAccessories.get();
    m.currentAccessories = nullptr;
    return placed;
}

// The parts lists aim the camera at a part; on the decorations screen a tap on a placed
// stone must still pick it and zoom to it, not to the part the lists last showed.
TEST(DecorationsPlay, AStonePickedAfterThePartsListsStaysPickedAndZoomedOn) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    game::GlobalVariables::Reset();
    game::SaveMenager::Reset();
    game::Input::Reset();
    ASSERT_TRUE(game.LoadScene("Game"));
    // ToDecorations() is not used because the route matters: the front part is opened in the parts
    // lists first, which gives the camera an earlier aim to fall back to.
    ASSERT_TRUE(game.Play(std::string(testing_support::kToThePartsScreen) +
                          "tap-object /UiCanvasMainMenu/BuildMode2/FrontShoe\nseconds 1\n" +
                          testing_support::kOnToDecorations + "seconds 0.6\n" + "tap-object " +
                          std::string(kList) + "RhineStones_7\nframes 2")
                    .ok);
    const Vector2 vamp = ScreenPointOn("FrontVamp", Accepting);
    ASSERT_GE(vamp.x, 0);
    ASSERT_TRUE(game.Play(Tap(vamp) + "seconds 2").ok);
    Transform* stone = Created()->Find("RhinestoneRound_0");
    ASSERT_NE(stone, nullptr);
    game::AccessoriesMenager& m = Menager();
    m.lastSelectedAccess = nullptr;
    // The 1.5 seconds leave time for a selection that does not last, or a camera drawn back to the
    // part, to show up in the checks.
    ASSERT_TRUE(game.Play(Tap(OnScreen(*stone->gameObject())) + "seconds 1.5").ok);
    EXPECT_EQ(m.lastSelectedAccess.get(), stone->gameObject()) << "the tap picked it and it stays";
    EXPECT_NEAR(SceneCamera().fieldOfView, 7.0f, 0.1f) << "zoomed on the stone";
    EXPECT_FALSE(game.log().Contains("Exception in"));
}

TEST(DecorationsPlay, ANewUpperTakesItsStonesAndTheHeelKeepsItsOwn) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    ASSERT_TRUE(ToDecorations(game));
    // These are kept as Ref and not as plain pointers because a Ref tests false once its object is
    // destroyed, which is what the checks below read.
    const Ref<GameObject> onVamp = PlaceOn("FrontVamp", 7);
    const Ref<GameObject> onHeel = PlaceOn("HeelStiletto", 9);
    ASSERT_TRUE(onVamp && onHeel);
    const auto& shoe = *game::GlobalVariables::currentShoe;
    std::shared_ptr<game::FrontShoe> other;
    // Takes the last regular front that is not the one worn. If the catalogue held only the worn
    // one, `other` would stay empty and the test would stop at the assertion.
    for (const auto& f : game::GlobalVariables::dicFrontShoes->at("regular"))
        if (f != shoe.frontShoe) other = f;
    ASSERT_TRUE(other);
    GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera")
        ->GetComponent<game::ModelMenager>()
        ->SetFrontShoeOnModel(other, false);
    // Destruction is requested first and carried out later, so the game has to step before the
    // reference to the old vamp's stone goes empty.
    game.Step(2);
    EXPECT_FALSE(onVamp) << "the stone on the old vamp";
    EXPECT_TRUE(onHeel) << "the stone on the heel";
    EXPECT_EQ(Map().size(), 1u);
}

// Ten stones and three ribbons on the shoe, seen on the decorations screen and as the
// showcase pair; the tint reaches its colours and everything returns on the way back.
TEST(DecorationsPlay, TheShowcasePairWithGlitterGlowAndTint) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    // One wide screen (16:9) and one narrower (4:3), each with a new game, since the tap points
    // and the framing depend on the size.
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        HEADLESS_GAME(game, w, h);
        ASSERT_TRUE(ToDecorations(game));
        game::AccessoriesMenager& m = Menager();
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        const int stones[] = {7, 8, 9, 10, 11, 12, 13, 14, 7, 9};
        const char* parts[] = {"FrontVamp", "FrontToe", "BackCounter", "Pump-Out"};
        int placed = 0;
        for (int i = 0; i < 10; ++i) {
            GameObject* d = nullptr;
            // The parts take turns, and the starting point moves right with each stone to spread
            // them out: at 1920 wide, stone 0 aims at x = 576 and stone 9 at about 1267. Points
            // behind an earlier decoration are refused.
            const Vector2 p = ScreenPointOn(
                parts[i % 4],
                [](const RaycastHit& hit) {
                    return Accepting(hit) &&
                           !Physics::Raycast(SceneCamera().ScreenPointToRay(
                                                 SceneCamera().WorldToScreenPoint(hit.point)),
                                             Physics::Infinity, 1 << 10);
                },
                {w * (0.3f + 0.04f * i), h * (0.45f + 0.02f * (i % 3))}, w * 0.3f);
            if (p.x >= 0) {
                RaycastHit hit;
                Physics::Raycast(SceneCamera().ScreenPointToRay(p), hit, Physics::Infinity,
                                 kModelMask);
                m.typeOfAccessories.clear();
                m.currentAccessories = m.CreateAccessories(stones[i]);
                m.ChangeAccesoriesPosition(hit);
                d = m.currentAccessories.get();
                d->transform()->GetChild(0)->gameObject()->GetComponent<Renderer>()->SetEnabled(
                    true);
                m.currentAccessories = nullptr;
            }
            // A stone that found no place leaves `d` null and is simply not counted, so it shows
            // up as a total below 13.
            placed += d != nullptr;
        }
        // Ribbons 1 and 5 go on the vamp and 3 on the back counter, which brings the ten stones to
        // 13 decorations.
        for (int id : {1, 3, 5})
            placed += PlaceOn(id == 3 ? "BackCounter" : "FrontVamp", id) != nullptr;
        EXPECT_EQ(placed, 13);
        for (const auto& [d, mesh] : Map())
            EXPECT_NEAR(GapToSurface(*d), 0.005f, 1e-4f) << d->name() << " on " << mesh;
        game.StepSeconds(0.5f);
        WritePicture(game, "decorations_" + size + ".png");

        // Zoomed on a selected stone, with the controls.
        const Vector2 vamp = ScreenPointOn("FrontVamp", Accepting);
        // This tap has to meet a decoration already on the vamp and select it. If it placed a new
        // stone there would be fourteen, and the count of 13 on the left shoe below would fail.
        ASSERT_TRUE(game.Play(std::string("tap-object ") + kList + "RhineStones_9\nframes 2\n" +
                              Tap(vamp) + "seconds 2.5")
                        .ok);
        WritePicture(game, "decorations_zoomed_" + size + ".png");

        // To the colours and the finished design.
        auto* backdropRenderer =
            GameObject::Find("ShoeStandScene/Studio/Backdrop")->GetComponent<Renderer>();
        // The same material is read at each stage, and `start` is the colour that it must come
        // back to at the end.
        const auto backdrop = backdropRenderer->sharedMaterial();
        const Color start = backdrop->GetColor("_Color");
        ASSERT_TRUE(game.Play("tap-object /UiCanvasMainMenu/BuildMode3.5/NextButton\n"
                              "wait-for /UiCanvasMainMenu/BuildMode3 5\nseconds 0.5\n"
                              "tap-object /UiCanvasMainMenu/BuildMode3/NextButton\n"
                              "wait-for /UiCanvasMainMenu/BuildMode4 5")
                        .ok);
        // The tint takes durationOfAnimation to arrive; the extra 0.3 seconds make sure that the
        // final colour is compared and not one on the way.
        game.StepSeconds(m.durationOfAnimation + 0.3f);
        const Color showcase = backdrop->GetColor("_Color");
        const Color wanted = m.materialsForTint.at(0).mainColor;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(showcase[k], wanted[k], 1e-3f);
        EXPECT_TRUE(m.glitter && m.glitter->isPlaying());
        // A missing object, a missing renderer and a disabled one all give false. Glow and Shadow
        // are therefore each expected on in one state and off in the other, which shows that the
        // paths are right.
        auto rendererOn = [](const char* path) {
            GameObject* go = GameObject::FindIncludingInactive(path);
            auto* r = go ? go->GetComponent<Renderer>() : nullptr;
            return r && r->enabled();
        };
        EXPECT_TRUE(rendererOn("ShoeStandScene/RotationHolder/Glow"));
        EXPECT_TRUE(rendererOn("ShadowLeft") && rendererOn("ShadowRight"));
        EXPECT_FALSE(rendererOn("ShoeStandScene/RotationHolder/Shadow"));
        const auto& shoe = *game::GlobalVariables::currentShoe;
        // With an empty list the loop below would pass without having looked at anything.
        ASSERT_FALSE(shoe.refToOriginalModels.empty());
        for (const auto& o : shoe.refToOriginalModels)
            EXPECT_FALSE(o->GetComponent<Renderer>()->enabled()) << "the live " << o->name();
        EXPECT_EQ(shoe.refToLeftShoeAccess.size(), 13u);
        // The left shoe is a copy of the right one, and a negative scale on one axis turns it into
        // its mirror image.
        EXPECT_LT(GameObject::Find("ShoesLeftCopy")->transform()->localScale().z, 0) << "mirrored";
        WritePicture(game, "showcase_" + size + ".png");

        ASSERT_TRUE(game.Play("tap-object /UiCanvasMainMenu/BuildMode4/BackButton\n"
                              "wait-for /UiCanvasMainMenu/BuildMode3 5")
                        .ok);
        // The tint runs back over the same time, so the same wait is needed before comparing with
        // `start`.
        game.StepSeconds(m.durationOfAnimation + 0.3f);
        const Color back = backdrop->GetColor("_Color");
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(back[k], start[k], 1e-3f);
        EXPECT_FALSE(m.glitter->isPlaying());
        EXPECT_FALSE(rendererOn("ShoeStandScene/RotationHolder/Glow"));
        EXPECT_TRUE(rendererOn("ShoeStandScene/RotationHolder/Shadow"));
        for (const auto& o : shoe.refToOriginalModels)
            EXPECT_TRUE(o->GetComponent<Renderer>()->enabled()) << "the live " << o->name();
        EXPECT_FALSE(game.log().Contains("Exception in"));
    }
}

// From the main menu to the decorations of a new design of the kind behind `button`, at
// high heels, with a stone chosen; the studio's own colour turned pure green, so whatever
// it leaves uncovered shows.
void OnToDecorationsWithAStone(testing_support::HeadlessGame& game, const char* button) {
    game::GlobalVariables::Reset();
    game::SaveMenager::Reset();
    game::Input::Reset();
    ASSERT_TRUE(game.LoadScene("Game"));
    ASSERT_TRUE(game.Play(std::string("wait-for /UiCanvasMainMenu/MainMenu 20\n"
                                      "tap-object /UiCanvasMainMenu/MainMenu/NewDesignButton\n"
                                      "wait-for /UiCanvasMainMenu/BuildMode1 5\n"
                                      "tap-object /UiCanvasMainMenu/BuildMode1/Choices/") +
                          button +
                          "\nwait-for /UiCanvasMainMenu/BuildMode1.5 5\n"
                          "tap-object /UiCanvasMainMenu/BuildMode1.5/Choices/HighHeelsButton\n"
                          "wait-for /UiCanvasMainMenu/BuildMode2 5\nseconds 0.5\n" +
                          testing_support::kOnToDecorations + "seconds 0.6\n" + "tap-object " +
                          kList + "RhineStones_7\nframes 2")
                    .ok);
    SceneCamera().backgroundColor = {0, 1, 0, 1};
}

// A stone stuck on the part zooms the camera onto it. The tap goes well inside the part,
// clear of its outline: a slim heel's edge is easily missed.
void ZoomOnto(testing_support::HeadlessGame& game, const std::string& part) {
    Camera& camera = SceneCamera();
    const auto on = [&](Vector2 p) {
        RaycastHit hit;
        return Physics::Raycast(camera.ScreenPointToRay(p), hit, Physics::Infinity, kModelMask) &&
               hit.gameObject()->name().find(part) != std::string::npos && Accepting(hit);
    };
    const Vector2 centre(camera.pixelWidth() * 0.5f, camera.pixelHeight() * 0.5f);
    Vector2 at(-1, -1);
    for (float y = 10; y < camera.pixelHeight(); y += 12)
        for (float x = 10; x < camera.pixelWidth(); x += 12) {
            const Vector2 p(x, y);
            if ((at.x < 0 || glm::length(p - centre) < glm::length(at - centre)) && on(p) &&
                on(p + Vector2(8, 0)) && on(p - Vector2(8, 0)) && on(p + Vector2(0, 8)) &&
                on(p - Vector2(0, 8)))
                at = p;
        }
    ASSERT_GE(at.x, 0) << "no " << part << " on screen";
    ASSERT_TRUE(game.Play(Tap(at) + "seconds 1.6").ok);
    ASSERT_NEAR(SceneCamera().fieldOfView, 7.0f, 0.1f) << "zoomed on the stone on " << part;
}

int UncoveredPixels(const Texture2D& shot) {
    int uncovered = 0;
    for (const Color32& p : shot.GetPixels32()) uncovered += p.r < 3 && p.g > 252 && p.b < 3;
    return uncovered;
}

// The decorations close-up turned all the way round, for each kind: a stone on the back
// upper zooms the camera in four times, and the stand turns the shoe round a quarter at a
// time, as a drag turns it. The studio fills every picture (the camera's own colour never
// shows), the close-up stays, and the pictures are written for a look at the leather, the
// seams and the heel.
TEST(DecorationsPlay, TheCloseUpTurnedAllTheWayRound) {
    // RotateModel turns by 0.53 degrees a unit of drag (the drag's pixels over the aspect).
    constexpr float kQuarterTurn = 90.0f / (0.70710677f * 0.75f);
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    const struct {
        const char* kind;
        const char* button;
        const char* back;  // a mesh of the default back upper the stone goes on
    } kinds[] = {{"regular", "RegularButton", "BackCounter"},
                 {"boots", "BootsButton", "Shaft"},
                 {"sandals", "SandalsButton", "BackStrap"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        HEADLESS_GAME(game, 1920, 1080);
        ASSERT_NO_FATAL_FAILURE(OnToDecorationsWithAStone(game, k.button));
        ASSERT_NO_FATAL_FAILURE(ZoomOnto(game, k.back));

        Transform* turntable = GameObject::Find("ShoeStandScene/RotationHolder")->transform();
        float turned = 0;
        Vector3 facing = turntable->forward();
        for (int step = 0; step < 4; ++step) {
            // A quarter turn the way a drag turns it: a press on the leather would stick the
            // chosen stone on instead.
            ASSERT_TRUE(game.Play("send RotationHolder RotateModel " +
                                  std::to_string(kQuarterTurn) + "\nseconds 0.3")
                            .ok);
            const Vector3 now = turntable->forward();
            turned += std::abs(
                glm::degrees(std::atan2(glm::cross(facing, now).y, glm::dot(facing, now))));
            facing = now;
            const std::string name =
                std::string("closeup_") + k.kind + "_" + std::to_string(step) + ".png";
            const auto shot = game.Screenshot();
            ASSERT_TRUE(shot);
            EXPECT_EQ(UncoveredPixels(*shot), 0)
                << name << ": the studio leaves the picture's edge";
            const auto png = shot->EncodeToPNG();
            const std::string path = testing::TempDir() + name;
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()),
                       static_cast<std::streamsize>(png.size()));
            RecordProperty(name, path);
        }
        EXPECT_NEAR(turned, 360.0f, 1.0f) << "turned once round";
        EXPECT_EQ(LiveDecorations(), 1) << "the one stone";
        EXPECT_LT(SceneCamera().fieldOfView, 10.0f) << "still the close-up";
        EXPECT_FALSE(game.log().Contains("Exception in"));
    }
}

// The close-up on the front upper, the heel and the back of each kind's default shoe, as a
// stone stuck on each zooms onto it: the studio fills the picture, and the pictures are
// written for a look at the leather's grain and relief up close.
TEST(DecorationsPlay, TheCloseUpOnTheUpperTheHeelAndTheBack) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    const struct {
        const char* kind;
        const char* button;
        const char* part;  // a mesh of the default design the stone goes on
    } spots[] = {
        {"regular", "RegularButton", "FrontVamp"}, {"regular", "RegularButton", "FrontToe"},
        {"regular", "RegularButton", "Stiletto"},  {"regular", "RegularButton", "BackCounter"},
        {"boots", "BootsButton", "Toe"},           {"boots", "BootsButton", "Stiletto"},
        {"boots", "BootsButton", "Heelcap"},       {"sandals", "SandalsButton", "FrontStrap"},
        {"sandals", "SandalsButton", "Stiletto"},  {"sandals", "SandalsButton", "BackStrap"},
    };
    for (const auto& spot : spots) {
        SCOPED_TRACE(std::string(spot.kind) + " " + spot.part);
        HEADLESS_GAME(game, 1920, 1080);
        ASSERT_NO_FATAL_FAILURE(OnToDecorationsWithAStone(game, spot.button));
        ASSERT_NO_FATAL_FAILURE(ZoomOnto(game, spot.part));
        const auto shot = game.Screenshot();
        ASSERT_TRUE(shot);
        EXPECT_EQ(UncoveredPixels(*shot), 0) << "the studio leaves the picture's edge";
        EXPECT_EQ(LiveDecorations(), 1) << "the one stone";
        const std::string name = std::string("closeup_") + spot.kind + "_" + spot.part + ".png";
        WritePicture(game, name);
    }
}

}  // namespace
