// The one translation unit that compiles tinygltf's implementation.
#include <fstream>  // tinygltf uses it without including it when built without a file system

#define TINYGLTF_IMPLEMENTATION
#include "engine/scene/Gltf.h"
