// StandLooks: the shaders of the stand's materials that are not slots — the rhinestone
// templates (each in its stone's palette colour), the selection ring, the studio
// backdrop and the glitter — for a model loaded from its file, whose materials carry
// names and colours but no shader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class StandLooks {
public:
    StandLooks() = delete;

    static constexpr const char* kRhinestoneMaterial = "RhinestoneMaterial";
    static constexpr const char* kRingMaterial = "SelectionRingMaterial";
    static constexpr const char* kBackdropMaterial = "StudioBackdropMaterial";
    static constexpr const char* kGlowMaterial = "GlowMaterial";
    static constexpr const char* kRhinestoneShader = "Rhinestone";
    static constexpr const char* kRingShader = "UnlitTransparent";
    static constexpr const char* kBackdropShader = "Backdrop";
    static constexpr const char* kParticleShader = "Particle";

    // The colour a rhinestone of this template name (or placed copy, "<name>_<n>") is
    // shown in: the palette colour of the first catalogue stone of that name; white when
    // the name or its colour is unknown.
    static engine::Color RhinestoneColor(std::string_view decorationName);

    // Gives every such material under `root` (inactive objects too) its shader. Each
    // rhinestone renderer gets a material of its own with its stone's colour as
    // "_BaseColor"; the shared one is left to the placement code to copy. Returns the
    // number of materials dressed.
    static int Dress(engine::GameObject& root);
};

}  // namespace game
