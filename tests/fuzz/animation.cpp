// Clips and animator controllers read as the scene loader reads them (every <clip>, then
// every <controller> under the root), then each clip found by name played and sampled on
// an object. A bad element must be logged and skipped; a fault or an exception is a
// finding.
#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationXml.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Workspace();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return 0;
    const pugi::xml_node root = doc.document_element();
    engine::LoadAnimations(root, "fuzz.xml");
    {
        engine::Scene scene;
        engine::GameObject* object = engine::GameObject::Create("Animated");
        engine::GameObject::Create("Icon", object->transform());
        auto* animation = object->AddComponent<engine::Animation>();
        for (pugi::xml_node clip : root.children("clip")) {
            const std::string name = clip.attribute("name").value();
            auto found = engine::AnimationLibrary::FindClip(name);
            if (!found) continue;
            animation->AddClip(found, name);
            animation->Play(name);
            animation->Sample();
        }
    }
    engine::AnimationLibrary::Clear();
    return 0;
}
