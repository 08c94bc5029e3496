#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/TextValues.h"
#include "engine/core/Transform.h"
#include "engine/core/XmlReader.h"
#include "engine/scene/ModelLoader.h"
#include "engine/scene/SceneAssets.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

struct Document {
    std::string file;  // as error messages name it
    fs::path folder;   // includes are relative to it
    std::unique_ptr<XmlFile> xml;

    int LineOf(std::ptrdiff_t offset) const { return xml->LineOf(offset); }
    int LineOf(const pugi::xml_node& node) const { return xml->LineOf(node); }
    pugi::xml_node root() const { return xml->root(); }
};

enum class ItemKind { Object, Component, SceneInclude, ModelInclude };

// One element of the flattened tree, in document order (included files inline).
struct Item {
    ItemKind kind;
    const Document* doc;
    pugi::xml_node node;
    int parentSlot;  // -1: the scene root
    // -1 for components and model includes, since no later item uses them as a parent.
    int slot;        // Object, SceneInclude: the slot this item fills
};

// What an object or include element became: the parent of the elements inside it.
struct Slot {
    // For a scene include this is the object its content goes under; the include makes no object
    // of its own.
    Ref<GameObject> object;
    bool root = false;    // an include placed at the scene root
    bool failed = false;  // its elements are skipped
};

struct AssetItem {
    const Document* doc;
    pugi::xml_node node;
    int order;
};

struct Where {
    const Document* doc = nullptr;
    int line = 0;
    std::string element;
};

// An object field held back until Wire, because its path may name an object that comes later in
// the document.
struct FieldRef {
    Ref<Component> component;
    const TypeInfo* type;
    const FieldInfo* field;
    std::string value;
    Where where;
};

// An event binding whose attributes, component type and method are already checked; its paths wait
// for Wire, as those of FieldRef do.
struct Binding {
    Ref<Component> component;
    const EventInfo* event;
    std::string targetPath;
    std::string componentName;
    std::string method;
    Value argument;
    std::string objectPath;  // an object argument, resolved with the target
    bool hasObjectArgument = false;
    Where where;
};

// A root object that was built asleep, with the state it is to have once Activate runs.
struct RootRecord {
    Ref<GameObject> object;
    bool active;
};

// The texts name the attribute to write, so a mismatch message reads "takes a number (number=),
// not a bool (bool=)".
const char* KindName(Value::Kind k) {
    switch (k) {
        case Value::Kind::None: return "no argument";
        case Value::Kind::String: return "a text (arg= or string=)";
        case Value::Kind::Number: return "a number (number=)";
        case Value::Kind::Bool: return "a bool (bool=)";
        case Value::Kind::Object: return "an object (object=)";
    }
    return "?";
}

// Collects the names from the object upwards and joins them in reverse, so B inside A gives
// "/A/B". Null stands for the scene root and gives "/".
std::string PathOf(const GameObject* go) {
    if (!go) return "/";
    std::vector<std::string_view> names;
    for (const Transform* t = go->transform(); t; t = t->parent())
        names.push_back(t->gameObject()->name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += "/" + std::string(*it);
    return path;
}

// Makes the target scene current while it is built, so objects that code creates
// (models, Awake) land in it and not in the scene still running.
class CurrentScope {
public:
    explicit CurrentScope(Scene& scene) : saved_(Scene::Current()) { scene.MakeCurrent(); }
    // When no scene was current before, there is nothing to restore and the target scene stays
    // current.
    ~CurrentScope() {
        if (saved_) saved_->MakeCurrent();
    }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

private:
    Scene* saved_;
};

// Binary mode keeps the bytes as they are in the file, so parser offsets and newline offsets
// agree. An empty file still counts as read: the insertion fails on buffer, not on in, and the
// parser rejects the empty text later.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = std::move(buffer).str();
    return !in.bad();
}

std::string LowerExtension(const std::string& file) {
    std::string ext = fs::path(file).extension().string();
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext;
}

}  // namespace

// --- state ------------------------------------------------------------------------------

struct SceneLoader::State {
    Scene* scene = nullptr;
    // Held by pointer so that document addresses stay valid while the vector grows. Items, assets,
    // error positions and the include stack point at the documents, and pugixml nodes are handles
    // into them, so they must outlive the build.
    std::vector<std::unique_ptr<Document>> docs;
    // Keyed by normalised path. A null value marks a file that is being parsed or has failed.
    std::map<std::string, Document*> docsByPath;
    std::vector<AssetItem> assets;
    std::vector<Item> items;
    std::vector<Slot> slots;
    std::vector<FieldRef> refs;
    std::vector<Binding> bindings;
    std::vector<RootRecord> roots;
    // A file included twice is walked twice; its element errors are told once.
    std::set<std::pair<const Document*, std::ptrdiff_t>> toldOnce;
    // The next asset and item to handle; Step picks up from these cursors on each call.
    std::size_t nextAsset = 0;
    std::size_t nextItem = 0;
    bool opened = false;
    bool resolved = false;
    bool activated = false;
    bool deferActivation = false;
    int errors = 0;

    // --- messages ---------------------------------------------------------------------

    void Error(const Where& where, const std::string& text) {
        ++errors;
        std::string line = "Scene: ";
        if (where.doc) {
            line += where.doc->file;
            if (where.line > 0) line += ":" + std::to_string(where.line);
            line += ": ";
        }
        if (!where.element.empty()) line += where.element + ": ";
        Log::Error(line + text);
    }

    // The document and the element's offset identify the element, so two bad elements in one file
    // are still both reported.
    void ErrorOnce(const pugi::xml_node& node, const Where& where, const std::string& text) {
        if (toldOnce.insert({where.doc, node.offset_debug()}).second) Error(where, text);
    }

    static Where At(const Document& doc, const pugi::xml_node& node, std::string element) {
        return {&doc, doc.LineOf(node), std::move(element)};
    }

    // --- parsing ----------------------------------------------------------------------

    // Parses a file once; later includes of the same file share the document.
    Document* Parse(const std::string& path, std::string text, bool fromText, const Where& from) {
        const std::string key = fs::path(path).lexically_normal().string();
        // A file that failed once is not read (nor reported) again.
        if (auto it = docsByPath.find(key); it != docsByPath.end()) return it->second;
        docsByPath.emplace(key, nullptr);
        auto doc = std::make_unique<Document>();
        doc->file = path;
        doc->folder = fs::path(path).parent_path();
        if (!fromText && !ReadFile(path, text)) {
            Error(from, "cannot read scene file '" + path + "'");
            return nullptr;
        }
        try {
            doc->xml = XmlFile::Parse(path, std::move(text));
        } catch (const XmlError& e) {
            Error({doc.get(), e.line(), {}}, e.problem());
            return nullptr;
        }
        const pugi::xml_node root = doc->root();
        if (std::string_view(root.name()) != "scene") {
            Error(At(*doc, root, "<" + std::string(root.name()) + ">"),
                  "the root element must be <scene>");
            return nullptr;
        }
        Document* raw = doc.get();
        docs.push_back(std::move(doc));
        docsByPath[key] = raw;
        // Assets belong to the scene wherever their file is included, and only once.
        for (const pugi::xml_node& child : root.children()) {
            if (child.type() == pugi::node_element && SceneAssets::FindHandler(child.name()))
                assets.push_back({raw, child, SceneAssets::HandlerOrder(child.name())});
        }
        return raw;
    }

    int NewSlot() {
        slots.emplace_back();
        return static_cast<int>(slots.size()) - 1;
    }

    // Puts a parent in the list before its contents, so Build always finds the parent's slot
    // settled. An <object> at the top holding one component gives an Object item with parent -1
    // and slot 0, then a Component item with parent 0. Inside an object, any element that is
    // neither <object> nor <include> is taken as a component, and its type is checked only in
    // BuildComponent.
    void Flatten(const Document& doc, const pugi::xml_node& container, int parentSlot,
                 bool topLevel, std::vector<const Document*>& stack) {
        for (const pugi::xml_node& child : container.children()) {
            if (child.type() != pugi::node_element) continue;
            const std::string name = child.name();
            if (name == "object") {
                const int slot = NewSlot();
                items.push_back({ItemKind::Object, &doc, child, parentSlot, slot});
                Flatten(doc, child, slot, false, stack);
            } else if (name == "include") {
                FlattenInclude(doc, child, parentSlot, stack);
            } else if (topLevel) {
                // Elements with a handler need no item, because Parse has already queued them as
                // assets.
                if (!SceneAssets::FindHandler(name))
                    ErrorOnce(child, At(doc, child, "<" + name + ">"), "unknown element");
            } else {
                items.push_back({ItemKind::Component, &doc, child, parentSlot, -1});
            }
        }
    }

    void FlattenInclude(const Document& doc, const pugi::xml_node& node, int parentSlot,
                        std::vector<const Document*>& stack) {
        const Where where = At(doc, node, "<include>");
        const std::string file = node.attribute("file").value();
        if (file.empty()) return ErrorOnce(node, where, "no file= given");
        const std::string ext = LowerExtension(file);
        const fs::path path = fs::path(file).is_absolute() ? fs::path(file) : doc.folder / file;
        if (ext == ".glb" || ext == ".gltf") {
            items.push_back({ItemKind::ModelInclude, &doc, node, parentSlot, -1});
            // Parsed on a worker while the elements before it build.
            PrefetchModel(path.lexically_normal().string());
            return;
        }
        if (ext != ".xml")
            return ErrorOnce(node, where,
                             "cannot include '" + file + "': not a .xml, .glb or .gltf file");
        Document* included = Parse(path.lexically_normal().string(), {}, false, where);
        if (!included) return;
        if (std::find(stack.begin(), stack.end(), included) != stack.end())
            return ErrorOnce(node, where, "'" + file + "' includes itself");
        const int slot = NewSlot();
        items.push_back({ItemKind::SceneInclude, &doc, node, parentSlot, slot});
        stack.push_back(included);
        Flatten(*included, included->root(), slot, true, stack);
        stack.pop_back();
    }

    bool Open(const std::string& path, std::string text, bool fromText) {
        if (opened) {
            Error({}, "a loader opens one scene file");
            return false;
        }
        Document* doc = Parse(path, std::move(text), fromText, {});
        if (!doc) return false;
        std::vector<const Document*> stack{doc};
        Flatten(*doc, doc->root(), -1, true, stack);
        std::stable_sort(assets.begin(), assets.end(),
                         [](const AssetItem& a, const AssetItem& b) { return a.order < b.order; });
        opened = true;
        return true;
    }

    // --- paths ------------------------------------------------------------------------

    // "/A/B" from the scene root; "A/B", "." and ".." from `base` (null: the scene root).
    // Null when nothing is there.
    GameObject* Resolve(std::string_view path, GameObject* base) const {
        // A null `at` stands for the scene root throughout. From base /A/B the path "../C" climbs
        // to A and finds /A/C; "../.." reaches the root, and one more ".." fails.
        const Transform* at = base ? base->transform() : nullptr;
        if (!path.empty() && path.front() == '/') {
            at = nullptr;
            path.remove_prefix(1);
        }
        while (!path.empty()) {
            const std::size_t slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            // Empty parts are skipped, so "/A//B/" means the same as "/A/B".
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                if (!at) return nullptr;
                at = at->parent();
                continue;
            }
            const Transform* next = nullptr;
            const std::vector<Transform*>& candidates = at ? at->children() : scene->roots();
            // When several siblings share the name, the first one is taken.
            for (const Transform* t : candidates)
                if (t->gameObject()->name() == part) {
                    next = t;
                    break;
                }
            if (!next) return nullptr;
            at = next;
        }
        // A path that ends at the scene root also gives null, so callers for whom "/" is valid
        // must test for it first, as PlaceOf does. An empty path gives base itself.
        return at ? at->gameObject() : nullptr;
    }

    // The parent of the elements in a slot; false when they are to be skipped.
    bool ParentOf(int slot, GameObject*& parent) const {
        // True with a null parent means the scene root; false means there is no parent to build
        // under.
        parent = nullptr;
        if (slot < 0) return true;
        const Slot& s = slots[static_cast<std::size_t>(slot)];
        if (s.failed) return false;
        if (s.root) return true;
        parent = s.object.get();
        // The object can be gone by now, since code run by earlier elements may have destroyed it.
        return parent != nullptr;
    }

    // --- building ---------------------------------------------------------------------

    void RunAsset(const AssetItem& a) {
        const std::string name = a.node.name();
        const Where where = At(*a.doc, a.node, "<" + name + ">");
        const SceneAssets::Handler* handler = SceneAssets::FindHandler(name);
        if (!handler) return;
        try {
            (*handler)(a.node, SceneAssets::Of(*scene), SceneSource{a.doc->file, where.line});
        } catch (const XmlNodeError& e) {
            // The element inside the asset that is wrong, not the asset's first line.
            Error({a.doc, a.doc->LineOf(e.offset()), where.element}, e.what());
        } catch (const std::exception& e) {
            Error(where, e.what());
        }
    }

    void Build(const Item& item) {
        GameObject* parent = nullptr;
        const bool live = ParentOf(item.parentSlot, parent);
        if (!live) {
            // Passing the failure on skips the whole subtree, with a single message from the
            // element that caused it.
            if (item.slot >= 0) slots[static_cast<std::size_t>(item.slot)].failed = true;
            return;
        }
        switch (item.kind) {
            case ItemKind::Object: BuildObject(item, parent); break;
            case ItemKind::Component: BuildComponent(item, parent); break;
            case ItemKind::SceneInclude: BuildSceneInclude(item, parent); break;
            case ItemKind::ModelInclude: BuildModelInclude(item, parent); break;
        }
    }

    // <object path=".."> adds to an object built before (one from an included model)
    // instead of making a new one.
    void ExtendObject(const Item& item, GameObject* parent) {
        const pugi::xml_node& node = item.node;
        const std::string_view path = TrimBlanks(node.attribute("path").value());
        // Slots are added only while Open flattens, so the vector does not grow during the build
        // and this reference stays valid.
        Slot& slot = slots[static_cast<std::size_t>(item.slot)];
        GameObject* go = Resolve(path, parent);
        if (!go) {
            Error(At(*item.doc, node, "<object path=\"" + std::string(path) + "\">"),
                  "no such object (it must come before)");
            slot.failed = true;
            return;
        }
        // Set before the attributes are checked: a wrong attribute is reported, but the elements
        // inside still reach the object.
        slot.object = go;
        for (const pugi::xml_attribute& attr : node.attributes())
            if (std::string_view(attr.name()) != "path")
                Error(At(*item.doc, node, PathOf(go)),
                      "'" + std::string(attr.name()) + "' cannot be set on an <object path=..>");
    }

    void BuildObject(const Item& item, GameObject* parent) {
        const pugi::xml_node& node = item.node;
        if (node.attribute("path")) return ExtendObject(item, parent);
        const char* name = node.attribute("name").as_string("GameObject");
        GameObject* go = scene->NewObject(name, parent ? parent->transform() : nullptr);
        // Filled at once, so that a bad attribute further down does not stop the children from
        // being built.
        slots[static_cast<std::size_t>(item.slot)].object = go;
        const Where where = At(*item.doc, node, PathOf(go));
        bool active = true;
        // Roots stay inactive until the whole scene is built and wired.
        if (!parent) go->SetActive(false);
        for (const pugi::xml_attribute& attr : node.attributes()) {
            const std::string_view key = attr.name();
            const std::string_view value = attr.value();
            if (key == "name") continue;
            if (key == "active") {
                if (!ParseBool(value, active))
                    Error(where, "active='" + std::string(value) + "' is not a bool");
            } else if (key == "layer") {
                double number = -1;
                int layer = 0;
                // The parse runs first and the range check only on success, so text that is no
                // number never reaches SetLayer.
                if (!ParseNumber(value, number) || !NumberToIntIn(number, 0, 31, layer))
                    Error(where, "layer='" + std::string(value) + "' is not a layer 0..31");
                else go->SetLayer(layer);
            } else if (key == "tag") {
                go->SetTag(std::string(value));
            } else {
                Error(where, "unknown attribute '" + std::string(key) + "' on <object>");
            }
        }
        // A child can be switched off directly. A root is asleep already, so its wanted state is
        // recorded for Activate instead.
        if (parent) {
            if (!active) go->SetActive(false);
        } else {
            roots.push_back({Ref<GameObject>(go), active});
        }
    }

    Component* AddComponent(GameObject& go, const TypeInfo& type) {
        static const TypeInfo* transformType = Registry::Find(typeid(Transform));
        if (!type.IsA(transformType)) return go.AddComponent(type.name);
        // <Transform> sets the object's own transform; a subtype replaces it in place.
        const TypeInfo* current = Registry::Of(*go.transform());
        // Covers the plain case and also <Transform> on an object whose transform is already a
        // subtype: the subtype is kept, not replaced by its base.
        if (current && current->IsA(&type)) return go.transform();
        // Both values must be read before AddComponent, which replaces the transform they are read
        // from.
        const bool isRoot = go.transform()->parent() == nullptr;
        const int index = go.transform()->GetSiblingIndex();
        Component* added = go.AddComponent(type.name);
        // Puts a replaced root transform back at its old place among the roots. The call goes
        // through go.transform() again because that now returns the new one.
        if (isRoot) go.transform()->SetSiblingIndex(index);
        go.transform()->PlaceAsNew();
        return added;
    }

    // The object is never null here: Flatten queues components only inside an <object>, whose slot
    // holds an object or is marked as failed.
    void BuildComponent(const Item& item, GameObject* go) {
        const pugi::xml_node& node = item.node;
        const std::string typeName = node.name();
        const Where where = At(*item.doc, node, PathOf(go) + " <" + typeName + ">");
        const TypeInfo* type = Registry::Find(typeName);
        if (!type) return Error(where, "unknown component type '" + typeName + "'");
        // A type can be registered without a create function, and then it can be looked up but not
        // added.
        if (!type->create) return Error(where, "component type '" + typeName + "' cannot be added");
        Component* c = nullptr;
        try {
            c = AddComponent(*go, *type);
        } catch (const std::exception& e) {
            return Error(where, e.what());
        }
        if (!c) return Error(where, "component type '" + typeName + "' could not be added");
        for (const pugi::xml_attribute& attr : node.attributes()) {
            const std::string key = attr.name();
            // Attributes are applied in document order and each on its own, so an unknown or bad
            // one leaves the others in force.
            const FieldInfo* field = type->FindField(key);
            if (!field) {
                Error(where, typeName + " has no field '" + key + "'");
                continue;
            }
            if (field->type == FieldType::Object) {
                refs.push_back({Ref<Component>(c), type, field, attr.value(), where});
                continue;
            }
            // Text the field cannot read comes back as false with a reason in problem; the catch
            // covers setters that throw.
            try {
                std::string problem;
                if (!field->SetFromString(*c, attr.value(), &problem))
                    Error(where, key + "='" + attr.value() + "' " + problem);
            } catch (const std::exception& e) {
                Error(where, key + "='" + attr.value() + "': " + e.what());
            }
        }
        // Elements inside a component are event bindings, named after the event. The same event
        // may appear several times, each adding one call.
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            const std::string eventName = child.name();
            const Where at = At(*item.doc, child, where.element + "/<" + eventName + ">");
            const EventInfo* event = type->FindEvent(eventName);
            if (!event) {
                Error(at, typeName + " has no event '" + eventName + "'");
                continue;
            }
            ParseBinding(child, c, event, at);
        }
    }

    // Checks all that can be known before the objects exist and stores the binding only when
    // everything passed.
    void ParseBinding(const pugi::xml_node& node, Component* c, const EventInfo* event,
                      const Where& where) {
        // The values are positional and follow the order of the fields in Binding.
        Binding b{Ref<Component>(c), event, {}, {}, {}, {}, {}, false, where};
        int arguments = 0;
        bool ok = true;
        Value::Kind kind = Value::Kind::None;
        for (const pugi::xml_attribute& attr : node.attributes()) {
            const std::string_view key = attr.name();
            const std::string value = attr.value();
            if (key == "target") {
                b.targetPath = value;
            } else if (key == "component") {
                b.componentName = value;
            } else if (key == "method") {
                b.method = value;
            } else if (key == "arg" || key == "string") {
                // Counted, not just flagged, so that number= together with bool= makes 2 and is
                // refused below instead of the last one winning.
                ++arguments;
                kind = Value::Kind::String;
                b.argument = Value(value);
            } else if (key == "number") {
                ++arguments;
                kind = Value::Kind::Number;
                double d = 0;
                if (!ParseNumber(value, d)) {
                    Error(where, "number='" + value + "' is not a number");
                    // Reading goes on after a bad value, so that one load reports all the bad
                    // attributes of the binding.
                    ok = false;
                }
                b.argument = Value(d);
            } else if (key == "bool") {
                ++arguments;
                kind = Value::Kind::Bool;
                bool v = false;
                if (!ParseBool(value, v)) {
                    Error(where, "bool='" + value + "' is not a bool");
                    ok = false;
                }
                b.argument = Value(v);
            } else if (key == "object") {
                ++arguments;
                kind = Value::Kind::Object;
                b.objectPath = value;
                b.hasObjectArgument = true;
            } else {
                Error(where, "unknown attribute '" + std::string(key) + "' on a binding");
                ok = false;
            }
        }
        if (b.targetPath.empty() || b.componentName.empty() || b.method.empty())
            return Error(where, "a binding needs target=, component= and method=");
        if (arguments > 1)
            return Error(where,
                         "a binding takes at most one of arg=, string=, number=, "
                         "bool=, object=");
        if (!ok) return;
        const TypeInfo* type = Registry::Find(b.componentName);
        if (!type) return Error(where, "unknown component type '" + b.componentName + "'");
        const MethodInfo* method = type->FindMethod(b.method);
        if (!method) return Error(where, b.componentName + " has no method '" + b.method + "'");
        // Without an argument of its own the call passes the event's value, if any.
        if (arguments == 1 && method->argument != kind)
            return Error(where, b.componentName + "." + b.method + " takes " +
                                    KindName(method->argument) + ", not " + KindName(kind));
        bindings.push_back(std::move(b));
    }

    // Where an include's content goes: under= names an object built before, "/" the
    // scene root; without it, where the include stands. False when there is no such place.
    bool PlaceOf(const Item& item, GameObject* parent, GameObject*& under, bool& root) {
        under = parent;
        // The defaults for an include without under=: inside the enclosing object, or at the scene
        // root when there is none.
        root = !parent;
        const Where where = At(*item.doc, item.node, "<include>");
        for (const pugi::xml_attribute& attr : item.node.attributes())
            if (std::string_view(attr.name()) != "file" && std::string_view(attr.name()) != "under")
                Error(where, "unknown attribute '" + std::string(attr.name()) + "' on <include>");
        const pugi::xml_attribute attr = item.node.attribute("under");
        if (!attr) return true;
        const std::string_view path = TrimBlanks(attr.value());
        // Handled apart because Resolve returns null for the root, which would look like a missing
        // object.
        if (path == "/") {
            under = nullptr;
            root = true;
            return true;
        }
        // Relative to the enclosing object, so a plain name is looked for among that object's
        // children.
        under = Resolve(path, parent);
        root = false;
        if (!under)
            Error(where, "under='" + std::string(path) + "': no such object (it must come before)");
        return under != nullptr;
    }

    void BuildSceneInclude(const Item& item, GameObject* parent) {
        Slot& slot = slots[static_cast<std::size_t>(item.slot)];
        GameObject* under = nullptr;
        if (!PlaceOf(item, parent, under, slot.root)) {
            slot.failed = true;
            return;
        }
        // Elements of the included file are attached straight to this object, or to the scene root
        // when slot.root is set.
        slot.object = under;
    }

    void BuildModelInclude(const Item& item, GameObject* parent) {
        GameObject* under = nullptr;
        bool root = false;
        if (!PlaceOf(item, parent, under, root)) return;
        const std::string file = item.node.attribute("file").value();
        const fs::path path =
            fs::path(file).is_absolute() ? fs::path(file) : item.doc->folder / file;
        // At the root the model is loaded into a sleeping holder, so it wakes with the
        // rest of the scene and not on its own.
        GameObject* holder = nullptr;
        if (root) {
            holder = scene->NewObject("model", nullptr);
            holder->SetActive(false);
        }
        try {
            // The path is built just as FlattenInclude built it for PrefetchModel, so both calls
            // name the model alike.
            GameObject* model = LoadModel(path.lexically_normal().string(),
                                          root ? holder->transform() : under->transform(), scene);
            if (root) {
                // The order matters: the state is saved, the model is put to sleep, and only then
                // does it leave the sleeping holder. Moved out while active, it would wake before
                // the scene is wired.
                const bool active = model->activeSelf();
                model->SetActive(false);
                model->transform()->SetParent(nullptr, false);
                roots.push_back({Ref<GameObject>(model), active});
            }
        } catch (const std::exception& e) {
            Error(At(*item.doc, item.node, "<include>"), e.what());
        }
        // Outside the try, so the holder is removed after a failed load too. On success the model
        // has already moved out and survives.
        if (holder) scene->DestroyNow(holder);
    }

    // --- wiring -----------------------------------------------------------------------

    void ResolveField(const FieldRef& r) {
        Component* c = r.component.get();
        if (!c) return;
        const std::string label = r.type->name + "." + r.field->name;
        try {
            // Kept because the trials below overwrite the field; when none of them fits, the old
            // value is put back.
            const FieldValue before = r.field->get(*c);
            const std::string_view path = TrimBlanks(r.value);
            // A blank value clears the field on purpose and is not an error.
            if (path.empty()) {
                r.field->set(*c, static_cast<Object*>(nullptr));
                return;
            }
            // Only the field's setter knows what it takes, so a candidate is set and read back; a
            // null afterwards means it was refused.
            auto accepted = [&](Object* candidate) {
                r.field->set(*c, candidate);
                const FieldValue now = r.field->get(*c);
                const auto* o = std::get_if<Object*>(&now);
                return o && *o;
            };
            GameObject* target = Resolve(path, c->gameObject());
            if (target && accepted(target)) return;
            // Scene objects go first, but one that the field refuses does not end the search: an
            // asset with the same name can still fill it.
            for (Object* asset : SceneAssets::Of(*scene).FindAll(path))
                if (accepted(asset)) return;
            r.field->set(*c, before);
            if (target)
                Error(r.where,
                      label + ": '" + PathOf(target) + "' has no component this field takes");
            else Error(r.where, label + ": no object or asset '" + std::string(path) + "'");
        } catch (const std::exception& e) {
            Error(r.where, label + "='" + r.value + "': " + e.what());
        }
    }

    void ResolveBinding(Binding& b) {
        Component* c = b.component.get();
        if (!c) return;
        GameObject* target = Resolve(TrimBlanks(b.targetPath), c->gameObject());
        if (!target) return Error(b.where, "target='" + b.targetPath + "': no such object");
        // The call is stored by component name and method, so a missing component is reported
        // here, while the element's position is still known.
        if (!target->GetComponent(b.componentName))
            return Error(b.where, "target '" + PathOf(target) + "' has no " + b.componentName);
        if (b.hasObjectArgument) {
            // Resolved from the component's own object, like target=, and not from the target.
            GameObject* arg = Resolve(TrimBlanks(b.objectPath), c->gameObject());
            if (!arg) return Error(b.where, "object='" + b.objectPath + "': no such object");
            b.argument = Value(static_cast<Object*>(arg));
        }
        b.event->access(*c).AddPersistentCall(
            {Ref<Object>(target), b.componentName, b.method, b.argument});
    }

    // Runs once, after the last item, so paths may point forwards as well as back. Resolved is set
    // at the end, which lets Activate through.
    void Wire() {
        for (const FieldRef& r : refs) ResolveField(r);
        for (Binding& b : bindings) ResolveBinding(b);
        refs.clear();
        bindings.clear();
        resolved = true;
    }

    void Activate() {
        // Does nothing before wiring is finished or on a second call. The flag is set before any
        // object wakes, so code that wakes and calls back cannot start it again.
        if (!resolved || activated) return;
        activated = true;
        CurrentScope scope(*scene);
        for (const RootRecord& r : roots)
            if (GameObject* go = r.object.get(); go && r.active) go->SetActive(true);
        roots.clear();
    }

    // The 2 stands for wiring and activation. With 3 assets and 5 items the total is 10; after the
    // assets and two items, 5 are done and progress is 0.5.
    std::size_t totalUnits() const { return assets.size() + items.size() + 2; }
    std::size_t doneUnits() const {
        return nextAsset + nextItem + (resolved ? 1 : 0) + (activated ? 1 : 0);
    }
};

// --- SceneLoader ------------------------------------------------------------------------

SceneLoader::SceneLoader(Scene* scene) : state_(std::make_unique<State>()) {
    // Throws when there is no scene at all; LoadFile and LoadText test for this first and log it
    // instead.
    state_->scene = scene ? scene : Scene::Current();
    if (!state_->scene) throw std::logic_error("SceneLoader with no scene to build into");
}

SceneLoader::~SceneLoader() = default;

bool SceneLoader::Open(const std::string& path) { return state_->Open(path, {}, false); }

// The name is used in messages and as the base folder for includes; no file of that name is read.
bool SceneLoader::OpenText(std::string_view xml, std::string fileName) {
    return state_->Open(fileName, std::string(xml), true);
}

bool SceneLoader::Step(int maxElements) {
    State& s = *state_;
    // True although nothing was built, so that the loop in Finish ends when Open has failed.
    if (!s.opened) return true;
    // At least one element per call, so a zero or negative argument cannot stall the load.
    int budget = std::max(1, maxElements);
    // Set up anew on each call, so the running scene is current again between steps.
    CurrentScope scope(*s.scene);
    // With a budget of 10, 4 assets and 20 items left, this call runs the 4 assets and builds 6
    // items. The cursor moves before the element is handled, so an element is not run twice.
    for (; budget > 0 && s.nextAsset < s.assets.size(); --budget)
        s.RunAsset(s.assets[s.nextAsset++]);
    for (; budget > 0 && s.nextItem < s.items.size(); --budget) s.Build(s.items[s.nextItem++]);
    if (budget > 0 && s.nextItem == s.items.size() && !s.resolved) {
        s.Wire();
        --budget;
    }
    // If wiring used the last of the budget, activation waits for the next call. When it is
    // deferred, Step reports completion after wiring, and the roots sleep until the caller uses
    // Activate.
    if (budget > 0 && s.resolved && !s.deferActivation) s.Activate();
    return s.resolved && (s.activated || s.deferActivation);
}

void SceneLoader::Finish() {
    while (!Step(1 << 30)) {
    }
}

// Has an effect only until activation has happened; objects already awake are not put back to
// sleep.
void SceneLoader::SetDeferActivation(bool defer) { state_->deferActivation = defer; }
void SceneLoader::Activate() { state_->Activate(); }

bool SceneLoader::opened() const { return state_->opened; }
// Everything is created and wired, but the roots may still be asleep; done() tells when they have
// been switched on.
bool SceneLoader::built() const { return state_->resolved; }
bool SceneLoader::done() const { return state_->activated; }

float SceneLoader::progress() const {
    // While activation is deferred the result stays below 1, because that unit is still open.
    if (!state_->opened) return 0.0f;
    return static_cast<float>(state_->doneUnits()) / static_cast<float>(state_->totalUnits());
}

int SceneLoader::errorCount() const { return state_->errors; }
Scene& SceneLoader::scene() const { return *state_->scene; }

// Needs no loader and touches no scene: it walks the includes just to start reading the models
// early. Unreadable or malformed files are passed over without a message, since Open reports them
// when the scene is really loaded.
void SceneLoader::PrefetchModels(const std::string& path) {
    std::set<std::string> seen;
    auto walk = [&seen](const fs::path& file, auto& self) -> void {
        // Marked before the file is read, so files that include each other end the walk, and a
        // shared file is read once.
        if (!seen.insert(file.lexically_normal().string()).second) return;
        std::string text;
        pugi::xml_document xml;
        // Parsing in place leaves xml pointing into text, so text is declared first and is
        // destroyed last.
        if (!ReadFile(file.string(), text) ||
            !xml.load_buffer_inplace(text.data(), text.size(), pugi::parse_default,
                                     pugi::encoding_utf8))
            return;
        // Matches includes at any depth, also those inside objects.
        for (const pugi::xpath_node& found : xml.select_nodes("//include[@file]")) {
            const fs::path name = found.node().attribute("file").value();
            const fs::path included =
                (name.is_absolute() ? name : file.parent_path() / name).lexically_normal();
            const std::string ext = LowerExtension(name.string());
            if (ext == ".glb" || ext == ".gltf") PrefetchModel(included.string());
            else if (ext == ".xml") self(included, self);
        }
    };
    walk(fs::path(path), walk);
}

// True means the file was opened and worked through, not that it was free of errors: bad elements
// appear in the log, and the count goes with the local loader.
bool SceneLoader::LoadFile(const std::string& path, Scene* scene) {
    if (!scene && !Scene::Current()) {
        Log::Error("Scene: no scene to load '" + path + "' into");
        return false;
    }
    SceneLoader loader(scene);
    if (!loader.Open(path)) return false;
    loader.Finish();
    return true;
}

// The same as LoadFile for text in memory, with fileName as in OpenText.
bool SceneLoader::LoadText(std::string_view xml, Scene* scene, std::string fileName) {
    if (!scene && !Scene::Current()) {
        Log::Error("Scene: no scene to load '" + fileName + "' into");
        return false;
    }
    SceneLoader loader(scene);
    if (!loader.OpenText(xml, std::move(fileName))) return false;
    loader.Finish();
    return true;
}

}  // namespace engine
