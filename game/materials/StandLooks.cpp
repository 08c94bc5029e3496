/*
 * Picks shaders and colours for stand materials that still have no shader, going by the material's
 * name or, for particles, by the renderer's type. Dress walks the renderers once. It changes most
 * materials in place but gives each rhinestone renderer a copy, coloured through the name of its
 * parent object and the catalogue. A second run finds the shaders set and leaves those materials
 * alone.
 */
#include "game/materials/StandLooks.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "game/catalogue/GlobalVariables.h"

namespace game {

using engine::Color;
using engine::Material;

namespace {

// Lit to a soft light grey behind the shoe, never clipped to white.
constexpr Color kBackdropColor{0.6f, 0.59f, 0.6f, 1};
// A pale gold line that reads on light and dark leather alike.
constexpr Color kRingColor{1.0f, 0.9f, 0.6f, 0.85f};
// The answer of RhinestoneColor whenever a lookup fails.
constexpr Color kWhite{1, 1, 1, 1};

// The decoration a renderer shows: templates are "<name>/Mesh", placed copies
// "<name>_<n>/Mesh".
std::string DecorationNameOf(const engine::Renderer& renderer) {
    // The name is cut at its first underscore: "Gem_12" gives "Gem", and "Gem" stays whole because
    // find returns npos. A template name must therefore contain no underscore itself. A renderer
    // without a parent gives an empty name.
    const engine::Transform* parent = renderer.transform()->parent();
    if (!parent) return {};
    const std::string& name = parent->gameObject()->name();
    return name.substr(0, name.find('_'));
}

}  // namespace

Color StandLooks::RhinestoneColor(std::string_view decorationName) {
    const auto& stones = GlobalVariables::listOfRhinestones;
    const auto& colors = GlobalVariables::listOfColors;
    if (!stones || !colors) return kWhite;
    for (const auto& stone : *stones) {
        if (!stone || !stone->name || *stone->name != decorationName) continue;
        for (const auto& c : *colors)
            if (c && c->id == stone->idOfColor) return c->color;
        // The first stone of that name decides. If its colour is not in the palette, later stones
        // of the same name are not tried.
        return kWhite;
    }
    return kWhite;
}

int StandLooks::Dress(engine::GameObject& root) {
    int dressed = 0;
    const auto rhinestone = engine::Shader::Find(kRhinestoneShader);
    for (engine::Renderer* r : root.GetComponentsInChildren<engine::Renderer>(true)) {
        // A copy of the renderer's list, so a replaced entry takes effect only through
        // SetSharedMaterials below.
        auto materials = r->sharedMaterials();
        bool changed = false;
        for (auto& m : materials) {
            if (!m) continue;
            // One with a shader is dressed already, or set by the game.
            if (m->shader()) continue;
            if (m->name() == kRhinestoneMaterial) {
                // The colour depends on the renderer's parent, so the shared material cannot hold
                // it. The shared one also stays without a shader, which lets the next renderer
                // using it get past the check above.
                auto own = std::make_shared<Material>(*m);
                own->SetShader(rhinestone);
                own->SetColor("_BaseColor", RhinestoneColor(DecorationNameOf(*r)));
                m = std::move(own);
                changed = true;
                ++dressed;
            } else if (m->name() == kRingMaterial) {
                m->SetShader(engine::Shader::Find(kRingShader));
                m->SetColor("_Color", kRingColor);
                // The ring colour has an alpha of 0.85, which needs blending to show.
                m->SetTransparent(true);
                ++dressed;
            } else if (m->name() == kGlowMaterial) {
                // Colour and fade come from the disc's vertices.
                m->SetShader(engine::Shader::Find(kRingShader));
                m->SetColor("_Color", engine::Colors::white);
                m->SetTransparent(true);
                ++dressed;
            } else if (m->name() == kBackdropMaterial) {
                m->SetShader(engine::Shader::Find(kBackdropShader));
                m->SetColor("_Color", kBackdropColor);
                ++dressed;
            } else if (dynamic_cast<engine::ParticleSystem*>(r)) {
                // Tested last, so a particle system whose material has one of the names above is
                // dressed by that name.
                m->SetShader(engine::Shader::Find(kParticleShader));
                ++dressed;
            }
        }
        if (changed) r->SetSharedMaterials(std::move(materials));
    }
    return dressed;
}

}  // namespace game
