// DesktopNativePlugin: the phone-side plug-in's stand-in on the desktop. It speaks the
// plug-in's contract with the game's receiver "KorvaniCMS" but has no adverts and no
// server: it logs every request with its texts and answers on a later frame.
//
//   the receiver listens            → onCMSReady("true")
//   showBanner                      → BannerAlert("Unavailable")
//   isVideoReady(id)                → VideoADAlert("NotReady")
//   IsInterstitialReady(id), ShowKorvaniCMSInterstitial(id)
//                                   → InterstitialStatus("NotReady#" id)
//   isActionLoaded(name)            → isActionLoadedResult("NotReady#" name)
//   getCurrentTimeFromServer        → CurrentTime("dd.MM.yyyy HH:mm:ss"), Clock::Now in UTC
//   getValue(option, field)         → ValueFromServer(option "#" field "#" value)
//   getValueFromServer(option, field) → ReturnedValueFromServer(value "#" option "#" field)
//   startAction("Exit")             → asks the runtime to end the play (see below)
//   hideBanner, getNativeId, startAction(other) → logged only
//
// Remote values come from "native-values.txt" in the data folder, one value a line:
// "OPTION FIELD VALUE" (the value is the rest of the line; "#" starts a comment line).
// A missing file, a malformed line or an unknown pair read as "0", with a log line.
//
// "Exit" requests the normal end of play: the window's main loop stops and the program
// quits; headless, a running script still plays its remaining commands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/NativePlugin.h"

namespace engine {

class DesktopNativePlugin : public NativePlugin {
public:
    static constexpr const char* kReceiver = "KorvaniCMS";
    static constexpr const char* kValuesFile = "native-values.txt";
    static constexpr const char* kUnknownValue = "0";

    void Listen(std::string_view receiver) override;
    void Call(std::string_view method, const std::vector<std::string>& arguments) override;

    // The value the settings file holds for (option, field), or kUnknownValue.
    static std::string ReadValue(std::string_view option, std::string_view field);
    // "dd.MM.yyyy HH:mm:ss" of `time` in UTC.
    static std::string FormatServerTime(Clock::TimePoint time);
};

}  // namespace engine
