#include "game/bridge/PrivacyPolicyLoader.h"

#include <pugixml.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/XmlReader.h"
#include "engine/platform/NativePlugin.h"
#include "engine/platform/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/shell/MenuLookup.h"

namespace game {

namespace {

// The function-local static is created on first use, so it does not depend on the initialization
// order of other globals.
engine::Ref<PrivacyPolicyLoader>& Instance() {
    static engine::Ref<PrivacyPolicyLoader> instance;
    return instance;
}

void SetLabel(engine::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace

void PrivacyPolicyLoader::Awake() {
    // The first component to wake keeps the slot; a later one destroys its whole game object,
    // including other components on it.
    if (Instance() && Instance().get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance() = this;
}

void PrivacyPolicyLoader::OnDestroy() {
    // Only the holder empties the slot. Without the test, destroying a duplicate would make the
    // app forget the real instance.
    if (Instance().get() == this) Instance().reset();
}

void PrivacyPolicyLoader::Start() {
    // The title is set here and not read from the document, so it is present even when loading
    // fails.
    DisablePanel();
    SetLabel(privacyPolicyTitleText.get(), "Privacy Policy");
    StartCoroutine(LoadPolicy(), "LoadPolicy");
}

engine::Task PrivacyPolicyLoader::LoadPolicy() {
    co_await engine::NextFrame();
    std::optional<std::string> text;
    // An exception is logged and leaves `text` empty, so the missing-resource warning below
    // follows it and the coroutine ends there.
    try {
        text = engine::Resources::LoadText(kResource);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("PrivacyPolicyLoader: ") + e.what());
    }
    if (!text) {
        engine::Log::Warning(std::string("PrivacyPolicyLoader: no resource '") + kResource +
                             "'; the panel keeps its texts");
        co_return;
    }
    if (!ReadDocument(*text)) co_return;
    SetLabel(privacyPolicyLink.get(), linkPrivacyPolicy);
    if (privacyPolicyText) {
        privacyPolicyText->supportRichText = true;
        privacyPolicyText->SetText(textPrivacyPolicy);
    }
    SetLabel(privacyPolicyEmail.get(), emailPrivacyPolicy);
    // Set before the layout pass, so loaded() turns true even when there is no contentHolder.
    loaded_ = true;
    // Off and on twice, a frame apart: the scrolled text's layout settles on the new size.
    if (!contentHolder) co_return;
    // The list ends with true, so the holder is left active.
    for (bool on : {false, true, false, true}) {
        contentHolder->SetActive(on);
        co_await engine::NextFrame();
    }
}

bool PrivacyPolicyLoader::ReadDocument(std::string_view xml) {
    std::unique_ptr<engine::XmlFile> doc;
    try {
        doc = engine::XmlFile::Parse(kResource, std::string(xml));
    } catch (const engine::XmlError& e) {
        engine::Log::Warning(std::string("PrivacyPolicyLoader: ") + e.what() +
                             "; the panel keeps its texts");
        return false;
    }
    for (pugi::xml_node s : doc->root().children("string")) {
        const std::string_view name = s.attribute("name").value();
        if (name == "privacy_policy_link_text") linkPrivacyPolicy = s.child("a").text().get();
        else if (name == "name_of_account" || name == "privacy_policy_body_text")
            textPrivacyPolicy += s.text().get();
        else if (name == "email") emailPrivacyPolicy += s.text().get();
    }
    return true;
}

void PrivacyPolicyLoader::EnablePanel() {
    if (!privacyPanel) return;
    // The three values change together: a visible panel takes input and a hidden one lets clicks
    // reach what lies behind it.
    privacyPanel->alpha = 1;
    privacyPanel->blocksRaycasts = true;
    privacyPanel->interactable = true;
}

void PrivacyPolicyLoader::DisablePanel() {
    if (!privacyPanel) return;
    privacyPanel->alpha = 0;
    privacyPanel->blocksRaycasts = false;
    privacyPanel->interactable = false;
}

// Any alpha above 0 counts as open, and a missing panel counts as closed.
bool PrivacyPolicyLoader::panelOpen() const { return privacyPanel && privacyPanel->alpha > 0; }

void PrivacyPolicyLoader::LateUpdate() {
    // It belongs to "Options": the back key or any other way out of it takes it along.
    if (panelOpen() && CurrentMenuName() != "Options") DisablePanel();
}

void PrivacyPolicyLoader::GoToSitePrivacyPolicy() {
    // The address comes from the document, so the string is filled only after ReadDocument has
    // found a link element.
    engine::NativePlugin::Current().OpenURL(linkPrivacyPolicy);
}

void PrivacyPolicyLoader::GoToEmail() {
    engine::NativePlugin::Current().OpenURL("mailto:" + emailPrivacyPolicy);
}

// The fields are the references set from outside the class; the methods are the actions reachable
// by name. The three loaded strings are not exposed.
ENGINE_REGISTER_COMPONENT(PrivacyPolicyLoader, engine::Component) {
    type.Field("privacyPanel", &PrivacyPolicyLoader::privacyPanel);
    type.Field("privacyPolicyTitleText", &PrivacyPolicyLoader::privacyPolicyTitleText);
    type.Field("privacyPolicyText", &PrivacyPolicyLoader::privacyPolicyText);
    type.Field("privacyPolicyLink", &PrivacyPolicyLoader::privacyPolicyLink);
    type.Field("privacyPolicyEmail", &PrivacyPolicyLoader::privacyPolicyEmail);
    type.Field("contentHolder", &PrivacyPolicyLoader::contentHolder);
    type.Method("EnablePanel", &PrivacyPolicyLoader::EnablePanel);
    type.Method("DisablePanel", &PrivacyPolicyLoader::DisablePanel);
    type.Method("GoToSitePrivacyPolicy", &PrivacyPolicyLoader::GoToSitePrivacyPolicy);
    type.Method("GoToEmail", &PrivacyPolicyLoader::GoToEmail);
}

}  // namespace game
