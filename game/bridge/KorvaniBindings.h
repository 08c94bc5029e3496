// The iOS senders of the phone-side plug-in: each passes one text to its native entry
// point, and only on iOS; elsewhere they do nothing. The entry point is looked up on
// first use; an app built without it raises NativeEntryPointMissing. No game code calls
// them yet.
#pragma once

#include <stdexcept>
#include <string>

namespace game {

class NativeEntryPointMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class KorvaniCMSBinding {
public:
    static void sendMessage(const std::string& appSignature);  // "_sendMessage"
};

class KorvaniFlurryBinding {
public:
    static void sendMessage(const std::string& appSignature);  // "_sendMessageFlurry"
};

class KorvaniOtherMessagesBinding {
public:
    static void sendMessage(const std::string& appSignature);  // "_sendMessageOther"
};

}  // namespace game
