// DecorationScene: the parts of the stand that decorations live in, and the showcase
// sparkle.
//
//   Decorations
//     Created                placed copies go here
//     SelectedHolder
//       Selected             the ring round the selected decoration, with the animator
//                            "SelectionRing" (bools "IsOpen" and "Selected")
//     <template per name>    see DecorationTemplates.h
//   Glitter                  a ParticleSystem of twinkling sparkles round the shoe,
//                            stopped until the showcase plays it
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "content/decorations/DecorationTemplates.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace content::decor {

inline constexpr const char* kRingMaterial = "SelectionRingMaterial";
inline constexpr const char* kRingController = "SelectionRing";

// A thin round band with four small points, facing -z like the decorations, sized to
// go round a decoration of about 1.5 cm (the game scales it with the decoration).
std::shared_ptr<engine::Mesh> BuildSelectionRingMesh(const DecorationOptions& options = {});

// "Decorations" under `rotationHolder` with everything listed above.
void AddDecorationsNode(ModelNode& rotationHolder, const std::vector<DecorationRecord>& records,
                        const DecorationOptions& options = {});

// The glitter's settings as registered ParticleSystem fields and their text.
const std::vector<std::pair<const char*, const char*>>& GlitterSettings();
// "Glitter" under `parent`, centred on `centre` of the shoe, in the generator's tree.
void AddGlitter(ModelNode& parent, const engine::Vector3& centre);
// The same as a live object (its emitter stopped).
engine::GameObject* BuildGlitter(engine::Transform* parent, const engine::Vector3& centre);

}  // namespace content::decor
