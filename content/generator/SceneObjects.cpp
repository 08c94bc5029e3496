#include "content/generator/SceneObjects.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ModelWriter.h"

namespace content {

namespace {

using engine::Color;

// Far enough apart that each slot reads as its own area on a studio shot.
const std::map<std::string, Color, std::less<>> kSlotColors{
    {"ShoeOutsideMaterial", {0.72f, 0.16f, 0.24f, 1}},     // wine leather
    {"ShoeInsideMaterial", {0.93f, 0.84f, 0.72f, 1}},      // pale lining
    {"ShoeInSoleMaterial", {0.62f, 0.42f, 0.26f, 1}},      // tan insole
    {"ShoeSoleMaterial", {0.16f, 0.13f, 0.12f, 1}},        // dark sole
    {"ShoeHeelMaterial", {0.08f, 0.08f, 0.09f, 1}},        // black heel
    {"ShoeOutlineMaterial", {0.55f, 0.52f, 0.50f, 1}},     // grey sole edge
    {"ShoeMetalPartsMaterial", {0.86f, 0.70f, 0.32f, 1}},  // gold
    {"ShoeAccessoryMaterial", {0.96f, 0.94f, 0.90f, 1}},   // ivory trim
};

constexpr const char* kMetalSlot = "ShoeMetalPartsMaterial";

class Builder {
public:
    engine::GameObject* Create(const ModelNode& n, engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::Create(n.name, parent);
        engine::Transform* t = go->transform();
        t->SetLocalPosition(n.position);
        t->SetLocalRotation(n.rotation);
        t->SetLocalScale(n.scale);
        go->SetLayer(n.layer);
        // A node without triangles gets neither filter nor renderer from this step.
        if (n.mesh && n.mesh->triangleCount() > 0) {
            go->AddComponent<engine::MeshFilter>()->SetSharedMesh(n.mesh);
            std::vector<std::shared_ptr<engine::Material>> materials;
            for (const std::string& m : n.materials) materials.push_back(Material(m));
            go->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(std::move(materials));
        }
        // Runs after the renderer is made, so a listed "MeshRenderer" with enabled = false
        // switches off that renderer instead of adding a second one.
        for (const NodeComponent& c : n.components) AddComponent(*go, c);
        for (const auto& child : n.children) Create(*child, t);
        // Last, so the children are made (and woken) under an active parent.
        go->SetActive(n.active);
        return go;
    }

private:
    std::shared_ptr<engine::Material> Material(const std::string& name) {
        auto& m = materials_[name];
        if (!m) {
            m = std::make_shared<engine::Material>(name);
            m->SetColor("_Color", DefaultSlotColor(name));
            // How outside viewers read the model undressed (the game's slot looks set
            // their own): the gold metal, the rest semi-gloss leather.
            m->SetFloat("_Metallic", name == kMetalSlot ? 1.0f : 0.0f);
            if (name == "ShadowMaterial") {
                m->SetColor("_Color", Color{1, 1, 1, 1});
                m->SetTextureScale("_MainTex", {1, 1});  // the game sets the picture
                m->SetTransparent(true);
            }
        }
        return m;
    }

    static void AddComponent(engine::GameObject& go, const NodeComponent& c) {
        // Looked up first, so an unknown type throws before the component is added.
        const engine::TypeInfo* type = engine::Registry::Find(c.type);
        if (!type) throw std::runtime_error(go.name() + ": unknown component " + c.type);
        engine::Component* comp = go.GetComponent(c.type);
        if (!comp) comp = go.AddComponent(c.type);
        for (const auto& [field, value] : c.fields) {
            const engine::FieldInfo* f = type->FindField(field);
            // Values arrive as text; an unknown field or a value the field refuses stops the
            // build, with object, type and field in the message.
            if (!f || !f->SetFromString(*comp, value))
                throw std::runtime_error(go.name() + ": " + c.type + "." + field +
                                         " cannot take '" + value + "'");
        }
    }

    std::map<std::string, std::shared_ptr<engine::Material>> materials_;
};

}  // namespace

Color DefaultSlotColor(const std::string& materialName) {
    const auto it = kSlotColors.find(materialName);
    return it == kSlotColors.end() ? Color{0.6f, 0.6f, 0.6f, 1} : it->second;
}

engine::GameObject* CreateSceneObjects(const ModelNode& root, engine::Transform* parent) {
    Builder b;
    return b.Create(root, parent);
}

std::map<std::string, std::map<std::string, std::string>> VariantOf(const engine::GameObject& go) {
    // Shoes / height / group / position / object: the path says which variant it is.
    std::vector<std::string> path;
    for (const engine::Transform* t = go.transform(); t; t = t->parent())
        path.insert(path.begin(), t->gameObject()->name());
    const auto shoes = std::find(path.begin(), path.end(), "Shoes");
    if (shoes == path.end() || path.end() - shoes != 5) return {};
    const std::string& height = shoes[1];
    std::string group = shoes[2];
    const std::string suffix = height + "Group";
    if (group.size() <= suffix.size() ||
        group.compare(group.size() - suffix.size(), suffix.size(), suffix))
        return {};
    group.resize(group.size() - suffix.size());
    return {{"variant", {{"height", height}, {"group", group}, {"position", shoes[3]}}}};
}

void WriteModelFile(const ModelNode& root, const std::string& path) {
    engine::Scene scratch("Generator");
    engine::SaveModel(*CreateSceneObjects(root), path, VariantOf);
}

}  // namespace content
