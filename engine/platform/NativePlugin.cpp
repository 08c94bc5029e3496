#include "engine/platform/NativePlugin.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

struct Answer {
    std::string receiver;
    std::string method;
    std::string text;
    long long frame = 0;  // the frame it was posted in
};

struct Bridge {
    std::unique_ptr<NativePlugin> plugin;
    // Two lists swapped each frame: delivering allocates nothing once they have grown.
    std::vector<Answer> queue, delivering;
    int hook = 0;
    std::vector<std::string> urls;  // every address asked for
};

Bridge& State() {
    static Bridge b;
    return b;
}

void Deliver() {
    Bridge& b = State();
    if (b.queue.empty()) return;
    const long long frame = Time::frameCount();
    b.delivering.clear();
    std::swap(b.queue, b.delivering);
    // An answer may cause requests whose answers land in the queue for the next frame.
    for (Answer& a : b.delivering) {
        if (a.frame == frame) {
            b.queue.push_back(std::move(a));
            continue;
        }
        SendMessage(a.receiver, a.method, a.text);
    }
    b.delivering.clear();
}

}  // namespace

NativePlugin& NativePlugin::Current() {
    Bridge& b = State();
    if (!b.plugin) b.plugin = CreateDefault();
    return *b.plugin;
}

void NativePlugin::Install(std::unique_ptr<NativePlugin> plugin) {
    Bridge& b = State();
    b.queue.clear();
    b.plugin = std::move(plugin);
}

void NativePlugin::Post(std::string receiver, std::string method, std::string text) {
    Bridge& b = State();
    // Stays once added: a hook removed mid-phase would make the runtime skip the next one.
    if (!b.hook) b.hook = Runtime::AddHook(Runtime::Phase::Input, [] { Deliver(); });
    b.queue.push_back(
        {std::move(receiver), std::move(method), std::move(text), Time::frameCount()});
}

std::size_t NativePlugin::pendingAnswers() { return State().queue.size(); }

bool NativePlugin::IsOpenableURL(std::string_view url) {
    const auto blankOrControl = [](unsigned char c) { return c <= 0x20 || c == 0x7F; };
    if (url.empty() || url.size() > 2048 || std::any_of(url.begin(), url.end(), blankOrControl))
        return false;
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "mailto") return !rest.empty();
    if (scheme != "http" && scheme != "https") return false;
    // A host must follow: "https://" alone or "https:foo" is no page.
    return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
}

bool NativePlugin::OpenURL(std::string_view url) {
    State().urls.emplace_back(url);
    if (!IsOpenableURL(url)) {
        Log::Warning("OpenURL: '" + std::string(url) +
                     "' is not an http, https or mailto address; not opened");
        return false;
    }
    return Launch(std::string(url));
}

const std::vector<std::string>& NativePlugin::openedURLs() { return State().urls; }

void NativePlugin::ClearOpenedURLs() { State().urls.clear(); }

}  // namespace engine
