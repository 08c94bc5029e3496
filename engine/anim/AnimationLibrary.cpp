/*
 * Keeps one process-wide pair of name-to-object maps, created on first use by State(). Entries are
 * shared pointers, so Clear or a replacement drops only the library's share and players keep
 * theirs.
 */
#include "engine/anim/AnimationLibrary.h"

#include <map>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

namespace {
struct Library {
    // std::less<> lets find compare a string_view key directly, without building a std::string.
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
};
Library& State() {
    static Library library;
    return library;
}

template <class Map>
typename Map::mapped_type FindIn(const Map& map, std::string_view name) {
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}
}  // namespace

// Null is ignored. std::move is only a cast here, so clip->name is still readable when the map key
// is looked up.
void AnimationLibrary::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (clip) State().clips[clip->name] = std::move(clip);
}

void AnimationLibrary::AddController(std::shared_ptr<const AnimatorController> controller) {
    if (controller) State().controllers[controller->name] = std::move(controller);
}

std::shared_ptr<const AnimationClip> AnimationLibrary::FindClip(std::string_view name) {
    return FindIn(State().clips, name);
}

std::shared_ptr<const AnimatorController> AnimationLibrary::FindController(std::string_view name) {
    return FindIn(State().controllers, name);
}

void AnimationLibrary::Clear() {
    State().clips.clear();
    State().controllers.clear();
}

}  // namespace engine
