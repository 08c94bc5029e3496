// ExportLooks: how the stand's materials read in an outside viewer (glTF metallic-
// roughness), for the design's 3D file (DesignExport.h).
//
// A slot's two colours and its diffuse picture (R: where the second colour shows, G: the
// shade, A: the holes) are baked into one sRGB base-colour picture, as the slot shader
// mixes them; its normal map goes as it is. Metal parts are metallic 1, every other slot
// 0; the slot's gloss gives the roughness (1 - _Shininess: patent glossy, suede rough).
// A slot without pictures, and a rhinestone, is a plain factor, converted to linear.
#pragma once

#include "engine/scene/ModelExport.h"

namespace engine {
class Material;
}

namespace game {

class ExportLooks {
public:
    ExportLooks() = delete;

    // Lowest roughness written: a perfect mirror shows nothing but its surroundings.
    static constexpr float kMinRoughness = 0.08f;
    static constexpr float kRhinestoneRoughness = 0.1f;

    // Main thread: reads the material's pictures (copies go into the look).
    static engine::ExportLook LookOf(const engine::Material& material);
};

}  // namespace game
