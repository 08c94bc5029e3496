// FacebookManager: shares the finished design's picture through the native plug-in, opens
// the social page and keeps the social log-in state.
//
// Share targets are a fixed table: "ShareToAll" sends the square picture
// ("/SaveForShareInstagram.png"), "ShareToTwitter" the full-screen one
// ("/SaveForShareFacebookTwiter.png"), both from the data folder; "ShareToFacebook" sends
// nothing (that network's own sharing is not part of the game); any other name is logged
// and nothing is sent. The plug-in's method of the same name does the sharing (on the
// desktop it copies the picture into the pictures folder).
//
// The social sign-in exists only where GlobalVariables::socialLogIn says so. Without it the
// Options log-in button is hidden, no log-in alert is shown, no "logged in" popup appears,
// and the social page opens in the browser; the network's own app is never tried.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/Clock.h"

namespace game {

class FacebookManager : public engine::Component {
public:
    static constexpr const char* kSquarePicture = "/SaveForShareInstagram.png";
    static constexpr const char* kWidePicture = "/SaveForShareFacebookTwiter.png";

    std::string shareTo;                                  // the target, also the plug-in's method
    engine::Ref<engine::Component> languageManagerSrpit;  // texts
    std::vector<std::string> permissions;
    engine::Ref<engine::GameObject> likeFacebook;  // the invitation to like the page
    bool isInit = false;
    bool callLogin = false;
    bool leftApp = false;
    engine::Clock::TimePoint timeToShowNextElement{};
    engine::Ref<engine::GameObject> logInButton;  // the Options log-in offer
    static inline bool isLogin = false;           // the player asked to log in (this run)
    static inline std::string IDstranice;         // the social page's id (a setting)

    void ShareTo(std::string type);
    void SharePost() { SharePost(false); }
    void SharePost(bool backToMenu);
    // The picture `target` sends (a full path), or empty when the table has no such target
    // or it sends nothing.
    static std::string PictureFor(std::string_view target);

    void UserLogin();
    void AutoLogin();
    void SetLogedIn();
    void SetActiveLikeFacebook(engine::GameObject* likeButton, bool flag);
    engine::Task ShowLogIn();
    // Opens the social page; an empty `url` is the page of the settings.
    engine::Task otvaranjeStranice(std::string url);

    void Start() override;

    static void Reset();  // back to a fresh run (tests)
};

}  // namespace game
