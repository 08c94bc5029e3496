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
//   ShareToAll(picture, text), ShareToTwitter(picture, text)
//                                   → the picture copied into the share folder (below)
//   ShareModel(file, text)          → the 3D file copied there the same way, then
//                                     ModelShared(the copy's path; empty when not copied)
//
// Sharing: the desktop has no share sheet, so a shared picture is copied where the player
// finds it: ~/Pictures/Heelcraft/ (the XDG pictures folder, from $XDG_PICTURES_DIR or
// user-dirs.dirs), or the data folder's "shared/" when headless. The copy is named after
// the local time ("Heelcraft-2026-03-14-093000.png", "-2" and on when taken), written
// atomically, and its path is logged.
//
// URLs: with a window, an address that passed the checks (NativePlugin::OpenURL) is handed
// to xdg-open, run directly with the address as its one argument (no shell); headless, or
// with no display at all (logic tests), it is only recorded and logged.
//
// Remote values come from "native-values.txt" in the data folder, one value a line:
// "OPTION FIELD VALUE" (the value is the rest of the line; "#" starts a comment line).
// A missing file, a malformed line or an unknown pair read as "0", with a log line.
//
// "Exit" requests the normal end of play: the window's main loop stops and the program
// quits; headless, a running script still plays its remaining commands.
#pragma once

#include <filesystem>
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

    // The share methods this plug-in has.
    static bool IsShareMethod(std::string_view method);
    // Where shared pictures go now (see above); not created.
    static std::filesystem::path ShareFolder();
    // Copies `picture` into the share folder; the copy's path, or empty (logged) when
    // there is no such picture or it cannot be written.
    // `into` another folder than ShareFolder's.
    static std::filesystem::path SharePicture(const std::filesystem::path& picture,
                                              const std::filesystem::path& into = {});

protected:
    bool Launch(const std::string& url) override;
    // startAction("Exit"): the end of play (above).
    virtual void Exit();
    // ShareToAll, ShareToTwitter, ShareModel: the file copied into the share folder (above);
    // where it went, for the player (empty when nothing was shared).
    virtual std::string Share(const std::filesystem::path& file, const std::string& text);
};

}  // namespace engine
