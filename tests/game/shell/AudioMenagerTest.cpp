/*
 * Checks the click sounds against a small made-up interface and then measures the shipped sound
 * files. The fixture builds a button and two named sources before it adds AudioMenager, whose
 * first step makes the button click; from then on the "sound" preference decides whether a click
 * is heard. The last two tests need no scene: they load a clip and judge its length, level and
 * ends from its samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/shell/AudioMenager.h"
#include "support/TempDataFolder.h"

using namespace engine;
using game::AudioMenager;

namespace {

// A scene with one button, two sources and the component under test, all ready once SetUp has
// stepped a frame.
class ClickSounds : public ::testing::Test {
protected:
    ClickSounds() {
        // Set in the constructor, before SetUp creates any source, so that SDL finds the dummy
        // driver when audio is opened.
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card in tests
        Runtime::ResetClock();
    }
    ~ClickSounds() override { Audio::Close(); }

    void SetUp() override {
        GameObject* ui = GameObject::Create("UiCanvasMainMenu");
        GameObject* screen = GameObject::Create("BuildMode2", ui->transform());
        button = GameObject::Create("Next", screen->transform())->AddComponent<Button>();
        button->onClick.AddListener([this] { ++ownClicks; });
        GameObject* sources = GameObject::Create("AudioSources");
        std::vector<float> samples(4800, 0.1f);
        for (const char* name : {"Button", "Coins"}) {
            GameObject* go = GameObject::Create(name, sources->transform());
            // Kept inactive while the source is added and given its clip, so that it wakes with
            // its clip in place.
            go->SetActive(false);
            auto* source = go->AddComponent<AudioSource>();
            source->SetClip(
                AudioClip::FromSamples(name, samples.data(), 4800, 1, AudioClip::kRate));
            go->SetActive(true);
            (name[0] == 'B' ? click : coins) = source;
        }
        // Silences whatever waking the sources may have started, so each test begins with both
        // quiet.
        click->Stop();
        coins->Stop();
        // Added last, so the button and the sources are already there when it starts in the step
        // below.
        GameObject::Create("SceneCamera")->AddComponent<AudioMenager>();
        Runtime::Step(1.0f / 60);  // Start
    }

    // Declared before the scene, so it is destroyed after it and the preferences keep their
    // temporary folder as long as the scene exists.
    testing_support::TempDataFolder data_;
    Scene scene;
    Button* button = nullptr;
    AudioSource* click = nullptr;
    AudioSource* coins = nullptr;
    int ownClicks = 0;
};

}  // namespace

// Only the stored text "true" lets the click be heard here; "false" and a missing key both mean
// silence.
TEST_F(ClickSounds, EveryButtonClicksOnlyWhenSoundIsOn) {
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"false", false}, {nullptr, false}};
    for (const auto& [stored, heard] : cases) {
        if (stored) PlayerPrefs::SetString("sound", stored);
        else PlayerPrefs::DeleteKey("sound");
        // Stops the click left from the case before, so that isPlaying answers for this press
        // alone.
        click->Stop();
        const int before = ownClicks;
        button->onClick.Invoke();
        EXPECT_EQ(click->isPlaying(), heard) << (stored ? stored : "absent");
        EXPECT_EQ(ownClicks, before + 1) << "the button's own listener still runs";
        EXPECT_FALSE(coins->isPlaying()) << "only the sound named Button";
    }
}

TEST_F(ClickSounds, SoundsPlayByNameAndNotOnTheirOwn) {
    auto* menager = GameObject::Find("SceneCamera")->GetComponent<AudioMenager>();
    ASSERT_EQ(menager->audioClips.size(), 2u);
    EXPECT_FALSE(click->playOnAwake);
    EXPECT_FALSE(coins->playOnAwake);
    // Switching the object off and on would start a source that plays on awake, so this proves the
    // flag's effect as well as its value.
    click->gameObject()->SetActive(false);
    click->gameObject()->SetActive(true);
    EXPECT_FALSE(click->isPlaying()) << "no sound when the object comes on";

    PlayerPrefs::SetString("sound", "true");
    menager->PlayAudioClip("Coins");
    EXPECT_TRUE(coins->isPlaying());
    EXPECT_FALSE(click->isPlaying());
}

TEST(ClickSound, TheShippedClickIsShortAndAudible) {
    const auto clip = LoadAudioClip("Sounds/Button");
    ASSERT_NE(clip, nullptr) << "assets/Sounds/Button.wav";
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LT(clip->length(), 0.2f) << "a click, not a tune";
    float peak = 0;
    // The peak is taken from absolute values, because the loudest sample may be negative.
    for (float v : clip->samples()) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_LT(std::abs(clip->samples().back()), 0.02f) << "dies away before the end";
}

TEST(BackgroundMusic, TheShippedLoopIsSoftSteadyAndSeamless) {
    const auto clip = LoadAudioClip("Sounds/Music");
    ASSERT_NE(clip, nullptr) << "assets/Sounds/Music.wav";
    EXPECT_GE(clip->length(), 8.0f);
    EXPECT_LE(clip->length(), 16.0f);
    const auto& s = clip->samples();
    ASSERT_GT(s.size(), 2u);
    float peak = 0, biggestStep = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        peak = std::max(peak, std::abs(s[i]));
        // Collects the largest jump between neighbouring samples, the measure for the loop's seam
        // below. The first sample has no neighbour before it and is skipped.
        if (i > 0) biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
    }
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 0.4f) << "background level, under the clicks";
    // The jump from the last sample back to the first is no bigger than any inside.
    EXPECT_LE(std::abs(s.front() - s.back()), biggestStep);
    // Music all the way through: every half second carries sound, none stands out.
    const std::size_t window = s.size() / static_cast<std::size_t>(clip->length() * 2);
    float quietest = 1, loudest = 0;
    // Walks whole windows only and drops the samples left at the end. The number of windows is cut
    // to a whole number, so 8.3 s gives 16 windows of about 0.52 s each.
    for (std::size_t start = 0; start + window <= s.size(); start += window) {
        double sum = 0;
        // Sums the squares in double, since thousands of small terms would lose precision in
        // float.
        for (std::size_t i = start; i < start + window; ++i) sum += double(s[i]) * s[i];
        const auto rms = static_cast<float>(std::sqrt(sum / window));
        quietest = std::min(quietest, rms), loudest = std::max(loudest, rms);
    }
    EXPECT_GT(quietest, 0.02f);
    EXPECT_LT(loudest, 2.5f * quietest);
}
