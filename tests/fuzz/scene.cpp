// A scene description read as the scene manager reads it: opened from text, built a few
// elements at a time, then the rest, into a fresh scene that is then torn down. Includes
// resolve next to a file in an empty folder, so they end in logged errors. A bad file
// must end in logged errors and a scene of what could be built; a fault or an exception
// is a finding.
#include <cstdint>
#include <string_view>

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Workspace();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string fileName = (fuzz::Assets() / "scenes" / "fuzz.xml").string();
    {
        engine::Scene scene;
        engine::SceneLoader loader(&scene);
        if (loader.OpenText(std::string_view(reinterpret_cast<const char*>(data), size),
                            fileName)) {
            loader.Step(8);
            loader.Finish();
        }
    }
    // Clips and controllers of the file go to the shared library; the next file starts
    // without them.
    engine::AnimationLibrary::Clear();
    return 0;
}
