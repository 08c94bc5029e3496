// GiftLogic: the clock of the daily reward and the one-off coin gifts of the coins panel
// "InAppAndroid" (visit the social page: 50 coins; download one of our other apps: 100).
//
// Whenever the app comes to the foreground (and once when it starts) it takes the local
// date and time in the device's culture and decides whether a daily reward is due (every
// durationMultiPlicator seconds after the last claim); if not, a countdown waits for it
// while the app runs. A gift's page is opened through the native bridge's URL opener and
// the gift is paid at the next change between background and foreground (the player left
// to look at the page), at the latest when the app starts again.
//
// The stored date is text in the culture; one that no longer reads (the region settings
// changed) counts as missing: the first day starts now. A countdown never exceeds one
// period, however far the clock was set back: when it ends the check simply runs again.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class GiftLogic : public engine::Component {
public:
    static constexpr int kVisitPageCoins = 50;
    static constexpr int kDownloadInstallCoins = 100;
    static constexpr const char* kOfferGrid =
        "UiCanvasMainMenu/InAppAndroid/Background/MenuHolder/MenuGrid";
    static constexpr const char* kCoinCounter = "UiCanvasMainMenu/Panel/Panel1/HolderMoneyAndroid";

    // true: the "VisitPageButton" gift; false: the game's store page, to rate it.
    void VisitPage(bool visitPage);
    // The "DownloadButton" gift: the next of the six store pages not yet offered.
    void DownloadInstall();
    // Hide the offers used; the coins panel closes when all are.
    void DisableVisitPage();
    void DisableFacebookButton();
    void DisableDownloadInstall();
    void CloseInAPP();
    // Forgets which store pages were offered (a reset; no button calls it).
    void RemoveDownloadInstallFromPreferences();

    engine::Task GetServerTime(std::string mode);  // "checkAll" or "checkDaily"
    engine::Task ReciveNotificationDailyRewards(int secDuration);
    // Opens `url` with the system through the native bridge; a refused one is logged.
    void OpenUrl(std::string url);

    void CheckGiftLogic();
    void ChecklNotificationDailyRewards();

    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    void ComeToForeground();
    // Pays the gifts whose pages were opened; each is marked paid in the same commit.
    void PayOpenedGifts();
    void StartCountdown(int seconds);
    bool AllOffersUsed() const;
};

}  // namespace game
