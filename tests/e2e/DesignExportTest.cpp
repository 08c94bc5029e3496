// The exported 3D file as outside tools read it: each of the six samples and a design with
// ribbons and rhinestones is exported, and the game draws the exported pair once from the
// stand camera before a plain key colour. tests/gltf/run then holds every file to the
// Khronos validator (no error, no warning) and draws it with three.js in headless
// Chromium from the same camera under the same lights: the silhouettes must overlap by
// 90 % and each material's pixels keep their mean colour; the same check run on the file
// with a metallic default, gamma colours or a part left out must fail.
// Skipped, saying why, where node, Chromium or the npm packages are missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameStart.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/SaveItem.h"
#include "game/lists/ScrollItem.h"
#include "game/model/DesignExport.h"
#include "game/model/Shoe.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuManager.h"
#include "support/DesignMaker.h"
#include "support/HeadlessGame.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr int kWidth = 960, kHeight = 720;
const Color kKey{0, 1, 0, 1};     // no shoe is this green
constexpr float kStandYaw = 125;  // both shoes of the pair in view, toes to the left

bool ModelBuilt() { return fs::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb"); }

void Show(const char* screen) {
    auto* canvas = GameObject::Find("UiCanvasMainMenu");
    auto* menu = GameObject::FindIncludingInactive(std::string("UiCanvasMainMenu/") + screen);
    canvas->GetComponent<game::MenuManager>()->ShowMenu(menu->GetComponent<game::Menu>());
}

bool Under(const Transform* t, const Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

std::string Numbers(const float* f, int n) {
    std::ostringstream out;
    out << "[";
    for (int i = 0; i < n; ++i) out << (i ? ", " : "") << f[i];
    return out.str() + "]";
}

std::string MirroredMatrix(const Matrix4& m) {
    const Matrix4 s = glm::scale(Matrix4(1), Vector3(1, 1, -1));
    const Matrix4 g = s * m * s;
    return Numbers(&g[0][0], 16);
}

// Only the pair the export holds is drawn: the stand's other pieces off.
void ShowOnlyThePair() {
    GameObject* stand = GameObject::Find("ShoeStandScene");
    const Transform* left =
        GameObject::FindIncludingInactive("ShoeStandScene/RotationHolder/ShoesLeftCopy")
            ->transform();
    const Transform* right =
        GameObject::FindIncludingInactive("ShoeStandScene/RotationHolder/ShoesRightCopy")
            ->transform();
    for (Renderer* r : stand->GetComponentsInChildren<Renderer>(true)) {
        const Transform* t = r->gameObject()->transform();
        const bool pair =
            (Under(t, left) || Under(t, right)) && r->gameObject()->name().rfind("Shadow", 0) != 0;
        if (!pair) r->SetEnabled(false);
    }
}

// The case's files: the exported .glb, the game's picture and what three.js needs to
// draw from the same camera under the same lights.
void WriteCase(testing_support::HeadlessGame& game, const fs::path& folder,
               const std::string& name) {
    game::Shoe& shoe = *game::GlobalVariables::currentShoe;
    shoe.DeleteRefToRightLeft();
    game.Step(2);
    shoe.CopyRefsToLeftRight();
    shoe.ShowReferentOfOriginalModels(false);
    ShowOnlyThePair();

    GameObject* holder = GameObject::Find("ShoeStandScene/RotationHolder");
    holder->transform()->SetLocalEulerAngles({0, kStandYaw, 0});
    GameObject* cameraObject = GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera");
    if (auto* idle = cameraObject->GetComponent<Animation>()) idle->Stop();
    Camera* camera = cameraObject->GetComponent<Camera>();
    camera->backgroundColor = kKey;
    GameObject::Find("UiCanvasMainMenu")->GetComponent<Canvas>()->SetEnabled(false);
    const auto picture = game.Screenshot();
    GameObject::Find("UiCanvasMainMenu")->GetComponent<Canvas>()->SetEnabled(true);
    const auto png = picture->EncodeToPNG();
    std::ofstream(folder / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    const std::vector<std::uint8_t> glb = game::DesignExport::Capture(shoe).Encode();
    std::ofstream(folder / (name + ".glb"), std::ios::binary)
        .write(reinterpret_cast<const char*>(glb.data()), static_cast<std::streamsize>(glb.size()));

    // Everything in the export's frame (the turntable's), in glTF's axes.
    const Matrix4 toFrame = holder->transform()->worldToLocalMatrix();
    std::ostringstream json;
    json << "{\n  \"width\": " << kWidth << ", \"height\": " << kHeight << ",\n";
    json << "  \"key\": " << Numbers(&kKey[0], 3) << ",\n";
    json << "  \"camera\": {\"matrix\": "
         << MirroredMatrix(toFrame * cameraObject->transform()->localToWorldMatrix())
         << ", \"fovY\": " << camera->fieldOfView << ", \"near\": " << camera->nearClipPlane
         << ", \"far\": " << camera->farClipPlane << "},\n";
    const Color ambient = RenderSettings::ambientLight();
    json << "  \"ambient\": " << Numbers(&ambient[0], 3) << ",\n  \"lights\": [";
    bool first = true;
    for (const Light* l : Light::registered()) {
        if (!l->enabled() || !l->gameObject()->activeInHierarchy()) continue;
        Vector3 d = Vector3(toFrame * Vector4(l->direction(), 0));
        d.z = -d.z;
        const Color c = l->color * l->intensity;
        json << (first ? "" : ",") << "\n    {\"direction\": " << Numbers(&d[0], 3)
             << ", \"color\": " << Numbers(&c[0], 3) << "}";
        first = false;
    }
    json << "\n  ],\n  \"parts\": [";
    first = true;
    for (const auto& o : shoe.refToOriginalModels) {
        if (!o) continue;
        json << (first ? "" : ", ") << "\"" << o->name() << "\"";
        first = false;
    }
    for (const auto& [placed, mesh] : shoe.accessories) {
        if (!placed) continue;
        json << (first ? "" : ", ") << "\"" << placed->name() << "\"";
        first = false;
    }
    json << "]\n}\n";
    std::ofstream(folder / (name + ".json")) << json.str();
    shoe.ShowReferentOfOriginalModels(true);
}

// Runs the outside check on the folder; its output, and whether it passed or was skipped.
int RunCheck(const fs::path& folder, std::string& output) {
    const std::string command = std::string(HEELCRAFT_SOURCE_DIR) + "/tests/gltf/run compare '" +
                                folder.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DesignExport, OutsideViewersShowEveryExportedDesignAsTheGameDoes) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, kWidth, kHeight);
    ASSERT_TRUE(app::StartGame());
    ASSERT_TRUE(game.Play("wait-for /UiCanvasMainMenu/MainMenu 20").ok);
    Show("BuildMode2");
    game.StepSeconds(1);

    const fs::path folder = fs::path(testing::TempDir()) / "design-export";
    fs::remove_all(folder);
    fs::create_directories(folder);
    int samples = 0;
    const auto saves = *game::GlobalVariables::listSaveItem;  // a copy: loading edits none
    for (const auto& item : saves) {
        if (!item || item->indexName >= 0) continue;
        ASSERT_TRUE(game::ScrollItem::PutOnStand(*item)) << "sample " << item->indexName;
        game.StepSeconds(1);
        WriteCase(game, folder, "sample" + std::to_string(-item->indexName));
        ++samples;
    }
    EXPECT_EQ(samples, 6);

    testing_support::DesignRecipe recipe;
    recipe.kind = "sandals";
    recipe.height = "MediumHeels";
    recipe.slots = {{"Outside", 3, 12, true}, {"Inside", 5, 2, false}, {"Sole", 15, 4, false}};
    recipe.decorations = {{9, 0.56f, 0.36f}, {7, 0.47f, 0.45f}, {1, 0.37f, 0.62f}, {2, 0.5f, 0.5f}};
    ASSERT_GE(testing_support::MakeDesign(recipe), 3);
    game.StepSeconds(1);
    WriteCase(game, folder, "decorated");

    std::string output;
    const int status = RunCheck(folder, output);
    std::printf("%s", output.c_str());
    if (status == 77) GTEST_SKIP() << output;
    EXPECT_EQ(status, 0) << output;
}

}  // namespace
