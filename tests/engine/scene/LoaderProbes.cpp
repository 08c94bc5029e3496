/*
 * Gives the scene loader tests components and assets whose behaviour can be read back afterwards.
 * Components write what happens to them into one shared journal, and their fields, methods and
 * events are registered under the names scene files use. A static initialiser adds two asset
 * elements and a resolver for assets asked for by path, so linking this code in is enough to make
 * them available.
 */
#include "LoaderProbes.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/SceneAssets.h"

namespace scenetest {

// Made on first use, so it exists whichever code asks for it first. The tests share the one list,
// and entries stay until someone clears them.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

bool Logged(const std::string& entry) {
    return std::find(Journal().begin(), Journal().end(), entry) != Journal().end();
}

void LoaderProbe::Awake() {
    // Records whether the reference was already filled in when Awake ran, which cannot be told
    // once loading is over.
    otherSetInAwake = static_cast<bool>(other);
    Journal().push_back("Awake " + name());
}

ENGINE_REGISTER_COMPONENT(LoaderTarget, engine::Component) {
    type.Method("Hit", &LoaderTarget::Hit);
    type.Method("Say", &LoaderTarget::Say);
    type.Method("Count", &LoaderTarget::Count);
    type.Method("Toggle", &LoaderTarget::Toggle);
    type.Method("Pick", &LoaderTarget::Pick);
}

// The members otherSetInAwake and updates are not registered: the probe sets them itself, and a
// scene file has no name for them.
ENGINE_REGISTER_COMPONENT(LoaderProbe, engine::Component) {
    type.Field("count", &LoaderProbe::count);
    type.Field("speed", &LoaderProbe::speed);
    type.Field("flag", &LoaderProbe::flag);
    type.Field("label", &LoaderProbe::label);
    type.Field("size", &LoaderProbe::size);
    type.Field("offset", &LoaderProbe::offset);
    type.Field("tint", &LoaderProbe::tint);
    type.Field("other", &LoaderProbe::other);
    type.Field("target", &LoaderProbe::target);
    type.Event("onPing", &LoaderProbe::onPing);
    type.Event("onValue", &LoaderProbe::onValue);
}

ENGINE_REGISTER_COMPONENT(LoaderRect, engine::Transform) {
    type.Field("anchor", &LoaderRect::anchor);
}

ENGINE_REGISTER_COMPONENT(LoaderAssetUser, engine::Component) {
    type.Field("asset", &LoaderAssetUser::asset);
}

// The lambda runs during static initialisation, for the sake of its registrations; the value it
// returns merely gives the constant something to hold.
[[maybe_unused]] static const bool assetHandlerRegistered = [] {
    SceneAssets::RegisterHandler(
        "loaderasset", [](const pugi::xml_node& e, SceneAssets& assets, const SceneSource&) {
            const std::string name = e.attribute("name").value();
            if (name.empty()) throw std::runtime_error("a loaderasset needs a name");
            auto asset = std::make_shared<LoaderAsset>(name);
            asset->value = e.attribute("value").value();
            assets.Add(name, asset);
        });
    // Runs after every <loaderasset>, wherever it stands in the file.
    SceneAssets::RegisterHandler(
        "loaderassetcopy",
        [](const pugi::xml_node& e, SceneAssets& assets, const SceneSource&) {
            auto asset = std::make_shared<LoaderAsset>(e.attribute("name").value());
            LoaderAsset* source = assets.Find<LoaderAsset>(e.attribute("of").value());
            // A source with the value "red" gives "red copy". One that cannot be found gives
            // "missing" instead of an exception, so a test can read the outcome from the asset.
            asset->value = source ? source->value + " copy" : "missing";
            assets.Add(asset->name(), asset);
        },
        1);
    // Assets on demand, as resources loaded by path are.
    SceneAssets::AddResolver([](std::string_view name) -> std::shared_ptr<Object> {
        // Null means the name is not one this resolver makes. Otherwise the asset keeps the full
        // name, prefix included.
        if (!name.starts_with("Resources/")) return nullptr;
        auto asset = std::make_shared<LoaderAsset>(std::string(name));
        asset->value = "loaded";
        return asset;
    });
    return true;
}();

}  // namespace scenetest
