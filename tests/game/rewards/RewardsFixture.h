// The real game scene for the reward and gift tests, started as the app starts it (the
// player record first) on one data folder, with the wall clock pinned and the dates in
// German (a real culture, whatever this machine's environment says). Reads what the player
// sees (the panel, its rows, the coins) and what the preferences file on disk holds.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Culture.h"
#include "engine/platform/NativePlugin.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/bridge/FacebookManager.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/shell/Input.h"
#include "game/shell/MenuLookup.h"
#include "game/store/SaveMenager.h"
#include "support/HeadlessGame.h"

namespace rewardstest {

using engine::Clock;

inline const Clock::TimePoint kDay0 = Clock::TimePoint(std::chrono::seconds(1772366400));
inline constexpr const char* kGrid = "UiCanvasMainMenu/DailyReward/Background/MenuHolder/MenuGrid";
inline constexpr const char* kOffers =
    "UiCanvasMainMenu/InAppAndroid/Background/MenuHolder/MenuGrid";

inline std::chrono::system_clock::duration Hours(double h) {
    return std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(h * 3600));
}

class RewardsGame {
public:
    RewardsGame() : game_(1280, 720) {
        engine::Culture::Set("de_DE");
        engine::NativePlugin::ClearOpenedURLs();
        Clock::Set(kDay0);
    }
    ~RewardsGame() {
        engine::Culture::Set({});
        engine::NativePlugin::ClearOpenedURLs();
    }

    testing_support::HeadlessGame& game() { return game_; }
    bool available() const { return game_.available(); }

    // A start of the app: the store read afresh, the player record, the game scene, and
    // a second for the first checks and the panel's opening.
    void Start() {
        engine::PlayerPrefs::Close();
        game::GlobalVariables::Reset();
        game::SaveMenager::Reset();
        game::Input::Reset();
        game::FacebookManager::Reset();
        game::SaveMenager::SetPlayer();
        ASSERT_TRUE(game_.LoadScene("Game"));
        game_.StepSeconds(1.0f);
    }
    // The app to the background and back, and some play (a panel opens in a second).
    void LeaveAndReturn(float seconds = 1.0f) {
        const engine::ScriptResult r =
            game_.Play("pause\nresume\nseconds " + std::to_string(seconds));
        ASSERT_TRUE(r.ok) << r.message;
    }

    bool PanelOpen() const {
        engine::GameObject* panel =
            engine::GameObject::FindIncludingInactive("UiCanvasMainMenu/DailyReward");
        return panel && panel->activeInHierarchy() && game::CurrentMenuName() == "DailyReward";
    }
    // The day the panel offers (its row's mark and an enabled Claim), or 0.
    int DayOffered() const {
        int offered = 0;
        for (int day = 1; day <= 5; ++day) {
            const std::string row = std::string(kGrid) + "/Day_" + std::to_string(day);
            auto* arrow = engine::GameObject::FindIncludingInactive(row + "/Arrow");
            auto* claim = engine::GameObject::FindIncludingInactive(row + "/Claim");
            auto* button = claim ? claim->GetComponent<engine::Button>() : nullptr;
            if (arrow && arrow->activeSelf() && button && button->interactable()) {
                EXPECT_EQ(offered, 0) << "two days offered";
                offered = day;
            }
        }
        return offered;
    }
    bool TapClaim(int day) {
        return game_.TapObject(std::string(kGrid) + "/Day_" + std::to_string(day) + "/Claim");
    }

    // What the preferences file on disk holds under `key`, as text; none when absent.
    std::optional<std::string> OnDisk(const char* key) const {
        sqlite3* db = nullptr;
        std::optional<std::string> out;
        if (sqlite3_open_v2(engine::PlayerPrefs::databasePath().c_str(), &db, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
            if (st && sqlite3_step(st) == SQLITE_ROW)
                out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return out;
    }

private:
    testing_support::HeadlessGame game_;
};

}  // namespace rewardstest

#define REWARDS_GAME(r)         \
    rewardstest::RewardsGame r; \
    if (!r.available()) GTEST_SKIP() << "no headless display"
