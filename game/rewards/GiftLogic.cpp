/*
 * Decides when the daily reward is due and pays coins for opened links. A start or a return to the
 * foreground runs GetServerTime, which notes the time and leads through CheckGiftLogic to
 * ChecklNotificationDailyRewards; that either shows the reward or starts a countdown ending in the
 * same check. Link gifts work through stored marks: opening a link sets the mark to 1, and
 * PayOpenedGifts pays and sets it to 0. The Disable methods hide used offers, and CloseInAPP
 * leaves the offers menu once none remains.
 */
#include "game/rewards/GiftLogic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Culture.h"
#include "engine/platform/NativePlugin.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/rewards/DailyRewards.h"
#include "game/shell/MenuLookup.h"
#include "game/shell/MenuManager.h"
#include "game/store/SaveMenager.h"

namespace game {

namespace {

using engine::PlayerPrefs;

// Must match the key in DailyRewards, which writes the date of a claim there.
constexpr const char* kLastKey = "lastDailyRewards";
// Three states: no key means the page was not visited, 1 that the gift is still to be paid, 0 that
// it has been paid. The key's presence alone uses up the offer.
constexpr const char* kVisitedKey = "visitedPage";
// 1 means a store page was opened and its gift is unpaid, 0 that it was paid. Unlike the page
// visit, it returns to 1 with the next store page.
constexpr const char* kDownloadKey = "DownLoadInstall";
constexpr const char* kCountdown = "ReciveNotificationDailyRewards";

engine::GameObject* Offer(const char* name) {
    return engine::GameObject::FindIncludingInactive(std::string(GiftLogic::kOfferGrid) + "/" +
                                                     name);
}

void Hide(engine::GameObject* go) {
    if (go) go->SetActive(false);
}

// The constants passed in are the ones PayOpenedGifts pays. An offer without a "Price/amount" text
// is skipped.
void ShowAmount(const char* offer, int coins) {
    engine::GameObject* go = Offer(offer);
    engine::Transform* amount = go ? go->transform()->Find("Price/amount") : nullptr;
    if (auto* label = amount ? amount->gameObject()->GetComponent<engine::Text>() : nullptr)
        label->SetText(std::to_string(coins));
}

bool LoggedIn() { return PlayerPrefs::GetString("FacebookLoged") == "true"; }

// The log-in offer is used once the player is logged in; where there is no sign-in
// (the desktop) it is never offered.
bool LogInOfferUsed() { return !GlobalVariables::socialLogIn || LoggedIn(); }

// DownloadInstall stores each opened address as a key of its own, so the last address's key tells
// whether that page was opened. back() requires a list that is not empty.
bool LastStorePageOffered() {
    return PlayerPrefs::HasKey(GlobalVariables::arrDownloadInstall.back());
}

}  // namespace

void GiftLogic::Start() {
    ShowAmount("VisitPageButton", kVisitPageCoins);
    ShowAmount("DownloadButton", kDownloadInstallCoins);
    DisableDownloadInstall();
    DisableVisitPage();
    DisableFacebookButton();
    // The start counts as coming to the foreground: a gift left unpaid by a kill is paid.
    ComeToForeground();
    PayOpenedGifts();
}

// Payment runs on leaving as well as on returning; the marks keep the second call from paying
// again.
void GiftLogic::OnApplicationPause(bool paused) {
    if (!paused) ComeToForeground();
    PayOpenedGifts();
}

void GiftLogic::ComeToForeground() {
    // A countdown begun before the pause is dropped, because the check started below measures the
    // remaining time anew.
    StopCoroutine(kCountdown);
    StartCoroutine(GetServerTime("checkAll"), "GetServerTime");
}

void GiftLogic::PayOpenedGifts() {
    if (PlayerPrefs::HasKey(kDownloadKey) && PlayerPrefs::GetInt(kDownloadKey) == 1) {
        // The mark is changed before AddMoney so that its commit stores both; the other way round,
        // a kill in between would leave the mark at 1 and the gift would be paid again at the next
        // start.
        PlayerPrefs::SetInt(kDownloadKey, 0);
        SaveMenager::AddMoney(kDownloadInstallCoins);  // one commit with the mark
    }
    if (PlayerPrefs::HasKey(kVisitedKey)) {
        if (PlayerPrefs::GetInt(kVisitedKey) == 1) {
            PlayerPrefs::SetInt(kVisitedKey, 0);
            SaveMenager::AddMoney(kVisitPageCoins);
        }
        PlayerPrefs::Save();
    }
}

// `mode` is taken by value because the coroutine outlives the call: a reference to the caller's
// temporary string would dangle after the first wait. That wait also lets the caller finish first,
// so at the start PayOpenedGifts runs before the reward check.
engine::Task GiftLogic::GetServerTime(std::string mode) {
    co_await engine::NextFrame();
    const std::string now = engine::Culture::FormatGeneralDateTime(engine::Clock::Now());
    // Without a time the chain ends here and no countdown is started; the next return to the
    // foreground tries again.
    if (now.empty()) co_return;
    GlobalVariables::serverDateTime = now;
    if (mode == "checkAll") CheckGiftLogic();
    else if (mode == "checkDaily") ChecklNotificationDailyRewards();
}

void GiftLogic::CheckGiftLogic() {
    if (GlobalVariables::serverDateTime == "----") return;
    // Storing the current time means that the first reward falls due one full period later, not at
    // once.
    if (!PlayerPrefs::HasKey(kLastKey)) {
        // The first day starts now.
        PlayerPrefs::SetString(kLastKey, GlobalVariables::serverDateTime);
        PlayerPrefs::Save();
    }
    // Goes through GetServerTime again, so the comparison uses a time read one frame later.
    StartCoroutine(GetServerTime("checkDaily"), "GetServerTime");
}

void GiftLogic::ChecklNotificationDailyRewards() {
    const auto now = engine::Culture::ParseGeneralDateTime(GlobalVariables::serverDateTime);
    if (!now) {
        engine::Log::Warning("GiftLogic: the time '" + GlobalVariables::serverDateTime +
                             "' does not read back in the culture; no reward check");
        return;
    }
    std::string stored = PlayerPrefs::GetString(kLastKey);
    auto last = engine::Culture::ParseGeneralDateTime(stored);
    // Dates are stored as text in the culture's format, so one written under another culture may
    // not parse. Counting then restarts from now, which leads to the countdown below and not to a
    // reward.
    if (!last) {
        engine::Log::Warning("GiftLogic: lastDailyRewards '" + stored + "' is no date in the " +
                             "culture '" + engine::Culture::Name() + "'; the first day starts now");
        stored = GlobalVariables::serverDateTime;
        PlayerPrefs::SetString(kLastKey, stored);
        PlayerPrefs::Save();
        last = now;
    }
    const auto period = std::chrono::seconds(GlobalVariables::durationMultiPlicator);
    const auto due = *last + period;
    engine::Log::Info("COMPARE  " + stored + "+++++++++++++++" + GlobalVariables::serverDateTime);
    engine::Log::Info(engine::Culture::FormatGeneralDateTime(due));
    // Strictly later: at the exact due moment the countdown below still runs for one second.
    if (*now > due) {
        // Passes the due moment and not the current time, because ShowDailyRewards measures a
        // missed day from it. No countdown follows on this path.
        if (auto* rewards = GetComponent<DailyRewards>()) rewards->ShowDailyRewards(due);
        engine::Log::Info("Show daily");
        return;
    }
    // A clock set far back would ask for years: wait one period at most, then look again.
    const double remaining = std::clamp(std::chrono::duration<double>(due - *now).count(), 0.0,
                                        static_cast<double>(period.count()));
    engine::Log::Info("remainingSec " + std::to_string(static_cast<long long>(remaining)));
    // The cast drops the fraction and the added second makes up for it, so the wait does not end
    // early: 12.7 seconds left becomes 13. With a 24-hour period and a clock set back ten days,
    // the clamp gives 86400 and the wait is 86401 seconds.
    StartCountdown(static_cast<int>(remaining) + 1);
}

// Stopping the running countdown first keeps two of them from both starting a check.
void GiftLogic::StartCountdown(int seconds) {
    StopCoroutine(kCountdown);
    StartCoroutine(ReciveNotificationDailyRewards(seconds), kCountdown);
}

engine::Task GiftLogic::ReciveNotificationDailyRewards(int secDuration) {
    engine::Log::Info("Cekam za daily " + std::to_string(secDuration));
    co_await engine::Seconds(static_cast<float>(secDuration));
    // The elapsed wait is not taken as proof that the reward is due; the time is read and compared
    // again.
    StartCoroutine(GetServerTime("checkDaily"), "GetServerTime");
}

void GiftLogic::OpenUrl(std::string url) { engine::NativePlugin::Current().OpenURL(url); }

// `visitPage` false opens the rating page, which sets a mark but pays no coins; true opens the
// page that earns the gift.
void GiftLogic::VisitPage(bool visitPage) {
    if (!visitPage) {
        OpenUrl(GlobalVariables::rateUrlANDROID);
        PlayerPrefs::SetInt("ratedApp", 1);
        PlayerPrefs::Save();
        return;
    }
    // With no address nothing is marked, so the offer stays available.
    if (GlobalVariables::visitPageUrl.empty()) return;
    OpenUrl(GlobalVariables::visitPageUrl);
    // The gift is paid once: a page visited before is only opened.
    if (PlayerPrefs::HasKey(kVisitedKey)) return;
    // Only marks the gift as unpaid; PayOpenedGifts pays it at the next pause, return or start.
    PlayerPrefs::SetInt(kVisitedKey, 1);
    PlayerPrefs::Save();
    DisableVisitPage();
}

void GiftLogic::DownloadInstall() {
    const std::string url = Parser::GetUrlDownloadInstall();
    // The text "null" is the parser's answer when it has no page to give; nothing is opened or
    // marked then.
    if (url == "null") return;
    OpenUrl(url);
    engine::Log::Info("Otvara url " + url);
    // The address becomes a key, which records this page as opened, while the shared mark set next
    // makes its gift payable.
    PlayerPrefs::SetInt(url, 1);
    PlayerPrefs::SetInt(kDownloadKey, 1);
    PlayerPrefs::Save();
    DisableDownloadInstall();
}

// The button stays until the last store page has been opened, since the earlier ones each bring a
// gift of their own.
void GiftLogic::DisableDownloadInstall() {
    if (!LastStorePageOffered()) return;
    Hide(Offer("DownloadButton"));
    CloseInAPP();
}

void GiftLogic::DisableVisitPage() {
    if (!PlayerPrefs::HasKey(kVisitedKey)) return;
    Hide(Offer("VisitPageButton"));
    CloseInAPP();
}

void GiftLogic::DisableFacebookButton() {
    engine::Log::Info("DisableFacebookButton()");
    if (!LogInOfferUsed()) return;
    Hide(Offer("FacebookLoginButton"));
    CloseInAPP();
}

bool GiftLogic::AllOffersUsed() const {
    return LogInOfferUsed() && PlayerPrefs::HasKey(kVisitedKey) && LastStorePageOffered();
}

// Each Disable method ends here, so whichever offer is used up last closes the menu, in any order.
// Until then the call does nothing.
void GiftLogic::CloseInAPP() {
    if (!AllOffersUsed()) return;
    // Goes back only if the offers menu is the current one; otherwise the player would be taken
    // out of some other menu.
    if (CurrentMenuName() == "InAppAndroid")
        if (MenuManager* menus = Menus()) menus->BackToLastMenu();
    engine::GameObject* counter = engine::GameObject::FindIncludingInactive(kCoinCounter);
    if (!counter) return;
    // With nothing left to offer, both ways in from the coin counter are closed: its plus button
    // is hidden and the counter itself stops reacting.
    if (engine::Transform* plus = counter->transform()->Find("Button"))
        plus->gameObject()->SetActive(false);
    if (auto* button = counter->GetComponent<engine::Button>()) button->SetInteractable(false);
}

// Forgets which store pages were opened but leaves the payment mark alone, so a gift still unpaid
// is not lost.
void GiftLogic::RemoveDownloadInstallFromPreferences() {
    for (const std::string& url : GlobalVariables::arrDownloadInstall) PlayerPrefs::DeleteKey(url);
    PlayerPrefs::Save();
}

ENGINE_REGISTER_COMPONENT(GiftLogic, engine::Component) {
    type.Method("VisitPage", &GiftLogic::VisitPage);
    type.Method("DownloadInstall", &GiftLogic::DownloadInstall);
    type.Method("DisableVisitPage", &GiftLogic::DisableVisitPage);
    type.Method("DisableFacebookButton", &GiftLogic::DisableFacebookButton);
    type.Method("DisableDownloadInstall", &GiftLogic::DisableDownloadInstall);
    type.Method("CloseInAPP", &GiftLogic::CloseInAPP);
    type.Method("RemoveDownloadInstallFromPreferences",
                &GiftLogic::RemoveDownloadInstallFromPreferences);
    type.Method("GetServerTime", &GiftLogic::GetServerTime);
    type.Method("ReciveNotificationDailyRewards", &GiftLogic::ReciveNotificationDailyRewards);
    type.Method("OpenUrl", &GiftLogic::OpenUrl);
}

}  // namespace game
