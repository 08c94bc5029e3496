// The written model says which variant each part object is (content/README.md), so an
// outside tool can pick the objects of a design without the game.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/generator/SceneObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/scene/ModelWriter.h"

namespace {

nlohmann::json JsonOf(const std::vector<std::uint8_t>& glb) {
    const std::uint32_t length = glb[12] | glb[13] << 8 | glb[14] << 16 | glb[15] << 24;
    return nlohmann::json::parse(glb.begin() + 20, glb.begin() + 20 + length);
}

std::shared_ptr<engine::Mesh> Triangle() {
    auto mesh = std::make_shared<engine::Mesh>("Triangle");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    return mesh;
}

TEST(ModelVariants, PartObjectsCarryTheirHeightGroupAndPositionAndNothingElseDoes) {
    engine::Scene scene;
    content::ModelNode root;
    root.name = "ShoeStandScene";
    content::ModelNode& shoes = root.Child("RotationHolder").Child("Shoes");
    const struct {
        const char* path;
        const char* height;
        const char* group;
        const char* position;
    } parts[] = {
        {"HighHeels/RegularHighHeelsGroup/Front/PumpPointedHighHeelsFrontVamp", "HighHeels",
         "Regular", "Front"},
        {"KittenHeels/SolesKittenHeelsGroup/Back/HeelConeKittenHeelsCone", "KittenHeels", "Soles",
         "Back"},
    };
    for (const auto& p : parts) {
        content::ModelNode* n = &shoes;
        std::string path = p.path;
        for (std::size_t at = 0; at != std::string::npos;) {
            const std::size_t slash = path.find('/', at);
            n = &n->Child(path.substr(at, slash == std::string::npos ? slash : slash - at));
            at = slash == std::string::npos ? slash : slash + 1;
        }
        n->mesh = Triangle();
        n->materials = {"ShoeOutsideMaterial"};
    }
    content::ModelNode& shadow = root.Child("RotationHolder").Child("Shadow");
    shadow.mesh = Triangle();
    shadow.materials = {"ShadowMaterial"};

    const nlohmann::json json =
        JsonOf(engine::SaveModelToMemory(*content::CreateSceneObjects(root), content::VariantOf));
    std::map<std::string, nlohmann::json> variants;
    for (const auto& n : json["nodes"])
        if (n.contains("extras") && n["extras"].contains("variant"))
            variants[n["name"]] = n["extras"]["variant"];
    ASSERT_EQ(variants.size(), 2u) << "the part objects only: not the shadow, not the groups";
    for (const auto& p : parts) {
        const std::string name = std::string(p.path).substr(std::string(p.path).rfind('/') + 1);
        SCOPED_TRACE(name);
        ASSERT_TRUE(variants.count(name));
        EXPECT_EQ(variants[name]["height"], p.height);
        EXPECT_EQ(variants[name]["group"], p.group);
        EXPECT_EQ(variants[name]["position"], p.position);
    }
}

}  // namespace
