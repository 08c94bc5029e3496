// NativePlugin: the phone-side plug-in the game talks to by text (adverts, named actions,
// remote values). The game calls a named method of the plug-in with text arguments and
// never waits; the plug-in answers later by calling a named method of a named scene
// object with one text argument.
//
// Answers go through Post: they are delivered by SendMessage at the start of a later
// frame (the input phase), never inside the call that caused them. On the desktop the
// plug-in is DesktopNativePlugin; a phone port installs its own, tests a recorder.
//
// Opening a URL with the system (the browser, the mail program) goes through the plug-in
// too. Only http, https and mailto addresses are opened, whatever plug-in is installed:
// a text from a setting or a resource never reaches the system as a command or an app
// scheme. Every address asked for is recorded, opened or not, so tests can read it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class NativePlugin {
public:
    virtual ~NativePlugin() = default;

    // The scene object named `receiver` is there to take answers (it has just been made).
    virtual void Listen(std::string_view receiver) { (void)receiver; }
    // A request of the game: `method` of the plug-in with text arguments.
    virtual void Call(std::string_view method, const std::vector<std::string>& arguments) = 0;

    // The installed plug-in; the platform's own (CreateDefault) until another is installed.
    static NativePlugin& Current();
    // The platform's stand-in: the desktop's (DesktopNativePlugin) or the browser's.
    static std::unique_ptr<NativePlugin> CreateDefault();
    // Installs `plugin`; null goes back to a fresh default plug-in. Answers not yet
    // delivered are dropped: they belonged to the plug-in that goes.
    static void Install(std::unique_ptr<NativePlugin> plugin);

    // Opens `url` with the system: true when handed over. The base class records it and
    // refuses what IsOpenableURL refuses; a plug-in adds the hand-over in Launch.
    bool OpenURL(std::string_view url);
    // http://host..., https://host... or mailto:..., without blanks or control characters.
    static bool IsOpenableURL(std::string_view url);
    // Every address OpenURL was asked for since the last ClearOpenedURLs, in order.
    static const std::vector<std::string>& openedURLs();
    static void ClearOpenedURLs();

    // Queues `method(text)` on the object named `receiver` for a later frame.
    static void Post(std::string receiver, std::string method, std::string text);
    // Answers queued and not yet delivered.
    static std::size_t pendingAnswers();

protected:
    // Hands an address that passed the checks to the system; false when it was not.
    // Without a system to hand it to, the address stays recorded only.
    virtual bool Launch(const std::string& url) {
        (void)url;
        return false;
    }
};

}  // namespace engine
