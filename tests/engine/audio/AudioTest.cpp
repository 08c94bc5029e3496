/*
 * Checks sound at three levels: the mixer that adds voices into a float buffer, the clips that
 * bring samples and WAV files to one mix format, and the AudioSource component that plays them.
 * The mixer and clip tests call those classes directly with values worked out beforehand. The
 * source tests share a fixture whose output needs no sound card, so playback moves on with stepped
 * frames. Clips of constant level make a mixed value equal to level times volume, whichever frame
 * is read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Workers.h"
#include "engine/platform/Resources.h"

using namespace engine;

namespace {

// The buffer holds two samples per frame, left and right, at the mixer's own rate, so the value
// comes out of the mix as it went in.
std::shared_ptr<const AudioClip> Constant(float value, int frames) {
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2, value);
    return AudioClip::FromSamples("c", samples.data(), frames, 2, AudioClip::kRate);
}

// A flat level rather than a wave; only its length and its height of 0.5 matter to the tests.
std::shared_ptr<const AudioClip> Tone(float seconds) {
    return Constant(0.5f, static_cast<int>(seconds * AudioClip::kRate));
}

// A 16-bit PCM mono WAV of `frames` samples rising by one step each.
void WriteWav(const std::filesystem::path& file, int rate, int frames) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // Both writers copy the number's bytes as they lie in memory, which gives the little-endian
    // order WAV needs only on a little-endian machine.
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = static_cast<std::uint32_t>(frames) * 2;
    // The RIFF size counts what follows it: 4 for WAVE, 24 for the fmt chunk and 8 for the data
    // header make 36, plus the samples.
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVE", 4);
    // In order: chunk size 16, format 1 for PCM, one channel, the rate, bytes per second, 2 bytes
    // per frame, 16 bits per sample.
    out.write("fmt ", 4), u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4), u32(bytes);
    // The ramp starts over every 1000 samples, so the loudest is 999 / 32768, about 0.03.
    for (int i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(i % 1000));
}

// Gives each test a scene, a reset clock and an output that follows it. A test that changes the
// driver does not affect the next one, since the constructor sets it again.
class AudioFixture : public ::testing::Test {
protected:
    AudioFixture() {
        // No sound card in tests: the mixer runs on the frame clock.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Runtime::ResetClock();
    }
    // Runs before the scene member is destroyed, so the output is already closed when the scene
    // goes.
    ~AudioFixture() override { Audio::Close(); }

    // The clip is set only after the component is on its object, so there is none for playOnAwake
    // to start, and tests call Play themselves.
    AudioSource* Source(std::shared_ptr<const AudioClip> clip) {
        GameObject* go = GameObject::Create("Click");
        auto* source = go->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        return source;
    }

    Scene scene;
};

}  // namespace

TEST(AudioMixer, AddsVoicesScaledByVolumeAndClipsTheSum) {
    struct Voice {
        float value;
        float volume;
    };
    struct Case {
        std::vector<Voice> voices;
        float expected;
    };
    const Case cases[] = {
        {{{0.5f, 1}}, 0.5f},
        {{{0.5f, 1}, {0.25f, 0.5f}}, 0.625f},
        {{{0.8f, 1}, {0.8f, 1}}, 1},  // clipped, not wrapped round
        {{{-0.9f, 1}, {-0.9f, 1}}, -1},
        {{{0.5f, 0}}, 0},
        {{{0.5f, 3}}, 0.5f},  // volume is held to 0..1
        {{}, 0},
    };
    for (const Case& c : cases) {
        AudioMixer mixer;
        // Clips of 64 frames outlast the 32 that are mixed, so no voice ends inside the buffer.
        for (const Voice& v : c.voices) mixer.Play(Constant(v.value, 64), v.volume, false);
        // The 123 shows that Mix overwrites the buffer instead of adding to it, even when there
        // are no voices.
        std::vector<float> out(32 * 2, 123.0f);
        mixer.Mix(out.data(), 32);
        for (float s : out) ASSERT_FLOAT_EQ(s, c.expected) << "voices: " << c.voices.size();
    }
}

TEST(AudioMixer, VoicesEndOrLoopAtTheEndOfTheirClip) {
    std::vector<float> ramp(10 * 2);
    // Frame i holds i * 0.01 on both sides, so a mixed value tells which frame was read.
    for (int i = 0; i < 10; ++i) ramp[i * 2] = ramp[i * 2 + 1] = i * 0.01f;
    auto clip = AudioClip::FromSamples("ramp", ramp.data(), 10, 2, AudioClip::kRate);
    ASSERT_EQ(clip->frames(), 10);

    AudioMixer mixer;
    const auto once = mixer.Play(clip, 1, false);
    const auto looped = mixer.Play(clip, 1, true);
    std::vector<float> out(15 * 2);
    // 15 frames from a 10-frame clip: the first voice ends, the loop wraps and stops at frame 5.
    // Output frame 9 is 0.09 + 0.09, and frame 12 is the loop's frame 2.
    mixer.Mix(out.data(), 15);
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_TRUE(mixer.IsPlaying(looped));
    EXPECT_FLOAT_EQ(out[9 * 2], 0.18f) << "both voices at their last frame";
    EXPECT_FLOAT_EQ(out[12 * 2], 0.02f) << "only the loop, from its start again";
    EXPECT_NEAR(mixer.Time(looped), 5.0f / AudioClip::kRate, 1e-9);

    mixer.SetLoop(looped, false);
    // With looping off, the voice has only frames 5 to 9 left and ends within this mix.
    mixer.Mix(out.data(), 15);
    EXPECT_FALSE(mixer.IsPlaying(looped));
    EXPECT_EQ(mixer.voiceCount(), 0);
    // 0 is the id that stands for no voice.
    EXPECT_EQ(mixer.Play(nullptr, 1, false), 0u);
}

TEST(AudioMixer, AClipStillConvertingIsNotWaitedForAndPlaysOnceReady) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("heelcraft_audio_wait_" + std::to_string(getpid()));
    WriteWav(dir / "late.wav", 22050, 22050);
    // Every worker held, so the conversion cannot run until they are let go.
    std::promise<void> release;
    // Shared, because each held worker waits on its own copy of the same future.
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::future<void>> held;
    for (int i = 0; i < Workers::count(); ++i)
        held.push_back(Workers::Run([released] { released.wait(); }));
    // Returns a clip at once while the conversion is still queued behind the held tasks.
    const auto clip = AudioClip::LoadWav((dir / "late.wav").string());
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->ready());

    AudioMixer mixer;
    // Played from another thread, so that a Play that blocks shows as a timeout here instead of
    // stopping the test.
    auto playing = std::async(std::launch::async, [&] { return mixer.Play(clip, 1, false); });
    const bool returned = playing.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    release.set_value();  // lets the workers go either way, so a failure does not hang
    ASSERT_TRUE(returned) << "Play waited for the conversion";
    const auto voice = playing.get();
    EXPECT_NE(voice, 0u);

    // The held tasks end first; the conversion then runs on a freed worker, and its end can only
    // be polled for.
    for (auto& h : held) h.wait();
    while (!clip->ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::vector<float> out(2000 * 2);
    mixer.Mix(out.data(), 2000);
    // The ramp begins at 0, so a frame well into the clip is read to tell sound from silence.
    EXPECT_GT(out[1999 * 2], 0.0f) << "the voice starts where the clip starts, once ready";
    EXPECT_TRUE(mixer.IsPlaying(voice));
    std::filesystem::remove_all(dir);
}

TEST(AudioClip, ConvertsToTheMixFormat) {
    std::vector<float> mono(12000, 0.25f);
    // 12000 frames at 24000 Hz are 0.5 s, and the length has to survive the change of rate.
    auto clip = AudioClip::FromSamples("mono", mono.data(), 12000, 1, 24000);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
    const auto& s = clip->samples();
    // Two neighbouring samples cover one left and one right, and the middle keeps clear of what
    // resampling does at the ends.
    EXPECT_NEAR(s[s.size() / 2], 0.25f, 1e-3f) << "mono is copied to both sides";
    EXPECT_NEAR(s[s.size() / 2 + 1], 0.25f, 1e-3f);
    // Three channels are refused with a null clip.
    EXPECT_EQ(AudioClip::FromSamples("bad", mono.data(), 10, 3, 24000), nullptr);
}

TEST(AudioClip, LoadsWavFilesByResourcePath) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("heelcraft_audio_" + std::to_string(getpid()));
    // 22050 / 4 is 5512 frames, about 0.25 s.
    WriteWav(dir / "Sounds" / "click.wav", 22050, 22050 / 4);
    std::filesystem::create_directories(dir / "Sounds");
    std::ofstream(dir / "Sounds" / "broken.wav") << "RIFF....not a wave";
    Resources::SetAssetsPath(dir.string());

    const auto clip = LoadAudioClip("Sounds/click");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "click");
    EXPECT_NEAR(clip->length(), 0.25f, 0.005f);
    EXPECT_EQ(LoadAudioClip("Sounds/click"), clip) << "loaded once, then shared";
    // The middle of the clip comes from about source sample 2756, which was written as 756; 756 /
    // 32768 is about 0.023, inside both bounds.
    const float third = clip->samples()[clip->samples().size() / 2];
    EXPECT_GT(third, 0.0f) << "16-bit samples became floats";
    EXPECT_LT(third, 0.05f);

    LogCapture log;
    EXPECT_EQ(LoadAudioClip("Sounds/missing"), nullptr);
    EXPECT_TRUE(log.Contains("No sound 'Sounds/missing'"));
    EXPECT_EQ(LoadAudioClip("Sounds/broken"), nullptr);
    EXPECT_TRUE(log.Contains("broken.wav"));
    // A path that climbs out of the assets folder gives no clip.
    EXPECT_EQ(LoadAudioClip("../outside"), nullptr);

    Resources::SetAssetsPath("");
    std::filesystem::remove_all(dir);
}

TEST_F(AudioFixture, ASourcePlaysAndEndsOnTheSilentOutput) {
    AudioSource* source = Source(Tone(0.25f));
    source->Play();
    EXPECT_TRUE(Audio::isSilent());
    EXPECT_TRUE(source->isPlaying());
    Runtime::StepSeconds(0.2f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 0.02f);
    Runtime::StepSeconds(0.1f);
    EXPECT_FALSE(source->isPlaying());

    source->SetLoop(true);
    source->Play();
    // Four rounds of 0.25 s and 0.1 s more. The time reported is the place within the clip, so it
    // stays under 0.25.
    Runtime::StepSeconds(1.1f);
    EXPECT_TRUE(source->isPlaying()) << "a loop keeps playing";
    EXPECT_LT(source->time(), 0.25f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, VolumeAndMuteReachTheMix) {
    AudioSource* source = Source(Tone(1));
    source->SetVolume(0.5f);
    source->Play();
    std::vector<float> out(8 * 2);
    // Pulls 8 frames straight from the shared mixer, so each change is heard on the voice already
    // playing: 0.5 * 0.5 = 0.25, later 0.5 * 0.2 = 0.1.
    const auto mixed = [&] {
        Audio::mixer().Mix(out.data(), 8);
        return out[0];
    };
    EXPECT_FLOAT_EQ(mixed(), 0.25f);
    source->SetMute(true);
    EXPECT_FLOAT_EQ(mixed(), 0);
    EXPECT_TRUE(source->isPlaying()) << "muted, still playing";
    source->SetMute(false);
    source->SetVolume(0.2f);
    EXPECT_FLOAT_EQ(mixed(), 0.1f);
}

TEST_F(AudioFixture, SwitchingTheObjectDecidesPlayback) {
    AudioSource* source = Source(Tone(1));
    GameObject* go = source->gameObject();
    source->Play();
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying()) << "switching off stops";

    LogCapture log;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains("disabled and cannot play"));

    // The refused Play is not what starts it here; switching on does, as playOnAwake is true
    // unless changed.
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying()) << "playOnAwake";
    source->playOnAwake = false;
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FALSE(source->isPlaying());

    source->SetClip(nullptr);
    source->Play();
    EXPECT_TRUE(log.Contains("has no clip"));
}

TEST_F(AudioFixture, ACopyHasItsOwnVoice) {
    AudioSource* source = Source(Tone(1));
    source->Play();
    GameObject* copy = GameObject::Instantiate(source->gameObject());
    auto* copied = copy->GetComponent<AudioSource>();
    EXPECT_TRUE(copied->isPlaying()) << "playOnAwake starts the copy";
    copied->Stop();
    EXPECT_TRUE(source->isPlaying());
    Object::Destroy(source->gameObject());
    // Destroy takes effect by the end of this step. The copy was stopped before, so no voice is
    // left.
    Runtime::Step(1.0f / 60);
    EXPECT_EQ(Audio::mixer().voiceCount(), 0) << "a destroyed source falls silent";
}

TEST_F(AudioFixture, FallsBackToSilenceWhenNoDeviceOpens) {
    // Closed first, so that Open has to start again with the driver named below.
    Audio::Close();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    EXPECT_FALSE(Audio::Open());
    EXPECT_TRUE(Audio::isSilent());
    EXPECT_TRUE(log.Contains("sounds play silently"));
    AudioSource* source = Source(Tone(0.1f));
    source->Play();
    // The silent output still keeps time: a 0.1 s tone is playing at 0.05 s and over at 0.11 s.
    Runtime::StepSeconds(0.05f);
    EXPECT_TRUE(source->isPlaying());
    Runtime::StepSeconds(0.06f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, SceneFilesSetTheClipByPath) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("heelcraft_scene_audio_" + std::to_string(getpid()));
    WriteWav(dir / "Sounds" / "Button.wav", 48000, 4800);
    Resources::SetAssetsPath(dir.string());
    GameObject* go = GameObject::Create("Button");
    // Off while the fields are set, since switching on is when playOnAwake is acted on; its false
    // has to be in place by then.
    go->SetActive(false);
    Component* c = go->AddComponent("AudioSource");
    const TypeInfo* type = Registry::Of(*c);
    ASSERT_TRUE(type->FindField("clip")->SetFromString(*c, "Sounds/Button"));
    ASSERT_TRUE(type->FindField("playOnAwake")->SetFromString(*c, "false"));
    ASSERT_TRUE(type->FindField("volume")->SetFromString(*c, "0.5"));
    go->SetActive(true);
    auto* source = static_cast<AudioSource*>(c);
    EXPECT_FALSE(source->isPlaying());
    ASSERT_NE(source->clip(), nullptr);
    // The field reads back as the path it was set from, not as the clip's short name.
    EXPECT_EQ(type->FindField("clip")->GetAsString(*c), "Sounds/Button");
    EXPECT_TRUE(Registry::Call(*c, "Play"));
    EXPECT_TRUE(source->isPlaying());
    Resources::SetAssetsPath("");
    std::filesystem::remove_all(dir);
}
