// SceneLoader: builds a scene from its XML description (content/scenes/*.xml).
//
//   <scene>
//     <object name="Canvas" layer="5" tag="UI" active="false">   nested objects
//       <RectTransform anchorMin="0 0"/>       a component by registered type name;
//       <MenuManager CurrentMenu="MainMenu"/>  attributes set registered fields
//       <Button>
//         <onClick target="/Canvas" component="MenuManager" method="ShowMenu"
//                  object="/Canvas/BuildMode1"/>   a persistent call on an event
//       </Button>
//     </object>
//     <include file="ui/menus.xml" under="/Canvas"/>   another scene file, or a model
//     <clip name="PanelShow">...</clip>      assets, read by handlers (SceneAssets.h)
//   </scene>
//
// Object fields take a path: "/A/B" from the scene root, "Child/Sub", "." or "../X" from
// the object the component is on; references are resolved once the whole tree exists.
// Errors name the file, line and element and the rest still loads. Objects are built
// inactive and activated together at the end, so Awake sees a complete, wired scene.
// The scene manager uses the step-wise interface to build a scene over several frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Scene;
class SceneAssets;

class SceneLoader {
public:
    // Builds into `scene`, or into the current scene when null.
    explicit SceneLoader(Scene* scene = nullptr);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Parses the file and every scene file it includes. False (logged) when the file is
    // missing or not well-formed XML; nothing is built then.
    bool Open(const std::string& path);
    // The same from text; `fileName` is what error messages call it, and includes are
    // found relative to its folder.
    bool OpenText(std::string_view xml, std::string fileName = "scene.xml");

    // Builds up to `maxElements` more elements; true once everything is built, wired
    // and (unless deferred) activated.
    bool Step(int maxElements);
    // Builds all that is left.
    void Finish();
    // With deferred activation Step stops before activating; call Activate yourself
    // (the scene manager does, once the new scene is current).
    void SetDeferActivation(bool defer);
    void Activate();

    bool opened() const;
    bool built() const;      // built and wired, maybe not yet active
    bool done() const;       // built and active
    float progress() const;  // 0..1 over the elements of every file
    int errorCount() const;  // errors logged so far
    Scene& scene() const;

    // One call: open, build, activate. False when the file could not be read or parsed;
    // errors inside a readable file are logged and do not make it fail.
    static bool LoadFile(const std::string& path, Scene* scene = nullptr);
    static bool LoadText(std::string_view xml, Scene* scene = nullptr,
                         std::string fileName = "scene.xml");

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
