// A glTF model (.glb or .gltf with embedded buffers) read from memory into a fresh scene,
// as a scene file's include loads it. A bad file must end in an exception naming it
// (the scene loader logs it) and leave nothing in the scene; a fault is a finding.
#include <cstdint>
#include <exception>

#include "engine/core/Scene.h"
#include "engine/scene/ModelLoader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Workspace();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Scene scene;
    try {
        engine::LoadModelFromMemory(data, size, "fuzz.glb", nullptr, &scene);
    } catch (const std::exception&) {
        if (scene.objectCount() != 0) __builtin_trap();  // a failed file left objects behind
    }
    return 0;
}
