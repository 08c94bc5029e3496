// The random player: what it may touch, that its touches land, and that a seed repeats.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/automation/Driver.h"
#include "engine/automation/RandomPlayer.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "support/UiFixture.h"

using namespace engine;
using testing_ui::UiFixture;

namespace {

// A screen of widgets, some of which no finger can reach.
class RandomPlayerScreen : public UiFixture {
public:
    // Anchors are fractions of the 1920 by 1080 canvas, so 0.2 across is x 384, while "OffScreen"
    // at 1.5 lands at x 2880, past the right edge. Each unreachable button fails for one reason of
    // its own.
    void SetUp() override {
        UiFixture::SetUp();
        Open = AddButton("Open", {0.2f, 0.5f});
        AddButton("Second", {0.2f, 0.2f});
        AddButton("Locked", {0.4f, 0.5f})->SetInteractable(false);
        AddButton("Hidden", {0.4f, 0.2f})->gameObject()->SetActive(false);
        AddButton("OffScreen", {1.5f, 0.5f});
        AddButton("Covered", {0.6f, 0.5f});
        // It has to be created after "Covered" to lie over it. At 300 by 300 on the same centre it
        // hides the whole 160 by 80 button, leaving no free edge to touch.
        Target("Overlay", nullptr, {0.6f, 0.5f}, {0, 0}, {300, 300});  // drawn above it
        RectTransform* group = Element("Group", nullptr, {0.8f, 0.2f}, {0, 0}, {400, 400});
        // "Greyed" itself stays interactable; only the group above it is switched off, so the
        // search has to take the button's parents into account.
        group->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
        AddButton("Greyed", {0.5f, 0.5f}, group);
        RectTransform* slider = Target("Volume", nullptr, {0.8f, 0.8f}, {0, 0}, {300, 40});
        slider->gameObject()->AddComponent<Slider>();
        RectTransform* view = Target("List", nullptr, {0.5f, 0.85f}, {0, 0}, {300, 120});
        auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = Element("Content", view, {0, 1}, {0, 0}, {300, 600});
        Frame();
    }

    Button* AddButton(const std::string& name, Vector2 anchor, Transform* parent = nullptr) {
        RectTransform* rt = Target(name, parent, anchor, {0, 0}, {160, 80});
        auto* button = rt->gameObject()->AddComponent<Button>();
        // The name is captured by value because the parameter is a reference that may be gone when
        // the click comes. Clicks are counted per name, so two buttons of one name would share a
        // count.
        button->onClick.AddListener([this, name] { ++clicks[name]; });
        return button;
    }

    // The targets as "name kind".
    static std::vector<std::string> Targets() {
        // Indexed by the number of the target's kind, so the order must match that enum, and a new
        // kind needs its text here.
        static const char* kinds[] = {"button", "slider", "scroll", "shoe"};
        std::vector<std::string> out;
        for (const RandomPlayer::Target& t : RandomPlayer::FindTargets())
            out.push_back(t.object->name() + " " + kinds[static_cast<int>(t.kind)]);
        return out;
    }

    // `actions` actions of a fresh player; their texts.
    std::vector<std::string> Play(std::uint64_t seed, int actions) {
        // A new driver and player restart the random sequence from the seed, but the widgets and
        // `clicks` carry over from one call to the next.
        Driver driver;
        RandomPlayer player(driver, seed);
        std::vector<std::string> out;
        for (int i = 0; i < actions; ++i) out.push_back(player.PlayOne());
        return out;
    }

    Button* Open = nullptr;
    std::map<std::string, int> clicks;
};

}  // namespace

TEST_F(RandomPlayerScreen, FindsOnlyWidgetsAFingerReaches) {
    EXPECT_EQ(Targets(), (std::vector<std::string>{"Open button", "Second button", "Volume slider",
                                                   "List scroll"}));
    // An overlay over the whole screen leaves nothing to touch but itself.
    Target("Curtain", nullptr, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    // The curtain carries no button, slider or scroll view, so it hides the four widgets without
    // being listed itself.
    Frame();
    EXPECT_TRUE(Targets().empty());
}

TEST_F(RandomPlayerScreen, ASeedPlaysTheSameActionsAndTheirTapsLand) {
    Clock::Set(std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000)));
    const auto before = Clock::Now();
    const std::vector<std::string> first = Play(5, 60);
    EXPECT_GT(Clock::Now(), before) << "the pinned clock runs with the frames played";
    Clock::Reset();
    std::map<std::string, int> aimed;
    // The newline ends the match at the full name, so a longer name that begins with "Open" would
    // not count.
    for (const std::string& action : first)
        for (const char* name : {"Open", "Second"})
            if (action.find("tap Canvas/" + std::string(name) + "\n") != std::string::npos)
                ++aimed[name];
    ASSERT_GT(aimed["Open"] + aimed["Second"], 5) << "buttons are the usual choice";
    // Read before the second play adds to `clicks`. The test is "at least" because only actions
    // headed as taps are counted in `aimed`.
    for (const auto& [name, taps] : aimed)
        EXPECT_GE(clicks[name], taps) << name << ": every tap aimed at it clicks it";
    EXPECT_EQ(clicks["Covered"] + clicks["Locked"] + clicks["Greyed"], 0);

    // This replay starts after Clock::Reset and on a screen already played on, yet has to give the
    // same texts.
    EXPECT_EQ(Play(5, 60), first);
    EXPECT_NE(Play(6, 60), first);
    // Each action reads as a heading and play-script lines.
    EXPECT_TRUE(first.front().starts_with("# 1: ")) << first.front();
}

TEST_F(RandomPlayerScreen, AFavouredButtonIsPickedMoreOften) {
    Driver driver;
    RandomPlayer player(driver, 2);
    player.Favour("Second", 8);
    std::map<std::string, int> aimed;
    for (int i = 0; i < 120; ++i) {
        // Headings number a player's actions from 1, so the action at i = 0 begins with "# 1: ".
        const std::string action = player.PlayOne();
        for (const char* name : {"Open", "Second"})
            if (action.starts_with(std::string("# ") + std::to_string(i + 1) + ": tap Canvas/" +
                                   name + "\n"))
                ++aimed[name];
    }
    // Seed 2 makes the counts repeat from run to run. The factor 3 sits well below the favour of
    // 8, which leaves room for chance.
    EXPECT_GT(aimed["Second"], 3 * aimed["Open"]) << aimed["Second"] << " to " << aimed["Open"];
    EXPECT_GT(aimed["Open"], 0) << "the others are still played";
}
