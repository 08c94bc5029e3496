// PrivacyPolicyLoader: the privacy-policy panel, filled from the text resource
// "privacy_policy" (an XML document of "string" elements, each with a "name"):
//
//   "privacy_policy_link_text"  its child "a" is the policy's address (replaces the last)
//   "name_of_account"           appended to the policy text
//   "privacy_policy_body_text"  appended to the policy text
//   "email"                     appended to the contact address
//
// in document order. A missing or malformed resource is logged and leaves the texts as
// they are. The panel is a canvas group shown over "Options" (EnablePanel) and hidden
// (DisablePanel) by its close button or as soon as "Options" is no longer open. One per app.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class PrivacyPolicyLoader : public engine::Component {
public:
    static constexpr const char* kResource = "privacy_policy";

    engine::Ref<engine::CanvasGroup> privacyPanel;
    engine::Ref<engine::Text> privacyPolicyTitleText, privacyPolicyText, privacyPolicyLink,
        privacyPolicyEmail;
    engine::Ref<engine::GameObject> contentHolder;
    std::string textPrivacyPolicy, linkPrivacyPolicy, emailPrivacyPolicy;

    void EnablePanel();
    void DisablePanel();
    bool panelOpen() const;
    void GoToSitePrivacyPolicy();
    void GoToEmail();
    // Applies a privacy document's text to the three strings; false (logged, nothing
    // changed) when it is not a well-formed document.
    bool ReadDocument(std::string_view xml);
    bool loaded() const { return loaded_; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Task LoadPolicy();
    bool loaded_ = false;
};

}  // namespace game
