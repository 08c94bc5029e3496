/*
 * Runs the coin streak from the stored level. ShowDailyRewards settles that level, marks a reward
 * as waiting and starts ShowPanel, which waits for other overlays to close before it opens the
 * panel and marks the rows; GetDailyRewards then pays and stores the next level and the date. The
 * steps share `rewardDue_`, which lives only in memory, and otherwise pass the level on through
 * the preferences.
 */
#include "game/rewards/DailyRewards.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/platform/Culture.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuLookup.h"
#include "game/shell/MenuManager.h"
#include "game/store/SaveMenager.h"

namespace game {

namespace {

using engine::PlayerPrefs;

// The spelling is part of the players' stored data; another spelling would start their streaks
// again at day 1.
constexpr const char* kLevelKey = "dailyRewadsLevel";
// GiftLogic reads this same key to work out when the next reward is due.
constexpr const char* kLastKey = "lastDailyRewards";

void Show(engine::Transform* row, const char* child, bool on) {
    if (engine::Transform* t = row->Find(child)) t->gameObject()->SetActive(on);
}

// The day of a row: the integer after its first "_", or 0.
int DayOf(const std::string& name) {
    const std::size_t underscore = name.find('_');
    if (underscore == std::string::npos) return 0;
    int day = 0;
    // In "Day_12b" the value grows from 1 to 12 and the "b" ends it. The bound on `day` stops very
    // long numbers before they overflow: 9999 is the largest possible result.
    for (std::size_t i = underscore + 1; i < name.size() && day < 1000; ++i) {
        if (name[i] < '0' || name[i] > '9') break;
        day = day * 10 + (name[i] - '0');
    }
    return day;
}

}  // namespace

int DailyRewards::StoredLevel() {
    if (!PlayerPrefs::HasKey(kLevelKey)) return 1;
    const int level = PlayerPrefs::GetInt(kLevelKey, 1);
    // 6 is valid although there are five days: it says that day 5 has been claimed.
    if (level >= 1 && level <= 6) return level;
    engine::Log::Warning("DailyRewards: the stored level " + std::to_string(level) +
                         " is not 1-6; the streak starts at day 1");
    return 1;
}

void DailyRewards::Start() {
    if (rewardButton) rewardButton->SetActive(false);
    // The amounts shown are the amounts paid.
    if (engine::GameObject* grid = engine::GameObject::FindIncludingInactive(kGrid))
        for (engine::Transform* row : grid->transform()->children()) {
            const int day = DayOf(row->gameObject()->name());
            engine::Transform* amount = row->Find("Amount");
            auto* label = amount ? amount->gameObject()->GetComponent<engine::Text>() : nullptr;
            // Day 3 shows arrWinCoins[2], 160. A row whose name holds no day, or a day past the
            // array, keeps its text.
            if (label && day >= 1 && day <= static_cast<int>(arrWinCoins.size()))
                label->SetText(std::to_string(arrWinCoins[static_cast<std::size_t>(day - 1)]));
        }
}

// `notyfDate` is the moment the reward fell due, one period after the last claim, so the streak
// breaks two periods after that claim. With a 24-hour period, a claim on Monday at 9:00 keeps its
// streak until Wednesday at 9:00. If the current time can't be parsed, the level is kept.
void DailyRewards::ShowDailyRewards(engine::Clock::TimePoint notyfDate) {
    int level = StoredLevel();
    const auto now = engine::Culture::ParseGeneralDateTime(GlobalVariables::serverDateTime);
    const auto period = std::chrono::seconds(GlobalVariables::durationMultiPlicator);
    // A whole day skipped (over 48 hours since the last claim), or day 5 claimed.
    if ((now && *now > notyfDate + period) || level == 6) level = 1;
    // Stored before the panel opens, because ShowPanel and GetDailyRewards read the level back
    // instead of receiving it.
    PlayerPrefs::SetInt(kLevelKey, level);
    PlayerPrefs::Save();
    rewardDue_ = true;
    if (rewardButton) rewardButton->SetActive(true);
    // Stopping the earlier run first leaves a single coroutine waiting to open the panel.
    StopCoroutine("ShowPanel");
    StartCoroutine(ShowPanel(), "ShowPanel");
}

void DailyRewards::OpenRewardPanel() {
    if (!rewardDue_) {
        engine::Log::Info("DailyRewards: no reward is waiting");
        return;
    }
    StopCoroutine("ShowPanel");
    StartCoroutine(ShowPanel(), "ShowPanel");
}

engine::Task DailyRewards::ShowPanel() {
    // Never over another overlay: wait until the player has closed it.
    do {
        // Waits at least one frame end, even with no overlay open.
        co_await engine::EndOfFrame();
    } while (AnotherOverlayIsOpen());
    MenuManager* menus = Menus();
    engine::GameObject* panel = engine::GameObject::FindIncludingInactive(kPanel);
    // `rewardDue_` stays set here, so OpenRewardPanel can try again later.
    if (!menus || !panel) {
        engine::Log::Warning("DailyRewards: no menu or no panel '" + std::string(kPanel) + "'");
        co_return;
    }
    menus->ShowMenu(panel->GetComponent<Menu>());
    const int level = StoredLevel();
    engine::Log::Info("rewardsLevel " + std::to_string(level));
    // The level and `rewardDue_` are read after the wait, so a reward claimed in the meantime
    // shows with its button locked.
    MarkRows(level, rewardDue_);
}

// For level 3, days 1 and 2 show "Selected", day 3 "Arrow", and days 4 and 5 "Deselected".
void DailyRewards::MarkRows(int level, bool claimable) {
    engine::GameObject* grid = engine::GameObject::FindIncludingInactive(kGrid);
    if (!grid) return;
    for (engine::Transform* row : grid->transform()->children()) {
        // This row has no day; DayOf would give 0, which is below the level, and it would be
        // marked as claimed.
        if (row->gameObject()->name() == "20%") continue;
        const int day = DayOf(row->gameObject()->name());
        const bool today = day == level;
        Show(row, "Arrow", today);
        Show(row, "Selected", day < level);
        Show(row, "Deselected", day > level);
        if (engine::Transform* claim = row->Find("Claim")) {
            if (auto* button = claim->gameObject()->GetComponent<engine::Button>())
                button->SetInteractable(today && claimable);
            if (auto* image = claim->gameObject()->GetComponent<engine::Image>())
                image->color = today && claimable ? claimColor : lockedColor;
        }
    }
}

void DailyRewards::GetDailyRewards() {
    if (!rewardDue_) {
        engine::Log::Info("DailyRewards: no reward is due; nothing paid");
        return;
    }
    // Cleared before anything is paid, so another call stops at the check above.
    rewardDue_ = false;
    const int level = StoredLevel();
    MarkRows(level, false);
    // Level 5 pays arrWinCoins[4], 500, and stores 6. A level of 6 would index past the array, so
    // it counts as day 1.
    const int day = level <= static_cast<int>(arrWinCoins.size()) ? level : 1;
    // The next period runs from the moment of the claim, not from when the reward fell due.
    GlobalVariables::serverDateTime = engine::Culture::FormatGeneralDateTime(engine::Clock::Now());
    // The next level and the date first: AddMoney's commit carries all three.
    PlayerPrefs::SetInt(kLevelKey, day + 1);
    PlayerPrefs::SetString(kLastKey, GlobalVariables::serverDateTime);
    SaveMenager::AddMoney(arrWinCoins[static_cast<std::size_t>(day - 1)]);
    if (rewardButton) rewardButton->SetActive(false);
    if (MenuManager* menus = Menus()) menus->BackToLastMenu();
}

ENGINE_REGISTER_COMPONENT(DailyRewards, engine::Component) {
    type.Field("claimColor", &DailyRewards::claimColor);
    type.Field("lockedColor", &DailyRewards::lockedColor);
    type.Field("rewardButton", &DailyRewards::rewardButton);
    type.Method("GetDailyRewards", &DailyRewards::GetDailyRewards);
    type.Method("OpenRewardPanel", &DailyRewards::OpenRewardPanel);
}

}  // namespace game
