// The start-up summary tells only what is true when it is written: no player before the
// game has read one, the stored one after.
#include <gtest/gtest.h>

#include "app/StartupSummary.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/store/SaveMenager.h"
#include "support/TempDataFolder.h"

namespace {

TEST(StartupSummary, NamesThePlayerOnlyOnceItIsRead) {
    testing_support::TempDataFolder data;
    game::GlobalVariables::Reset();
    game::SaveMenager::Reset();
    const std::string before = app::StartupSummary();
    EXPECT_NE(before.find("player: not read yet"), std::string::npos) << before;
    EXPECT_EQ(before.find("coins"), std::string::npos) << before;
    game::SaveMenager::SetPlayer();
    const std::string after = app::StartupSummary();
    EXPECT_NE(after.find("player: guest, 1000 coins"), std::string::npos) << after;
    game::SaveMenager::Reset();
}

}  // namespace
