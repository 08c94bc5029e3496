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
// Objects: name (default "GameObject"), layer 0..31, tag, active (default true); or
// path= alone, which adds the element's components and children to an object built
// before it (for example one from an included model). A
// <Transform> element sets the object's own transform; a Transform subtype such as
// <RectTransform> replaces it in place. Field values are written as FieldInfo reads
// them ("1.5", "true", "0.5 0.3", "1 0 0 1", "#ff8800"). Object fields take a path:
// "/A/B" from the scene root, "Child/Sub", "." or "../X" from the object the component
// is on, "" for none; a component field takes that object's component of the field's
// type; a name that is no object is looked up among the scene's assets. References are
// resolved once the whole tree exists, so they may point forward.
//
// Bindings: target= (a path), component= (its registered type), method= and at most one
// argument, whose attribute says its kind: arg= or string= (text), number=, bool=,
// object= (a path). The method must take that kind; with no argument the event's own
// value, if any, is passed.
//
// Includes: file= relative to the including file; .xml files are walked in place, their
// objects under under= (a path to an object built before, "/" for the root; default:
// where the include stands); .glb / .gltf files are models.
//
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
    // Starts parsing the models the scene file and its includes name (PrefetchModel), so
    // a load of the scene later finds them parsed. Reads only the <include> elements and
    // tells no errors: the load itself does.
    static void PrefetchModels(const std::string& path);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
