// A model file as outside tools read it: materials as glTF metallic-roughness in linear
// colour, no tangents the uvs already give (the loader makes them again), and a file
// from elsewhere whose only colour is its linear factor.
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ModelLoader.h"
#include "engine/scene/ModelWriter.h"

namespace {

using namespace engine;

nlohmann::json JsonOf(const std::vector<std::uint8_t>& glb) {
    const std::uint32_t length = glb[12] | glb[13] << 8 | glb[14] << 16 | glb[15] << 24;
    return nlohmann::json::parse(glb.begin() + 20, glb.begin() + 20 + length);
}

// A factor as glTF reads it: absent is its default, 1 (tinygltf leaves defaults out).
double Factor(const nlohmann::json& pbr, const char* key) {
    return pbr.contains(key) ? pbr[key].get<double>() : 1.0;
}

// A bent quad whose uvs run along x and y.
std::shared_ptr<Mesh> Quad(const std::string& name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0.2f}, {1, 1, 0.4f}, {0, 1, 0}});
    mesh->SetUVs({{0, 0}, {0.7f, 0}, {0.7f, 0.9f}, {0, 0.9f}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateNormals();
    mesh->RecalculateTangents();
    return mesh;
}

GameObject* Part(GameObject* root, const char* name, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> material) {
    GameObject* go = GameObject::Create(name, root->transform());
    go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<MeshRenderer>()->SetSharedMaterials({std::move(material)});
    return go;
}

TEST(ModelFileOutside, MaterialsAreMetallicRoughnessInLinearColour) {
    Scene scene;
    GameObject* root = GameObject::Create("Shoe");
    auto leather = std::make_shared<Material>("Leather");
    leather->SetColor("_Color", {0.5f, 0.25f, 1, 1});
    leather->SetFloat("_Shininess", 0.8f);
    auto gold = std::make_shared<Material>("Gold");
    gold->SetFloat("_Metallic", 1);
    Part(root, "Vamp", Quad("Vamp"), leather);
    Part(root, "Buckle", Quad("Buckle"), gold);

    const auto bytes = SaveModelToMemory(*root);
    const nlohmann::json materials = JsonOf(bytes)["materials"];
    ASSERT_EQ(materials.size(), 2u);
    const auto& l = materials[0]["pbrMetallicRoughness"];
    EXPECT_NEAR(l["baseColorFactor"][0].get<double>(), 0.214, 1e-3) << "sRGB 0.5, linear";
    EXPECT_NEAR(l["baseColorFactor"][1].get<double>(), 0.0508, 1e-3);
    EXPECT_NEAR(l["baseColorFactor"][2].get<double>(), 1.0, 1e-6);
    EXPECT_NEAR(Factor(l, "metallicFactor"), 0.0, 1e-6) << "written, not glTF's 1";
    EXPECT_NEAR(Factor(l, "roughnessFactor"), 0.2, 1e-6) << "1 - gloss";
    const auto& g = materials[1]["pbrMetallicRoughness"];
    EXPECT_NEAR(Factor(g, "metallicFactor"), 1.0, 1e-6);
    EXPECT_NEAR(Factor(g, "roughnessFactor"), 0.5, 1e-6) << "no gloss: semi-gloss";

    // The game's own colour comes back exactly, from the extras.
    Object::DestroyImmediate(root);
    GameObject* loaded = LoadModelFromMemory(bytes.data(), bytes.size(), "shoe.glb");
    const auto& back = loaded->transform()
                           ->Find("Vamp")
                           ->gameObject()
                           ->GetComponent<MeshRenderer>()
                           ->sharedMaterials()[0];
    EXPECT_EQ(back->GetColor("_Color"), (Color{0.5f, 0.25f, 1, 1}));
}

TEST(ModelFileOutside, TangentsTheUvsGiveAreLeftOutAndMadeAgainOnLoad) {
    Scene scene;
    GameObject* root = GameObject::Create("Shoe");
    auto material = std::make_shared<Material>("Leather");
    const auto plain = Quad("Plain");
    auto own = Quad("Own");  // tangents of its own, not the uvs'
    std::vector<Vector4> t = own->tangents();
    for (Vector4& v : t) v = {0, 0, 1, -1};
    own->SetTangents(t);
    Part(root, "Plain", plain, material);
    Part(root, "Own", own, material);

    const auto bytes = SaveModelToMemory(*root);
    const nlohmann::json json = JsonOf(bytes);
    std::map<std::string, bool> written;
    for (const auto& m : json["meshes"])
        written[m["name"]] = m["primitives"][0]["attributes"].contains("TANGENT");
    EXPECT_FALSE(written["Plain"]);
    EXPECT_TRUE(written["Own"]);

    Object::DestroyImmediate(root);
    GameObject* loaded = LoadModelFromMemory(bytes.data(), bytes.size(), "shoe.glb");
    const auto meshOf = [&](const char* name) {
        return loaded->transform()
            ->Find(name)
            ->gameObject()
            ->GetComponent<MeshFilter>()
            ->sharedMesh();
    };
    const auto& made = meshOf("Plain")->tangents();
    ASSERT_EQ(made.size(), plain->tangents().size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_NEAR(glm::distance(made[i], plain->tangents()[i]), 0.0f, 1e-4f) << i;
    }
    EXPECT_EQ(meshOf("Own")->tangents(), t);
}

TEST(ModelFileOutside, AFileWithOnlyALinearFactorGivesTheGameItsSrgbColour) {
    Scene scene;
    GameObject* root = GameObject::Create("Shoe");
    auto material = std::make_shared<Material>("Leather");
    material->SetColor("_Color", {0.5f, 0.25f, 1, 1});
    Part(root, "Vamp", Quad("Vamp"), material);
    const auto bytes = SaveModelToMemory(*root);
    Object::DestroyImmediate(root);

    // The same file as another tool writes it: no extras on the material.
    nlohmann::json json = JsonOf(bytes);
    json["materials"][0].erase("extras");
    std::string text = json.dump();
    text.resize((text.size() + 3) & ~std::size_t(3), ' ');
    const std::uint32_t oldLength = bytes[12] | bytes[13] << 8 | bytes[14] << 16 | bytes[15] << 24;
    const std::string head(bytes.begin(), bytes.begin() + 20);
    const std::string bin(bytes.begin() + 20 + oldLength, bytes.end());
    const std::string whole = head + text + bin;
    std::vector<std::uint8_t> glb(whole.begin(), whole.end());
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) glb[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(8, static_cast<std::uint32_t>(glb.size()));
    put(12, static_cast<std::uint32_t>(text.size()));

    GameObject* loaded = LoadModelFromMemory(glb.data(), glb.size(), "other.glb");
    ASSERT_NE(loaded, nullptr);
    const Color c = loaded->transform()
                        ->Find("Vamp")
                        ->gameObject()
                        ->GetComponent<MeshRenderer>()
                        ->sharedMaterials()[0]
                        ->GetColor("_Color");
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.g, 0.25f, 1e-4f);
    EXPECT_NEAR(c.b, 1.0f, 1e-4f);
}

}  // namespace
