// ModelExport: only the objects asked for, each group a top node at its placement (the
// mirrored one too), one mesh per object however many groups show it, materials as the
// look says, pictures embedded, texture coordinates tiled as the look tiles them.
#include "engine/scene/ModelExport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace {

using namespace engine;

nlohmann::json JsonOf(const std::vector<std::uint8_t>& glb) {
    const std::uint32_t length = glb[12] | glb[13] << 8 | glb[14] << 16 | glb[15] << 24;
    return nlohmann::json::parse(glb.begin() + 20, glb.begin() + 20 + length);
}

GameObject* Part(const char* name, Transform* parent, std::shared_ptr<Material> material) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateNormals();
    mesh->RecalculateTangents();
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterials({std::move(material)});
    return go;
}

struct Stand {
    Scene scene;
    GameObject* holder = GameObject::Create("Holder");
    std::shared_ptr<Material> leather = std::make_shared<Material>("Leather");
    std::shared_ptr<Material> gold = std::make_shared<Material>("Gold");
    GameObject* vamp = Part("Vamp", holder->transform(), leather);
    GameObject* buckle = Part("Buckle", holder->transform(), gold);
    GameObject* unused = Part("OtherVamp", holder->transform(), leather);

    Stand() {
        holder->transform()->SetLocalEulerAngles({0, 40, 0});  // the player's turn
        buckle->transform()->SetLocalPosition({0, 0.5f, 0});
    }

    static ExportLook LookOf(const Material& m) {
        ExportLook look;
        look.name = m.name();
        if (m.name() == "Gold") {
            look.metallic = 1;
            look.roughness = 0.3f;
            look.baseColor = {0.8f, 0.6f, 0.2f, 1};
        } else {
            auto picture = std::make_shared<Texture2D>(8, 8, TextureFormat::RGB24, false);
            look.baseColorTexture = picture;
            look.normalTexture = std::make_shared<Texture2D>(8, 8, TextureFormat::RGB24, false);
            look.tiling = {2, 3};
        }
        return look;
    }

    std::vector<std::uint8_t> Export() const {
        ExportSettings settings;
        settings.lookOf = &LookOf;
        settings.extras = {{"kind", "regular"}};
        const Matrix4 right = glm::translate(Matrix4(1), Vector3(0, 0, -0.7f));
        const Matrix4 left =
            glm::scale(glm::translate(Matrix4(1), Vector3(0, 0, 0.7f)), Vector3(1, 1, -1));
        const std::vector<const GameObject*> objects{vamp, buckle};
        return ModelExport::Capture({{"RightShoe", right, holder->transform(), objects},
                                     {"LeftShoe", left, holder->transform(), objects}},
                                    settings)
            .Encode();
    }
};

TEST(ModelExport, OnlyTheObjectsAskedForOnceEachUnderEveryGroup) {
    Stand stand;
    const nlohmann::json json = JsonOf(stand.Export());
    ASSERT_EQ(json["scenes"][0]["nodes"].size(), 2u);
    std::map<std::string, nlohmann::json> top;
    for (int n : json["scenes"][0]["nodes"]) top[json["nodes"][n]["name"]] = json["nodes"][n];
    ASSERT_TRUE(top.count("RightShoe") && top.count("LeftShoe"));
    EXPECT_EQ(json["meshes"].size(), 2u)
        << "the pair shares its meshes; OtherVamp is not asked for";
    for (const char* group : {"RightShoe", "LeftShoe"}) {
        std::vector<std::string> children;
        for (int c : top[group]["children"]) children.push_back(json["nodes"][c]["name"]);
        EXPECT_EQ(children, (std::vector<std::string>{"Vamp", "Buckle"})) << group;
    }
    // The left shoe is the mirror: its matrix turns handedness; the right one does not.
    const auto determinant = [](const nlohmann::json& node) {
        Matrix4 m(1);
        for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = node["matrix"][i].get<float>();
        return glm::determinant(m);
    };
    EXPECT_LT(determinant(top["LeftShoe"]), 0);
    EXPECT_GT(determinant(top["RightShoe"]), 0);
    // Placed in the holder's frame: its turn is not in the file.
    for (const auto& n : json["nodes"])
        if (n["name"] == "Buckle") {
            ASSERT_TRUE(n.contains("matrix"));
            EXPECT_NEAR(n["matrix"][13].get<double>(), 0.5, 1e-6);
            EXPECT_NEAR(n["matrix"][0].get<double>(), 1.0, 1e-6);
        }
    EXPECT_EQ(json["asset"]["generator"], "Heelcraft");
    EXPECT_EQ(json["asset"]["extras"]["kind"], "regular");
}

TEST(ModelExport, MaterialsAreTheLooksWithTheirPicturesInside) {
    Stand stand;
    const std::vector<std::uint8_t> glb = stand.Export();
    const nlohmann::json json = JsonOf(glb);
    std::map<std::string, nlohmann::json> materials;
    for (const auto& m : json["materials"]) materials[m["name"]] = m;
    ASSERT_EQ(materials.size(), 2u);
    const auto& gold = materials["Gold"]["pbrMetallicRoughness"];
    EXPECT_FALSE(gold.contains("metallicFactor")) << "1 is glTF's default";
    EXPECT_NEAR(gold["roughnessFactor"].get<double>(), 0.3, 1e-6);
    EXPECT_NEAR(gold["baseColorFactor"][0].get<double>(), 0.8, 1e-6);
    const auto& leather = materials["Leather"];
    EXPECT_NEAR(leather["pbrMetallicRoughness"]["metallicFactor"].get<double>(), 0.0, 1e-9);
    ASSERT_TRUE(leather["pbrMetallicRoughness"].contains("baseColorTexture"));
    ASSERT_TRUE(leather.contains("normalTexture"));
    for (const auto& image : json["images"]) {
        EXPECT_EQ(image["mimeType"], "image/png");
        EXPECT_TRUE(image.contains("bufferView")) << "inside the file, no uri";
        EXPECT_FALSE(image.contains("uri"));
    }
    // Only the textured material's primitives have texture coordinates and tangents; the
    // coordinates carry its tiling (v runs down in glTF: 1 - 3v).
    for (const auto& mesh : json["meshes"]) {
        const auto& attributes = mesh["primitives"][0]["attributes"];
        const bool textured = mesh["name"] == "Vamp";
        EXPECT_EQ(attributes.contains("TEXCOORD_0"), textured) << mesh["name"];
        EXPECT_EQ(attributes.contains("TANGENT"), textured) << mesh["name"];
        if (!textured) continue;
        const auto& uv = json["accessors"][attributes["TEXCOORD_0"].get<int>()];
        ASSERT_EQ(uv["count"], 4);
        const auto& view = json["bufferViews"][uv["bufferView"].get<int>()];
        const std::uint32_t jsonLength = glb[12] | glb[13] << 8 | glb[14] << 16 | glb[15] << 24;
        const std::size_t at = 20 + jsonLength + 8 + view.value("byteOffset", 0u);
        float v[8];
        std::memcpy(v, glb.data() + at, sizeof v);
        // Vertex 2 had (1, 1).
        EXPECT_FLOAT_EQ(v[4], 2.0f);
        EXPECT_FLOAT_EQ(v[5], 1.0f - 3.0f);
    }
}

TEST(ModelExport, ALookIsNeeded) {
    Stand stand;
    EXPECT_THROW(ModelExport::Capture({{"RightShoe", Matrix4(1), nullptr, {stand.vamp}}}, {}),
                 std::invalid_argument);
}

}  // namespace
