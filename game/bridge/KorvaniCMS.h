// KorvaniCMS: the game's end of the conversation with the phone-side plug-in (adverts,
// named actions, remote values). Requests become calls of the installed
// engine::NativePlugin with text arguments; the plug-in answers by calling the callbacks
// below by name on the scene object "KorvaniCMS", one text each, "#" between values.
//
// Every operation writes `statusText`, a diagnostic line in the team's own wording.
// A "#"-separated answer with too few values, or a time in another format, is logged and
// ignored. The object keeps its name and, with transferObjectsBetweenScenes, outlives
// scene loads (it must then be a root object).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace game {

class KorvaniCMS : public engine::Component {
public:
    static inline engine::Ref<KorvaniCMS> instance;
    static inline bool cmsReady = false;
    static inline bool bannerReady = false;

    std::string statusText;
    std::string optionID;
    std::string fieldID;
    bool transferObjectsBetweenScenes = true;

    // The one KorvaniCMS of the scene, found on first use; null when there is none.
    static KorvaniCMS* Instance();

    void Awake() override;

    // --- requests ---------------------------------------------------------------------------
    void StartCMSAction(std::string actionName);
    void ShowBanner(std::string actionName);
    void ShowBanner(int ID);  // the id is not sent
    void HideBanner();
    void GetNativeID();
    void GetCurrentTimeFromServer();
    void IsActionLoaded(std::string actionName);
    void GetValueFromServer(std::string optionName, std::string valueName);
    void IsVideoReady(int ID);
    void IsInterstitialReady(int ID);
    // Sends the given ids; the status line shows the stored ones.
    void GetValueFromServerWithValues(int option_ID, int field_ID);
    void GetValueFromServer();  // the stored optionID and fieldID
    void ShowKorvaniCMSInterstial(int ID);
    void SetOptionID(int value);
    void SetFieldID(int value);
    void ShowVideoAd(int ID);  // does nothing

    // --- callbacks --------------------------------------------------------------------------
    void onCMSReady(std::string message);
    void BannerAlert(std::string message);
    void VideoADAlert(std::string message);
    void InterstitialStatus(std::string message);    // status "#" id
    void isActionLoadedResult(std::string message);  // status "#" action name
    void ValueFromServer(std::string message);       // option "#" field "#" value
    void ReturnedValueFromServer(std::string message);
    void RewardFinished(std::string amount);
    void CurrentTime(std::string date);  // "dd.MM.yyyy HH:mm:ss"
    void NativeAdsResults(std::string id);
    void TurnOffUserInteraction();
    void TurnOnUserInteraction();
    // The copy of an exported 3D file is at `path` (empty: none was made); the stand's
    // model component says so on the popup.
    void ModelShared(std::string path);

    // Back to a fresh start (tests).
    static void Reset();

private:
    void SetStatus(std::string text, bool log);
    void LogStatus();
};

}  // namespace game
