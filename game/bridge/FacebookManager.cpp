/*
 * Turns a share request into one native plug-in call and lets the log-in prompts through only when
 * GlobalVariables::socialLogIn is set. ShareTo stores the target in shareTo; SharePost finds its
 * picture through PictureFor and then uses the same string as the name of the plug-in method.
 * UserLogin sets the static isLogin, which SetLogedIn requires before it shows its popup.
 * ShowLogIn and otvaranjeStranice are coroutines that wait across frames before they act.
 */
#include "game/bridge/FacebookManager.h"

#include <array>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativePlugin.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/shell/MenuLookup.h"
#include "game/shell/MenuManager.h"

namespace game {

namespace {

using engine::PlayerPrefs;

struct Target {
    std::string_view name;
    const char* picture;  // null: sends nothing
};

// Each name serves twice, as the lookup key and as the plug-in method to call, so a rename here
// must be matched in the plug-in.
constexpr std::array<Target, 3> kTargets = {{
    {"ShareToAll", FacebookManager::kSquarePicture},
    {"ShareToTwitter", FacebookManager::kWidePicture},
    {"ShareToFacebook", nullptr},
}};

bool OverlayOpen() { return AnotherOverlayIsOpen() || CurrentMenuName() == "DailyReward"; }

}  // namespace

// Names match whole and case-sensitively. "ShareToTwitter" gives the data path followed by
// "/SaveForShareFacebookTwiter.png"; the constants bring their own leading slash. A null picture
// and an unknown name both give an empty string.
std::string FacebookManager::PictureFor(std::string_view target) {
    for (const Target& t : kTargets)
        if (t.name == target)
            return t.picture ? engine::Application::persistentDataPath() + t.picture
                             : std::string();
    return {};
}

void FacebookManager::Start() {
    permissions = {"publish_actions"};
    // Written only while the key is absent, so a value stored earlier survives.
    if (!PlayerPrefs::HasKey("FacebookLogin")) {
        PlayerPrefs::SetInt("FacebookLogin", 1);
        PlayerPrefs::Save();
    }
    languageManagerSrpit = gameObject()->GetComponent("LanguageManager");
    if (!GlobalVariables::socialLogIn && logInButton) logInButton->SetActive(false);
}

void FacebookManager::ShareTo(std::string type) {
    shareTo = std::move(type);
    SharePost(false);
}

void FacebookManager::SharePost(bool /*backToMenu*/) {
    // Leaves before the lookup, because this target's empty picture would otherwise be logged as
    // an unknown target.
    if (shareTo == "ShareToFacebook") return;
    engine::Log::Info("ShareTo: " + shareTo);
    const std::string picture = PictureFor(shareTo);
    if (picture.empty()) {
        engine::Log::Warning("ShareTo: no share target '" + shareTo + "'; nothing shared");
        return;
    }
    if (shareTo == "ShareToAll") engine::Log::Info("ShareToAll: the square picture " + picture);
    engine::NativePlugin::Current().Call(shareTo, {picture, ""});
}

void FacebookManager::UserLogin() { isLogin = true; }

void FacebookManager::AutoLogin() {
    if (isInit) UserLogin();
    else callLogin = true;
}

void FacebookManager::SetLogedIn() {
    // Only a sign-in that happened may say so.
    if (!GlobalVariables::socialLogIn || !isLogin) {
        engine::Log::Info("SetLogedIn: no social sign-in here; nothing shown");
        return;
    }
    if (MenuManager* menus = Menus()) menus->ShowMessageOnPopup(0);
}

void FacebookManager::SetActiveLikeFacebook(engine::GameObject* likeButton, bool flag) {
    // A null button keeps the one remembered from an earlier call.
    if (likeButton) likeFacebook = likeButton;
    // The mere presence of the key hides the button, whatever its value and whatever `flag` says.
    if (likeFacebook) likeFacebook->SetActive(flag && !PlayerPrefs::HasKey("LikeStranica"));
}

engine::Task FacebookManager::ShowLogIn() {
    // Waits for at least one end of frame, then for another as long as an overlay is open, so the
    // alert does not appear over it.
    do {
        co_await engine::EndOfFrame();
    } while (OverlayOpen());
    if (!GlobalVariables::socialLogIn) {
        engine::Log::Info("ShowLogIn: no social sign-in here; no log-in alert");
        co_return;
    }
    if (MenuManager* menus = Menus()) menus->ShowAlert(-1);
}

engine::Task FacebookManager::otvaranjeStranice(std::string url) {
    if (url.empty()) url = GlobalVariables::visitPageUrl;
    // Cleared before the wait, so only a departure noted during that second keeps the URL from
    // being opened.
    leftApp = false;
    // The network's own app ("fb://page/" + IDstranice) is not tried: the URL opener hands
    // the system web and mail addresses only, never an app scheme.
    engine::Log::Info("poceo da otvara");
    timeToShowNextElement = engine::Clock::Now() + std::chrono::seconds(1);
    // Unscaled frame time: a pinned wall clock (tests) would never reach the deadline.
    co_await engine::SecondsRealtime(1.0f);
    if (leftApp) {
        leftApp = false;
        engine::Log::Info("ima facebook aplikaciju trebalo bi");
        co_return;
    }
    engine::NativePlugin::Current().OpenURL(url);
    engine::Log::Info("nema facebook aplikaciju izgleda, otvara url");
}

void FacebookManager::Reset() {
    isLogin = false;
    IDstranice.clear();
}

ENGINE_REGISTER_COMPONENT(FacebookManager, engine::Component) {
    type.Field("shareTo", &FacebookManager::shareTo);
    type.Field("isInit", &FacebookManager::isInit);
    type.Field("logInButton", &FacebookManager::logInButton);
    type.Method("ShareTo", &FacebookManager::ShareTo);
    // The cast picks the overload without parameters; the bare name would be ambiguous.
    type.Method("SharePost", static_cast<void (FacebookManager::*)()>(&FacebookManager::SharePost));
    type.Method("UserLogin", &FacebookManager::UserLogin);
    type.Method("AutoLogin", &FacebookManager::AutoLogin);
    type.Method("SetLogedIn", &FacebookManager::SetLogedIn);
    type.Method("ShowLogIn", &FacebookManager::ShowLogIn);
    type.Method("otvaranjeStranice", &FacebookManager::otvaranjeStranice);
}

}  // namespace game
