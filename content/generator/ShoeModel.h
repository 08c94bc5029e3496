// ShoeModel: the whole shoe scene built from the catalogue — every part object at every
// heel height under "ShoeStandScene/RotationHolder/Shoes/<height>/<group>Group/<position>".
#pragma once

#include <memory>

#include "content/generator/Catalogue.h"
#include "content/generator/MeshBuilder.h"
#include "content/generator/ModelNode.h"
#include "content/generator/PartNames.h"

namespace content {

// Layers the game casts against: part meshes, and the turning collider.
inline constexpr int kModelLayer = 11;
inline constexpr int kTurnLayer = 8;

// Geometry of one part object.
MeshBuilder BuildPart(const PartObject& part);

// The scene root "ShoeStandScene" with the model for every part of the catalogue.
std::unique_ptr<ModelNode> BuildShoeScene(const Catalogue& catalogue);

}  // namespace content
