// SceneAssets: the named assets a scene file defines or refers to (animation clips,
// animator controllers, sprites), kept as long as the scene lives.
//
// Other modules teach the scene loader their elements without the loader knowing them:
// engine/anim registers handlers for <clip> and <controller>, engine/ui for <sprite>.
// A handler reads its element and adds what it built to the scene's library; a field
// that takes an object and names no scene object is looked up here by name, and then
// through the resolvers (assets loaded on demand, such as sprites by resource path).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Object.h"

namespace engine {

class Scene;

// Where an element came from, for error messages: "ui/menus.xml:12".
struct SceneSource {
    std::string file;
    int line = 0;
    std::string Describe() const;
};

class SceneAssets {
public:
    // Reads one top-level element; throws (std::exception) on a bad element, which the
    // loader logs with the file and line before it goes on.
    using Handler = std::function<void(const pugi::xml_node& element, SceneAssets& assets,
                                       const SceneSource& source)>;
    // Builds the asset `name` on demand, or returns null when it is not its kind.
    using Resolver = std::function<std::shared_ptr<Object>(std::string_view name)>;

    // Handlers with a lower order run first over the whole scene (clips before the
    // controllers that name them); within one order, in document order.
    static void RegisterHandler(std::string elementName, Handler handler, int order = 0);
    static const Handler* FindHandler(std::string_view elementName);
    static int HandlerOrder(std::string_view elementName);
    static void AddResolver(Resolver resolver);

    // The library of `scene`, created on first use and released with the scene.
    static SceneAssets& Of(Scene& scene);

    // Adds an asset under a name; several assets of different kinds may share one.
    void Add(std::string name, std::shared_ptr<Object> asset);
    // Every asset named `name`, the resolvers' included (asked once, then kept).
    std::vector<Object*> FindAll(std::string_view name);
    template <class T>
    T* Find(std::string_view name) {
        for (Object* o : FindAll(name))
            if (auto* t = dynamic_cast<T*>(o)) return t;
        return nullptr;
    }
    std::size_t count() const { return assets_.size(); }

private:
    struct Entry {
        std::string name;
        std::shared_ptr<Object> asset;
    };
    std::vector<Entry> assets_;
    std::vector<std::string> resolved_;  // names already offered to the resolvers
};

}  // namespace engine
