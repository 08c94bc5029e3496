// DailyRewards: the reward panel "DailyReward" and the claim of the day's coins. A five-day
// streak: day 1 pays 80 coins, day 5 pays 500; the level stored in "dailyRewadsLevel" is
// the day to be claimed next (6 once day 5 was claimed, which starts the streak again).
// GiftLogic decides when a reward is due and calls ShowDailyRewards.
//
// A claim writes the next level and the claim's date, then pays, all in one commit of the
// store: a kill at any point pays the reward once or not at all. Only a reward that is
// due can be claimed, and the first tap disables every "Claim" button, so a second tap
// (the panel still closing, or opened again from the main menu) pays nothing.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/platform/Clock.h"
#include "game/catalogue/ScenePaths.h"

namespace engine {
class GameObject;
}

namespace game {

class DailyRewards : public engine::Component {
public:
    static constexpr const char* kPanel = scene::kDailyReward;
    static constexpr const char* kGrid =
        "UiCanvasMainMenu/DailyReward/Background/MenuHolder/MenuGrid";

    std::array<int, 5> arrWinCoins = {80, 120, 160, 200, 500};               // by level - 1
    engine::Color claimColor{141 / 255.0f, 212 / 255.0f, 1.0f, 1.0f};        // today's "Claim"
    engine::Color lockedColor{77 / 255.0f, 77 / 255.0f, 77 / 255.0f, 1.0f};  // the others
    // Shown while a reward waits, so a panel closed without claiming can be opened again.
    engine::Ref<engine::GameObject> rewardButton;

    // A reward is due since `notyfDate`: the level is settled and the panel opens as soon
    // as no other overlay is open.
    void ShowDailyRewards(engine::Clock::TimePoint notyfDate);
    // The "Claim" button.
    void GetDailyRewards();
    // The main menu's reward button: the waiting reward's panel again.
    void OpenRewardPanel();
    bool rewardDue() const { return rewardDue_; }

    // "dailyRewadsLevel", 1 when missing or outside 1-6 (logged).
    static int StoredLevel();

    void Start() override;

private:
    engine::Task ShowPanel();
    // Every row's marks for `level`; Claim is enabled on today's row only while `claimable`.
    void MarkRows(int level, bool claimable);

    bool rewardDue_ = false;
};

}  // namespace game
