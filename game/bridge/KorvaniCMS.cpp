#include "game/bridge/KorvaniCMS.h"

#include <array>
#include <cstdio>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/NativePlugin.h"
#include "engine/scene/SceneManager.h"
#include "game/shell/Input.h"
#include "game/shell/StandComponents.h"

namespace game {

namespace {

// Used both as the object's name and as the listening address, which have to stay equal for
// answers to arrive.
constexpr const char* kObjectName = "KorvaniCMS";

// Fetches the current plug-in on each call and does not keep it, so a plug-in installed later is
// picked up.
void Request(std::string_view method, std::vector<std::string> arguments = {}) {
    engine::NativePlugin::Current().Call(method, arguments);
}

// Splits "a#b#c" into `N` values; the last one keeps any further "#". False (and a log
// line) when the answer has fewer values: the plug-in never sends such a thing.
template <std::size_t N>
bool Split(std::string_view callback, std::string_view message, std::array<std::string, N>& out) {
    // `from` marks the start of the next value. For "Ready#7" and two values, the "#" is at 5,
    // out[0] becomes "Ready", `from` moves to 6 and the rest, "7", is out[1]. Empty values count:
    // "#7" gives "" and "7".
    std::size_t from = 0;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        const std::size_t hash = message.find('#', from);
        if (hash == std::string_view::npos) {
            engine::Log::Warning("KorvaniCMS." + std::string(callback) + ": '" +
                                 std::string(message) + "' has fewer than " + std::to_string(N) +
                                 " values; ignored");
            // Values cut before the shortage was noticed stay in `out`, so callers must not use it
            // after false.
            return false;
        }
        out[i] = std::string(message.substr(from, hash - from));
        from = hash + 1;
    }
    out[N - 1] = std::string(message.substr(from));
    return true;
}

struct DateTime {
    int day, month, year, hour, minute, second;
};

// Reads `count` decimal digits starting at `at`, with no sign or spaces allowed. It does not check
// the length, so the caller must make sure that the range lies inside the text.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        // For "2024" the value grows 2, 20, 202, 2024.
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// `month` must be 1 to 12, since it indexes the table directly. Century years are leap only when
// divisible by 400: February has 29 days in 2000 but 28 in 1900.
int DaysIn(int month, int year) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Exactly "dd.MM.yyyy HH:mm:ss", a real date and time of day.
bool ParseServerTime(std::string_view text, DateTime& t) {
    // The length is tested first, which makes the fixed positions here and in the Digits calls
    // below valid to read.
    if (text.size() != 19 || text[2] != '.' || text[5] != '.' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return false;
    if (!Digits(text, 0, 2, t.day) || !Digits(text, 3, 2, t.month) || !Digits(text, 6, 4, t.year) ||
        !Digits(text, 11, 2, t.hour) || !Digits(text, 14, 2, t.minute) ||
        !Digits(text, 17, 2, t.second))
        return false;
    // The month range has to be tested before DaysIn is called; the short-circuit keeps a month
    // such as 13 from indexing past its table. "29.02.2023 10:00:00" fails here, because that
    // February has 28 days.
    return t.year >= 1 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= DaysIn(t.month, t.year) && t.hour < 24 && t.minute < 60 && t.second < 60;
}

// The invariant culture's general pattern, "MM/dd/yyyy HH:mm:ss".
std::string InvariantText(const DateTime& t) {
    // Day and month change places: "05.03.2024 07:08:09" comes out as "03/05/2024 07:08:09".
    char text[96];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year,
                  t.hour, t.minute, t.second);
    return text;
}

KorvaniCMS* FindExactly(engine::Transform* t) {
    engine::GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return nullptr;
    for (auto& c : go->components()) {
        const engine::Component& component = *c;
        if (typeid(component) == typeid(KorvaniCMS)) return static_cast<KorvaniCMS*>(c.get());
    }
    for (engine::Transform* child : t->children())
        if (KorvaniCMS* found = FindExactly(child)) return found;
    return nullptr;
}

}  // namespace

// Searches the current scene's roots in order while `instance` is empty and keeps the first match.
// A search that finds nothing is not remembered, so each later call walks the scene again until a
// component turns up.
KorvaniCMS* KorvaniCMS::Instance() {
    if (!instance)
        if (engine::Scene* scene = engine::Scene::Current())
            for (engine::Transform* root : scene->roots())
                if (KorvaniCMS* found = FindExactly(root)) {
                    instance = found;
                    break;
                }
    return instance.get();
}

void KorvaniCMS::Awake() {
    // The name the plug-in addresses its answers to.
    gameObject()->SetName(kObjectName);
    // Follows the renaming, so the object that outlives scene loads already carries the name the
    // plug-in uses.
    if (transferObjectsBetweenScenes) engine::SceneManager::DontDestroyOnLoad(gameObject());
    engine::NativePlugin::Current().Listen(kObjectName);
}

// With `log` false the text is stored silently; it then stays in statusText until another
// operation replaces it.
void KorvaniCMS::SetStatus(std::string text, bool log) {
    statusText = std::move(text);
    if (log) LogStatus();
}

void KorvaniCMS::LogStatus() { engine::Log::Info(statusText); }

// --- requests --------------------------------------------------------------------------------

void KorvaniCMS::StartCMSAction(std::string actionName) {
    Request("startAction", {actionName});
    SetStatus("Kliknut je StartCMSAction za " + actionName, true);
}

void KorvaniCMS::ShowBanner(std::string actionName) {
    Request("showBanner", {actionName});
    SetStatus("Kliknut je ShowBanner", true);
}

// Calls the same plug-in method as the text overload but with an empty argument list.
void KorvaniCMS::ShowBanner(int /*ID*/) {
    Request("showBanner");
    SetStatus("Kliknut je ShowBanner", false);
}

void KorvaniCMS::HideBanner() {
    Request("hideBanner");
    SetStatus("Kliknut je HideBanner", true);
}

void KorvaniCMS::GetNativeID() {
    Request("getNativeId");
    engine::Log::Info("GetNativeID");
}

void KorvaniCMS::GetCurrentTimeFromServer() {
    Request("getCurrentTimeFromServer");
    SetStatus("Kliknuto je GetCurrentTimeFromServer", true);
}

void KorvaniCMS::IsActionLoaded(std::string actionName) {
    Request("isActionLoaded", {actionName});
    SetStatus("Kliknut je isActionLoaded za ID " + actionName, true);
}

void KorvaniCMS::GetValueFromServer(std::string optionName, std::string valueName) {
    Request("getValue", {optionName, valueName});
    SetStatus("Kliknut je GetValueFromServer sa optionName-om: : " + optionName +
                  " valueName-om: " + valueName,
              true);
}

void KorvaniCMS::IsVideoReady(int ID) {
    Request("isVideoReady", {std::to_string(ID)});
    SetStatus("Kliknut je isVideoReady za ID " + std::to_string(ID), false);
}

void KorvaniCMS::IsInterstitialReady(int ID) {
    Request("IsInterstitialReady", {std::to_string(ID)});
    SetStatus("Kliknut je IsInterstitialReady za ID " + std::to_string(ID), false);
}

// Numbers travel as decimal text, so 12 and 100 are sent as "12" and "100". The stored optionID
// and fieldID are not changed by this call.
void KorvaniCMS::GetValueFromServerWithValues(int option_ID, int field_ID) {
    Request("getValueFromServer", {std::to_string(option_ID), std::to_string(field_ID)});
    SetStatus("Kliknut je GetValueFromServer sa optionID-jem: " + optionID +
                  " , i fieldID-jem: " + fieldID,
              false);
}

// Sends whatever SetOptionID and SetFieldID stored last, so call those first; a field that was
// never set goes out as it stands.
void KorvaniCMS::GetValueFromServer() {
    Request("getValueFromServer", {optionID, fieldID});
    SetStatus("Kliknut je GetValueFromServer sa optionID-jem: " + optionID +
                  " , i fieldID-jem: " + fieldID,
              false);
}

void KorvaniCMS::ShowKorvaniCMSInterstial(int ID) {
    Request("ShowKorvaniCMSInterstitial", {std::to_string(ID)});
    SetStatus("Kliknut je ShowInterstial/VideoAd sa ID-jem: " + std::to_string(ID), false);
}

// Stored as text because that is the form in which GetValueFromServer passes it on.
void KorvaniCMS::SetOptionID(int value) { optionID = std::to_string(value); }

void KorvaniCMS::SetFieldID(int value) { fieldID = std::to_string(value); }

void KorvaniCMS::ShowVideoAd(int /*ID*/) {}

// --- callbacks -------------------------------------------------------------------------------

void KorvaniCMS::ModelShared(std::string path) {
    engine::Log::Info("ModelShared: " + (path.empty() ? std::string("no copy") : path));
    CallStandComponent("ModelMenager", "ShowExportPlace", path);
}

void KorvaniCMS::onCMSReady(std::string message) {
    // Matches the exact words "true" and "false". Other text changes neither the flag nor the
    // status, and the previous status line is logged again.
    if (message == "true") {
        cmsReady = true;
        // The native id is requested as soon as the plug-in reports ready, without waiting for a
        // caller.
        GetNativeID();
        statusText = "CMS je inicijalizovan :)";
    } else if (message == "false") {
        statusText = "Doslo je do greske, CMS jos uvek nije inicijalizovan!";
        cmsReady = false;
    }
    LogStatus();
}

void KorvaniCMS::BannerAlert(std::string message) {
    if (message == "Ready") {
        bannerReady = true;
        statusText = "Banner ready!";
    } else if (message == "Unavailable") {
        statusText = "Banner unavailable!";
    }
    LogStatus();
}

// The message selects a fixed status text. An unknown word falls through the chain, so the earlier
// status is logged once more.
void KorvaniCMS::VideoADAlert(std::string message) {
    if (message == "Ready") statusText = "VIDEO IS READY";
    else if (message == "NotReady") statusText = "Video nije dostupan";
    else if (message == "Started") statusText = "VIDEO AD STARTED";
    else if (message == "Ended") statusText = "VIDEO AD ENDED";
    else if (message == "Reward") statusText = "Dobio si nagradu od XXX coin-a";
    LogStatus();
}

void KorvaniCMS::InterstitialStatus(std::string message) {
    std::array<std::string, 2> v;
    // A malformed answer leaves before LogStatus, so statusText keeps its value and is not logged
    // again.
    if (!Split("InterstitialStatus", message, v)) return;
    // "Ready#3" gives "Interstitial sa ID-jem: 3 je dostupan". With a status word other than these
    // two, statusText stays as it was but is still logged.
    if (v[0] == "Ready") statusText = "Interstitial sa ID-jem: " + v[1] + " je dostupan";
    else if (v[0] == "NotReady") statusText = "Interstitial sa ID-jem: " + v[1] + " nije dostupan";
    LogStatus();
}

void KorvaniCMS::isActionLoadedResult(std::string message) {
    std::array<std::string, 2> v;
    if (!Split("isActionLoadedResult", message, v)) return;
    // v[1] is the action's name and, as the last value, may itself contain "#".
    if (v[0] == "Ready") statusText = "Action sa imenom: " + v[1] + " je dostupan";
    else if (v[0] == "NotReady") statusText = "Action sa imenom: " + v[1] + " nije dostupan";
    LogStatus();
}

void KorvaniCMS::ValueFromServer(std::string message) {
    std::array<std::string, 3> v;
    // The value comes last, so it may contain "#": "a#b#c#d" is read as option "a", field "b" and
    // value "c#d".
    if (!Split("ValueFromServer", message, v)) return;
    SetStatus(
        "Procitana vrednost za option:" + v[0] + " i field:" + v[1] + " sa servera je: " + v[2],
        true);
}

void KorvaniCMS::ReturnedValueFromServer(std::string message) {
    std::array<std::string, 3> v;
    if (!Split("ReturnedValueFromServer", message, v)) return;
    const std::string& option = v[0];
    const std::string& field = v[1];
    const std::string& value = v[2];
    // The first piece is printed as the value read, the second as optionID and the third as
    // fieldID, an order different from that of ValueFromServer. The comparisons are on text, so
    // "012" does not match "12".
    if (field == "12" && value == "100") {
        statusText = option + " , optionID: " + field + " , fieldID: " + value;
    } else if (field == "10" && (value == "83" || value == "102")) {
        // "5#10#83" becomes "Procitana vrednost 1 sa servera je: 5 , za optionID: 10 , za fieldID:
        // 83"; with 102 as the third piece the number shown is 2. Other pairs leave statusText
        // alone, and this callback does not log the status in either case.
        statusText = std::string("Procitana vrednost ") + (value == "83" ? "1" : "2") +
                     " sa servera je: " + option + " , za optionID: " + field +
                     " , za fieldID: " + value;
    }
}

void KorvaniCMS::RewardFinished(std::string amount) {
    statusText = "Reward finnished ";
    // An empty amount leaves only the general text, without the part that names the reward.
    if (!amount.empty()) statusText += "Nagrade : " + amount;
    LogStatus();
}

void KorvaniCMS::CurrentTime(std::string date) {
    DateTime t{};
    // Nothing from `t` is used unless the whole text passes, so a partly parsed time cannot reach
    // the status line.
    if (!ParseServerTime(date, t)) {
        engine::Log::Warning("KorvaniCMS.CurrentTime: '" + date +
                             "' is not a dd.MM.yyyy HH:mm:ss time; ignored");
        return;
    }
    SetStatus("Trenutno vreme na serveru je: " + InvariantText(t), true);
}

void KorvaniCMS::NativeAdsResults(std::string /*id*/) {}

// Passes the plug-in's request on to the game's Input; TurnOnUserInteraction is its counterpart.
void KorvaniCMS::TurnOffUserInteraction() {
    engine::Log::Info("TurnOffUserInteraction");
    Input::TurnOffUserInteraction();
}

void KorvaniCMS::TurnOnUserInteraction() {
    engine::Log::Info("TurnOnUserInteraction");
    Input::TurnOnUserInteraction();
}

// Clears only the static state. Existing components keep their texts and ids, and the next
// Instance() call searches the scene again.
void KorvaniCMS::Reset() {
    instance = nullptr;
    cmsReady = false;
    bannerReady = false;
}

ENGINE_REGISTER_COMPONENT(KorvaniCMS, engine::Component) {
    type.Field("statusText", &KorvaniCMS::statusText);
    type.Field("optionID", &KorvaniCMS::optionID);
    type.Field("fieldID", &KorvaniCMS::fieldID);
    type.Field("transferObjectsBetweenScenes", &KorvaniCMS::transferObjectsBetweenScenes);
    // Requests a button may make: those with at most one argument.
    type.Method("StartCMSAction", &KorvaniCMS::StartCMSAction);
    type.Method("ShowBanner",
                static_cast<void (KorvaniCMS::*)(std::string)>(&KorvaniCMS::ShowBanner));
    type.Method("HideBanner", &KorvaniCMS::HideBanner);
    type.Method("GetNativeID", &KorvaniCMS::GetNativeID);
    type.Method("GetCurrentTimeFromServer", &KorvaniCMS::GetCurrentTimeFromServer);
    type.Method("IsActionLoaded", &KorvaniCMS::IsActionLoaded);
    type.Method("IsVideoReady", &KorvaniCMS::IsVideoReady);
    type.Method("IsInterstitialReady", &KorvaniCMS::IsInterstitialReady);
    type.Method("GetValueFromServer",
                static_cast<void (KorvaniCMS::*)()>(&KorvaniCMS::GetValueFromServer));
    type.Method("ShowKorvaniCMSInterstial", &KorvaniCMS::ShowKorvaniCMSInterstial);
    type.Method("SetOptionID", &KorvaniCMS::SetOptionID);
    type.Method("SetFieldID", &KorvaniCMS::SetFieldID);
    type.Method("ShowVideoAd", &KorvaniCMS::ShowVideoAd);
    // The plug-in's answers.
    type.Method("onCMSReady", &KorvaniCMS::onCMSReady);
    type.Method("ModelShared", &KorvaniCMS::ModelShared);
    type.Method("BannerAlert", &KorvaniCMS::BannerAlert);
    type.Method("VideoADAlert", &KorvaniCMS::VideoADAlert);
    type.Method("InterstitialStatus", &KorvaniCMS::InterstitialStatus);
    type.Method("isActionLoadedResult", &KorvaniCMS::isActionLoadedResult);
    type.Method("ValueFromServer", &KorvaniCMS::ValueFromServer);
    type.Method("ReturnedValueFromServer", &KorvaniCMS::ReturnedValueFromServer);
    type.Method("RewardFinished", &KorvaniCMS::RewardFinished);
    type.Method("CurrentTime", &KorvaniCMS::CurrentTime);
    type.Method("NativeAdsResults", &KorvaniCMS::NativeAdsResults);
    type.Method("TurnOffUserInteraction", &KorvaniCMS::TurnOffUserInteraction);
    type.Method("TurnOnUserInteraction", &KorvaniCMS::TurnOnUserInteraction);
}

}  // namespace game
