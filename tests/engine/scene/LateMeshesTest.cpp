#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Gltf.h"
#include "engine/scene/LateMeshes.h"
#include "engine/scene/ModelLoader.h"
#include "engine/scene/ModelWriter.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// A model "Model/Part" whose part mesh is `mesh`.
GameObject* MakeModel(std::shared_ptr<Mesh> mesh) {
    GameObject* root = GameObject::Create("Model");
    GameObject* part = GameObject::Create("Part", root->transform());
    part->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    part->AddComponent<MeshRenderer>()->SetSharedMaterials({std::make_shared<Material>("Leather")});
    return root;
}

std::shared_ptr<Mesh> Quad() {
    auto mesh = std::make_shared<Mesh>("Vamp");
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

// What the page's model split leaves in the model: one empty triangle.
std::shared_ptr<Mesh> StandIn() {
    auto mesh = std::make_shared<Mesh>("Vamp");
    mesh->SetVertices({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->SetTriangles({0, 1, 2});
    return mesh;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The model with the stand-in, its mesh's extras `late` (JSON).
std::string ModelNaming(const std::string& late) {
    Scene scene;
    const std::vector<std::uint8_t> saved = SaveModelToMemory(*MakeModel(StandIn()));
    tinygltf::TinyGLTF context;
    tinygltf::Model model;
    std::string error, warning;
    EXPECT_TRUE(context.LoadBinaryFromMemory(&model, &error, &warning, saved.data(),
                                             static_cast<unsigned int>(saved.size())))
        << error;
    const nlohmann::json j = nlohmann::json::parse(late);
    tinygltf::Value::Object place;
    if (j.contains("file"))
        place["file"] = j["file"].is_string() ? tinygltf::Value(j["file"].get<std::string>())
                                              : tinygltf::Value(j["file"].get<int>());
    if (j.contains("mesh")) place["mesh"] = tinygltf::Value(j["mesh"].get<int>());
    tinygltf::Value::Object extras;
    extras["late"] = tinygltf::Value(std::move(place));
    model.meshes.at(0).extras = tinygltf::Value(std::move(extras));
    std::ostringstream out;
    EXPECT_TRUE(context.WriteGltfSceneToStream(&model, out, false, true));
    return out.str();
}

struct Folder {
    testing_support::TempFolder temp;
    std::string sideBytes;
    Folder() {
        Resources::SetAssetsPath(temp.path().string());
        Scene scene;
        const std::vector<std::uint8_t> side = SaveModelToMemory(*MakeModel(Quad()));
        sideBytes.assign(side.begin(), side.end());
    }
    ~Folder() { Resources::SetAssetsPath(""); }
    std::filesystem::path model() const { return temp.path() / "models" / "shoe.glb"; }
    void PutSide() const { WriteFile(temp.path() / "models" / "shoe.Late.glb", sideBytes); }
    void PutModel(const std::string& late) const {
        std::filesystem::create_directories(model().parent_path());
        WriteFile(model(), ModelNaming(late));
    }
};

const Mesh& PartMesh(GameObject* root) {
    return *root->transform()->Find("Part")->gameObject()->GetComponent<MeshFilter>()->sharedMesh();
}

TEST(LateMeshes, AMeshWhoseFileComesLaterTakesItsGeometryWhenItLands) {
    Folder folder;
    folder.PutModel(R"({"file": "shoe.Late.glb", "mesh": 0})");
    Scene scene;
    GameObject* root = LoadModel(folder.model().string());
    const Mesh& mesh = PartMesh(root);
    EXPECT_EQ(mesh.vertexCount(), 3) << "the stand-in until the file is there";
    EXPECT_EQ(LateMeshes::AwaitedUnder(*root->transform()),
              std::vector<std::string>{"models/shoe.Late.glb"});
    const auto before = mesh.version();

    LateMeshes::FillArrived();
    EXPECT_EQ(mesh.vertexCount(), 3) << "nothing landed yet";

    folder.PutSide();
    LateMeshes::FillArrived();
    EXPECT_NE(mesh.version(), before) << "the renderer and the colliders must see the change";
    EXPECT_EQ(mesh.vertexCount(), 4);
    EXPECT_EQ(mesh.triangleCount(), 2);
    EXPECT_EQ(mesh.vertices(), Quad()->vertices());
    EXPECT_TRUE(LateMeshes::AwaitedUnder(*root->transform()).empty());
}

TEST(LateMeshes, AFileAlreadyThereFillsTheMeshAtTheLoad) {
    Folder folder;
    folder.PutModel(R"({"file": "shoe.Late.glb", "mesh": 0})");
    folder.PutSide();
    Scene scene;
    GameObject* root = LoadModel(folder.model().string());
    EXPECT_EQ(PartMesh(root).vertexCount(), 4);
    EXPECT_EQ(PartMesh(root).vertices(), Quad()->vertices());
    EXPECT_TRUE(LateMeshes::AwaitedUnder(*root->transform()).empty());
}

TEST(LateMeshes, APlaceThatIsNoNameBesideTheModelIsRefusedAndTheStandInStays) {
    const char* places[] = {
        R"({"file": "../shoe.Late.glb", "mesh": 0})",  // would leave the model's folder
        R"({"file": "parts/shoe.Late.glb", "mesh": 0})",
        R"({"file": "shoe.Late.glb"})",  // no mesh
        R"({"file": 3, "mesh": 0})",
        R"({"file": "shoe.Late.glb", "mesh": -1})",
    };
    for (const char* place : places) {
        SCOPED_TRACE(place);
        Folder folder;
        folder.PutModel(place);
        folder.PutSide();
        Scene scene;
        LogCapture log;
        GameObject* root = LoadModel(folder.model().string());
        EXPECT_EQ(PartMesh(root).vertexCount(), 3);
        EXPECT_TRUE(LateMeshes::AwaitedUnder(*root->transform()).empty());
        bool refused = false;
        for (const LogLine& line : log.lines())
            refused |= line.level == LogLevel::Error &&
                       line.text.find("late is not {file, mesh}") != std::string::npos;
        EXPECT_TRUE(refused);
    }
}

TEST(LateMeshes, AFileWithoutTheMeshNamedLogsAndKeepsTheStandIn) {
    Folder folder;
    folder.PutModel(R"({"file": "shoe.Late.glb", "mesh": 5})");
    Scene scene;
    GameObject* root = LoadModel(folder.model().string());
    LogCapture log;
    folder.PutSide();
    LateMeshes::FillArrived();
    EXPECT_EQ(PartMesh(root).vertexCount(), 3);
    EXPECT_TRUE(LateMeshes::AwaitedUnder(*root->transform()).empty()) << "not asked for again";
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().front().level, LogLevel::Error);
}

}  // namespace
