/*
 * Forwards a text to a C function found by name in the running process. Each sendMessage owns a
 * function-local static NativeSender, so a successful lookup is kept for later calls.
 */
#include "game/bridge/KorvaniBindings.h"

#include <dlfcn.h>

#include "engine/platform/Application.h"

namespace game {

namespace {

using EntryPoint = void (*)(const char*);

// One entry point, found in the running program the first time it is needed.
class NativeSender {
public:
    // Keeps the pointer, not a copy, so the name must outlive the sender; the callers pass
    // literals.
    explicit NativeSender(const char* name) : name_(name) {}

    void Send(const std::string& text) {
        if (engine::Application::platform() != "iOS") return;
        // A failed lookup leaves entry_ null, so the next call searches again and throws again if
        // the symbol is still absent.
        if (!entry_) entry_ = reinterpret_cast<EntryPoint>(dlsym(RTLD_DEFAULT, name_));
        if (!entry_)
            throw NativeEntryPointMissing(std::string("native entry point ") + name_ +
                                          " is not supported by this build");
        entry_(text.c_str());
    }

private:
    const char* name_;
    EntryPoint entry_ = nullptr;
};

}  // namespace

void KorvaniCMSBinding::sendMessage(const std::string& appSignature) {
    static NativeSender sender("_sendMessage");
    sender.Send(appSignature);
}

void KorvaniFlurryBinding::sendMessage(const std::string& appSignature) {
    static NativeSender sender("_sendMessageFlurry");
    sender.Send(appSignature);
}

void KorvaniOtherMessagesBinding::sendMessage(const std::string& appSignature) {
    static NativeSender sender("_sendMessageOther");
    sender.Send(appSignature);
}

}  // namespace game
