#include "content/decorations/DecorationTemplates.h"

#include <set>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "content/decorations/Gems.h"
#include "content/decorations/Ribbons.h"
#include "content/generator/ModelNode.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/core/XmlReader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace content::decor {

namespace {

// A colour channel 0..255; `fallback` when the attribute is absent.
float Channel(const pugi::xml_node& c, const char* name, float fallback) {
    return c.attribute(name) ? engine::xml::RequiredFloat(c, name) : fallback;
}

std::string Vec(const engine::Vector3& v) { return fmt::format("{} {} {}", v.x, v.y, v.z); }

// The records that get a template: the first of each name.
std::vector<const DecorationRecord*> Distinct(const std::vector<DecorationRecord>& records) {
    // The pointers lead into the caller's vector, so it must outlive the result and not be resized
    // meanwhile.
    std::vector<const DecorationRecord*> out;
    std::set<std::string> seen;
    // insert reports true only for a new name, so later records with that name are dropped, even
    // when their id or kind differs.
    for (const DecorationRecord& r : records)
        if (seen.insert(r.name).second) out.push_back(&r);
    return out;
}

struct Box {
    engine::Vector3 center, size;
};

// The minimum applies to each axis separately: a size of 0.05 x 0.05 x 0.01 becomes 0.05 x 0.05 x
// 0.02. The centre is kept, so the box grows equally to both sides. The 0.02 is in units and
// equals 2 mm at the default scale; it does not follow unitsPerCentimetre.
Box BoxOf(const engine::Mesh& mesh) {
    const engine::Bounds& b = mesh.bounds();
    // A finger is wider than a small gem: never thinner than 2 mm to pick.
    return {b.center, glm::max(b.size(), engine::Vector3(0.02f))};
}

}  // namespace

std::vector<DecorationRecord> ReadDecorations(const std::string& path) {
    const auto doc = engine::XmlFile::Load(path);
    return doc->Read([](pugi::xml_node root) {
        std::vector<DecorationRecord> out;
        for (const char* kind : {"ribbons", "rhinestones"}) {
            const pugi::xml_node section = engine::xml::RequiredChild(root, kind);
            for (const pugi::xml_node e : section.children("decoration")) {
                DecorationRecord r;
                r.kind = kind;
                r.name = e.attribute("name").as_string();
                if (r.name.empty()) throw engine::XmlNodeError(e, "no name");
                r.id = engine::xml::RequiredInt(e, "id");
                if (r.kind == "rhinestones") r.idOfColor = engine::xml::RequiredInt(e, "idOfColor");
                out.push_back(std::move(r));
            }
        }
        return out;
    });
}

std::map<int, engine::Color> ReadPalette(const std::string& path) {
    const auto doc = engine::XmlFile::Load(path);
    return doc->Read([](pugi::xml_node root) {
        std::map<int, engine::Color> out;
        for (const pugi::xml_node c : root.child("colors").children("color"))
            out[engine::xml::RequiredInt(c, "id")] =
                engine::Color(Channel(c, "r", 0), Channel(c, "g", 0), Channel(c, "b", 0),
                              Channel(c, "a", 255)) /
                255.0f;
        return out;
    });
}

// Every kind other than "ribbons" is built as a gem. The name selects the ribbon style or gem cut.
DecorationMesh BuildDecorationMesh(const DecorationRecord& record,
                                   const DecorationOptions& options) {
    Facets facets;
    DecorationMesh out;
    if (record.kind == "ribbons") {
        BuildRibbon(facets, RibbonStyleFromName(record.name));
        // Ribbons are built in centimetres and scaled afterwards. A gem gets its width already
        // converted, so scaling it here as well would shrink it twice.
        facets.Scale(options.unitsPerCentimetre);
        out.material = kRibbonMaterial;
    } else {
        const GemCut cut = GemCutFromName(record.name);
        BuildGem(facets, cut, GemWidthCm(cut) * options.unitsPerCentimetre);
        out.material = kRhinestoneMaterial;
    }
    out.mesh = facets.Build(record.name);
    return out;
}

std::shared_ptr<engine::AnimationClip> CreateShowClip() {
    auto clip = std::make_shared<engine::AnimationClip>(kShowClip);
    // The scale reaches 1.18 at 0.16 s and falls back to exactly 1 at 0.25 s, so the clip leaves
    // the mesh at its modelled size.
    clip->AddCurve({"", "", "localScale"},
                   {{0.0f, {0, 0, 0}}, {0.16f, {1.18f, 1.18f, 1.18f}}, {0.25f, {1, 1, 1}}},
                   engine::Interpolation::Smooth);
    return clip;
}

void AddDecorationTemplates(ModelNode& decorations, const std::vector<DecorationRecord>& records,
                            const DecorationOptions& options) {
    for (const DecorationRecord* r : Distinct(records)) {
        ModelNode& root = decorations.Child(r->name);
        // The offset goes on the root, and the Mesh child with its collider moves along with it.
        root.position = options.parking;
        // The description component is the game's: a tool without the game's modules
        // leaves it to the scene description.
        if (engine::Registry::Find(kDescription))
            root.components.push_back(
                {kDescription,
                 {{"idOfAccessoires", std::to_string(r->id)}, {"typeOfAccessories", r->kind}}});
        ModelNode& mesh = root.Child("Mesh");
        const DecorationMesh m = BuildDecorationMesh(*r, options);
        const Box box = BoxOf(*m.mesh);
        mesh.layer = kDecorationLayer;
        mesh.mesh = m.mesh;
        mesh.materials = {m.material};
        // Only the renderer is off; the collider has no such setting and stays active.
        mesh.components.push_back({"MeshRenderer", {{"enabled", "false"}}});
        mesh.components.push_back(
            {"BoxCollider", {{"center", Vec(box.center)}, {"size", Vec(box.size)}}});
        mesh.components.push_back(
            {"Animation", {{"clips", kShowClip}, {"playAutomatically", "false"}}});
    }
}

std::vector<engine::GameObject*> BuildDecorationTemplates(
    engine::Transform* parent, const std::vector<DecorationRecord>& records,
    const DecorationOptions& options) {
    // One clip is created on the first call and shared by all templates of all calls, so a change
    // to it would show in every one.
    static const std::shared_ptr<engine::AnimationClip> show = CreateShowClip();
    std::vector<engine::GameObject*> out;
    for (const DecorationRecord* r : Distinct(records)) {
        engine::GameObject* root = engine::GameObject::Create(r->name, parent);
        root->transform()->SetLocalPosition(options.parking);
        // The description component belongs to the game; set up when it is linked in.
        if (engine::Component* d = root->AddComponent(kDescription)) {
            const engine::TypeInfo* type = engine::Registry::Of(*d);
            // Each field is set only if the type has it; unlike in BuildGlitter, a missing field
            // is skipped silently.
            if (const engine::FieldInfo* f = type->FindField("idOfAccessoires")) f->set(*d, r->id);
            if (const engine::FieldInfo* f = type->FindField("typeOfAccessories"))
                f->set(*d, r->kind);
        }
        engine::GameObject* child = engine::GameObject::Create("Mesh", root->transform());
        child->SetLayer(kDecorationLayer);
        const DecorationMesh m = BuildDecorationMesh(*r, options);
        child->AddComponent<engine::MeshFilter>()->SetSharedMesh(m.mesh);
        auto* renderer = child->AddComponent<engine::MeshRenderer>();
        // Each template gets a Material object of its own, even where the names are equal.
        renderer->SetSharedMaterial(std::make_shared<engine::Material>(m.material));
        renderer->SetEnabled(false);
        auto* box = child->AddComponent<engine::BoxCollider>();
        // The box is measured on the mesh after scaling, so it is in the same units as the child's
        // local space.
        const Box b = BoxOf(*m.mesh);
        box->center = b.center;
        box->size = b.size;
        auto* animation = child->AddComponent<engine::Animation>();
        animation->playAutomatically = false;
        animation->AddClip(show);
        out.push_back(root);
    }
    return out;
}

}  // namespace content::decor
