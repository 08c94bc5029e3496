/*
 * Keeps process-wide tables of element handlers, resolvers and asset libraries, and answers name
 * lookups from them. Handlers and resolvers serve all scenes alike, while a library belongs to one
 * scene, which owns it through KeepAlive; the table here merely watches it. A lookup offers a name
 * to the resolvers the first time it is asked for, adds what they return to the library, and then
 * collects the matches from the library's list.
 */
#include "engine/scene/SceneAssets.h"

#include <algorithm>
#include <map>

#include "engine/core/Scene.h"

namespace engine {

namespace {

struct HandlerEntry {
    SceneAssets::Handler handler;
    int order = 0;
};

struct Registrations {
    std::map<std::string, HandlerEntry, std::less<>> handlers;
    std::vector<SceneAssets::Resolver> resolvers;
    // Weak: the scene owns its library; an expired entry belongs to a scene that is gone
    // (and a new scene may have been given the same address).
    std::map<const Scene*, std::weak_ptr<SceneAssets>> libraries;
};

Registrations& State() {
    static Registrations r;
    return r;
}

}  // namespace

std::string SceneSource::Describe() const {
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

void SceneAssets::RegisterHandler(std::string elementName, Handler handler, int order) {
    // Registering an element name again replaces both its handler and its order.
    State().handlers[std::move(elementName)] = {std::move(handler), order};
}

const SceneAssets::Handler* SceneAssets::FindHandler(std::string_view elementName) {
    auto& handlers = State().handlers;
    auto it = handlers.find(elementName);
    return it == handlers.end() ? nullptr : &it->second.handler;
}

int SceneAssets::HandlerOrder(std::string_view elementName) {
    auto& handlers = State().handlers;
    auto it = handlers.find(elementName);
    return it == handlers.end() ? 0 : it->second.order;
}

void SceneAssets::AddResolver(Resolver resolver) {
    State().resolvers.push_back(std::move(resolver));
}

SceneAssets& SceneAssets::Of(Scene& scene) {
    auto& libraries = State().libraries;
    // Must come before the find: an expired entry under a reused address would make lock() return
    // null, which is dereferenced on the next line.
    std::erase_if(libraries, [](const auto& entry) { return entry.second.expired(); });
    if (auto it = libraries.find(&scene); it != libraries.end()) return *it->second.lock();
    auto library = std::make_shared<SceneAssets>();
    scene.KeepAlive(library);
    libraries[&scene] = library;
    return *library;
}

void SceneAssets::Add(std::string name, std::shared_ptr<Object> asset) {
    if (asset) assets_.push_back({std::move(name), std::move(asset)});
}

std::vector<Object*> SceneAssets::FindAll(std::string_view name) {
    if (std::find(resolved_.begin(), resolved_.end(), name) == resolved_.end()) {
        // Marked before the resolvers run, so one that looks up the same name does not recurse. A
        // name without a result is not offered again either, even to resolvers added later.
        resolved_.emplace_back(name);
        // Copy: a resolver may register another.
        const std::vector<Resolver> resolvers = State().resolvers;
        for (const Resolver& resolve : resolvers)
            if (std::shared_ptr<Object> asset = resolve(name)) Add(std::string(name), asset);
    }
    std::vector<Object*> out;
    for (const Entry& e : assets_)
        if (e.name == name) out.push_back(e.asset.get());
    return out;
}

}  // namespace engine
