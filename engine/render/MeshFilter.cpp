/*
 * Registers MeshFilter as a Component and declares no fields for it.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshFilter, Component) {}

}  // namespace engine
