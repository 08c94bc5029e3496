/*
 * Turns frame counts into normalized time and writes it to a clip's state, once or step by step
 * over rendered frames. The immediate calls go through Set. The three channel players share
 * RunChannel, which reads its speed from the static channel fields on each step, so other code can
 * change a run while it waits. The two real-time players share RunOnRealTime. Loops that span
 * frames hold the component by Ref and look the state up again after each wait, since either may
 * be gone by then.
 */
#include "game/shell/AnimationExtensions.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/shell/NumberedCard.h"

namespace game {

namespace {

using engine::Animation;
using engine::AnimationState;
using engine::Ref;

// The state of a clip, or null with a log line when the clip (or the component) is gone.
AnimationState* StateOf(const Ref<Animation>& animation, const std::string& clipName) {
    // A destroyed component gives null without a log line; only a clip missing from a live one is
    // logged.
    if (!animation) return nullptr;
    AnimationState* state = animation->GetState(clipName);
    if (!state)
        engine::Log::Warning("AnimationExtensions: '" + animation->name() + "' has no clip '" +
                             clipName + "'");
    return state;
}

// A missing clip leaves the animation untouched. Speed 0 holds the pose at the given time; a
// negative speed runs it back towards the start.
void Set(Animation& animation, const std::string& clipName, float time, float speed) {
    AnimationState* state = StateOf(Ref<Animation>(&animation), clipName);
    if (!state) return;
    state->SetNormalizedTime(time);
    state->speed = speed;
    animation.Play(clipName);
}

// Into [0, 1]; 0 and 1 themselves stay.
float Wrap01(float t) {
    // An infinite value would keep the loops below running for good and a NaN would pass through
    // both, so each becomes 0. Otherwise 1.25 gives 0.25 and -0.25 gives 0.75.
    if (!std::isfinite(t)) return 0;
    while (t > 1) t -= 1;
    while (t < 0) t += 1;
    return t;
}

// Only WrapMode::Loop counts; under any other mode the hand-driven runs stop at the clip's end.
bool Loops(const AnimationState& state) { return state.wrapMode == engine::WrapMode::Loop; }

// References to one channel's static fields: a run sees what others write to them between its
// steps, and they stay valid across its waits.
struct Channel {
    float& animSpeed;
    float& leftFrames;
    bool& braker;
};

// Channels 1-4; null with a log line for any other number.
std::optional<Channel> ChannelOf(int player) {
    using A = AnimationExtensions;
    switch (player) {
        case 1: return Channel{A::animSpeed1, A::leftFrames1, A::braker1};
        case 2: return Channel{A::animSpeed2, A::leftFrames2, A::braker2};
        case 3: return Channel{A::animSpeed3, A::leftFrames3, A::braker3};
        case 4: return Channel{A::animSpeed4, A::leftFrames4, A::braker4};
    }
    // RunChannel takes the empty result as a reason to end at once, without its callback.
    engine::Log::Error("AnimationExtensions: no channel " + std::to_string(player) +
                       " (channels are 1-4)");
    return std::nullopt;
}

// The eased run's step bands: slower over the last 34, 18 and 8 frames of the distance.
float SpeedUpStep(float covered, float distance) {
    // Tested from the narrowest band outwards, since the last 8 frames also lie within the last 18
    // and 34. For a distance of 100, covered 60 gives 1, 70 gives 0.8, 85 gives 0.6 and 95 gives
    // 0.3. A distance under 8 runs at 0.3 throughout.
    if (covered > distance - 8) return 0.3f;
    if (covered > distance - 18) return 0.6f;
    if (covered > distance - 34) return 0.8f;
    return 1;
}

}  // namespace

// --- immediate ---------------------------------------------------------------------------------

void AnimationExtensions::PlayFromStart(Animation& animation, const std::string& clipName) {
    Set(animation, clipName, 0, 1);
}

void AnimationExtensions::SetOnStart(Animation& animation, const std::string& clipName) {
    Set(animation, clipName, 0, 0);
}

// Not 1: a clip that does not loop would count as finished and rewind.
void AnimationExtensions::SetOnEnd(Animation& animation, const std::string& clipName) {
    Set(animation, clipName, 0.999f, 0);
}

void AnimationExtensions::PlayFromEnd(Animation& animation, const std::string& clipName) {
    // Just short of 1 for the same reason as in SetOnEnd; the negative speed then plays the clip
    // backwards.
    Set(animation, clipName, 0.99999f, -1);
}

void AnimationExtensions::PlayFromEndWithSpeed(Animation& animation, const std::string& clipName) {
    Set(animation, clipName, 0.99999f, -5);
}

// --- tasks -------------------------------------------------------------------------------------

engine::Task AnimationExtensions::PlayFrame(Animation& animation, std::string clipName,
                                            float numberOfFrames, float frameCount,
                                            NumberedCard* obj) {
    AnimationState* state = StateOf(Ref<Animation>(&animation), clipName);
    if (!state || frameCount == 0) co_return;
    const float direction = numberOfFrames < 0 ? -1.0f : 1.0f;
    // From time 0.05, -24 frames of 240 give -0.05, which wraps to 0.95 and raises the card number
    // by 6. The wrap is applied once, so a step must not be longer than the clip.
    float time = state->normalizedTime() + direction * std::abs(numberOfFrames) / frameCount;
    if (time > 1) {
        time -= 1;
        if (obj) obj->SetMyCurrentCardNum(obj->MyCurrentCardNum() - 6);
    } else if (time < 0) {
        time += 1;
        if (obj) obj->SetMyCurrentCardNum(obj->MyCurrentCardNum() + 6);
    }
    state->SetNormalizedTime(time);
    // Nothing is used after this wait, so neither the animation nor the card has to outlive it.
    co_await engine::NextFrame();
}

engine::Task AnimationExtensions::PlayFrame(Animation& animation, std::string clipName,
                                            float numberOfFrames, float frameCount) {
    co_await PlayFrame(animation, std::move(clipName), numberOfFrames, frameCount, nullptr);
}

engine::Task AnimationExtensions::PlayFromStartWithWait(Animation& animation, std::string clipName,
                                                        float wait) {
    // Taken before the wait, so that a component destroyed in the meantime is skipped and not
    // dereferenced.
    const Ref<Animation> anim(&animation);
    co_await engine::Seconds(wait);
    if (anim) PlayFromStart(*anim, clipName);
}

engine::Task AnimationExtensions::PlayFromEndWithWait(Animation& animation, std::string clipName,
                                                      float wait) {
    const Ref<Animation> anim(&animation);
    co_await engine::Seconds(wait);
    if (anim) PlayFromEnd(*anim, clipName);
}

// The channel number is ignored: this run keeps its own advance, so the channel's speed and brake
// fields have no hold on it.
engine::Task AnimationExtensions::Play(Animation& animation, std::string clipName,
                                       float numberOfFrames, float frameCount, int /*player*/) {
    const Ref<Animation> anim(&animation);
    if (frameCount == 0) co_return;
    const float direction = numberOfFrames < 0 ? -1.0f : 1.0f;
    const float distance = std::abs(numberOfFrames);
    constexpr float kEase = 0.03f;
    float advance = kEase;
    float covered = 0;
    // For a distance of 0.25 the advances are 0.03, 0.06, 0.09, 0.06 and 0.03. That makes 0.27 in
    // all, because the last step is not cut to fit.
    while (covered < distance) {
        AnimationState* state = StateOf(anim, clipName);
        if (!state) co_return;
        state->SetNormalizedTime(
            Wrap01(state->normalizedTime() + advance / frameCount * direction));
        anim->Sample();
        covered += advance;
        co_await engine::EndOfFrame();
        advance = covered < distance / 2 ? advance + kEase : std::max(kEase, advance - kEase);
    }
}

engine::Task AnimationExtensions::Play2(Animation& animation, std::string clipName,
                                        int numberOfFrames, int skipFrames) {
    const Ref<Animation> anim(&animation);
    // With a step of 0 or less, covered would never reach the distance and the loop would not end.
    if (skipFrames <= 0) co_return;
    constexpr float kClipFrames = 240;
    const float direction = numberOfFrames < 0 ? -1.0f : 1.0f;
    const int distance = std::abs(numberOfFrames);
    for (int covered = 0; covered < distance;) {
        AnimationState* state = StateOf(anim, clipName);
        if (!state) co_return;
        // The last step is cut to what is left: 10 frames with a skip of 4 go as 4, 4 and 2.
        const int step = std::min(skipFrames, distance - covered);
        state->SetNormalizedTime(
            Wrap01(state->normalizedTime() + static_cast<float>(step) / kClipFrames * direction));
        anim->Sample();
        covered += step;
        co_await engine::EndOfFrame();
    }
}

engine::Task AnimationExtensions::Play(Animation& animation, std::string clipName,
                                       float numberOfFrames, float frameCount, bool speedUp,
                                       bool /*doubleSpeed*/, OnComplete onComplete, int player) {
    // The 0 for somTime is a filler, since RunChannel reads it for Continue runs only. doubleSpeed
    // has no effect in any of the three channel players.
    co_await RunChannel(animation, std::move(clipName), 0, numberOfFrames, frameCount, speedUp,
                        std::move(onComplete), player, ChannelRun::Play);
}

engine::Task AnimationExtensions::PlayP(Animation& animation, std::string clipName,
                                        float numberOfFrames, float frameCount, bool speedUp,
                                        bool /*doubleSpeed*/, OnComplete onComplete, int player) {
    co_await RunChannel(animation, std::move(clipName), 0, numberOfFrames, frameCount, speedUp,
                        std::move(onComplete), player, ChannelRun::PlayP);
}

engine::Task AnimationExtensions::PlayContinue(Animation& animation, std::string clipName,
                                               float somTime, float numberOfFrames,
                                               float frameCount, bool speedUp, bool /*doubleSpeed*/,
                                               OnComplete onComplete, int player) {
    co_await RunChannel(animation, std::move(clipName), somTime, numberOfFrames, frameCount,
                        speedUp, std::move(onComplete), player, ChannelRun::Continue);
}

engine::Task AnimationExtensions::RunChannel(Animation& animation, std::string clipName,
                                             float somTime, float numberOfFrames, float frameCount,
                                             bool speedUp, OnComplete onComplete, int player,
                                             ChannelRun kind) {
    const Ref<Animation> anim(&animation);
    const std::optional<Channel> channel = ChannelOf(player);
    AnimationState* state = StateOf(anim, clipName);
    // Leaves before any channel field is written, so a refused run does not disturb one already
    // going on that channel. The callback is not called.
    if (!channel || !state || frameCount == 0) co_return;
    // The distance counts whole: a backward run has the same speed as a forward one.
    const float distance = std::abs(numberOfFrames);
    // One value serves all channels: a Play or Continue run on any of them puts it back to 250,
    // also for a later PlayP on channels 2 to 4.
    if (kind != ChannelRun::PlayP) totalFramesPlay = 250;
    // PlayP on channel 1 takes both fields as it finds them, so the speed must be set beforehand,
    // and leftFrames1 counts down from whatever it held.
    if (kind != ChannelRun::PlayP || player != 1) {
        // Frames of the clip per rendered frame: a distance of 500 over 250 gives 2, a distance of
        // 125 gives 0.5.
        channel->animSpeed = distance / totalFramesPlay;
        channel->leftFrames = distance;
    }
    // A Continue run raises the brake, which ends the loop of a Play or PlayP run on this channel
    // at its next check; that run still calls its onComplete. Starting a Play or PlayP lowers it
    // again.
    channel->braker = kind == ChannelRun::Continue;
    // Only a Continue run sets a start time; the others go on from where the state stands. Speed 0
    // leaves the movement to the loop below.
    if (kind == ChannelRun::Continue) {
        state->speed = 0;
        state->SetNormalizedTime(somTime / frameCount);
        anim->Play(clipName);
    } else if (!anim->isPlaying()) {
        state->speed = 0;
        anim->Play(clipName);
    }
    const bool loops = Loops(*state);
    const float direction = numberOfFrames < 0 ? -1.0f : 1.0f;
    float covered = 0;
    // A channel speed of 0 would never cover the distance.
    while (covered < distance && channel->animSpeed > 0 &&
           (kind == ChannelRun::Continue || !channel->braker)) {
        const float step = (speedUp ? SpeedUpStep(covered, distance) : 1) * channel->animSpeed;
        float time = state->normalizedTime() + step / frameCount * direction;
        // Past the end, say at 1.01, a looping clip goes on from 0.01 while any other is held at
        // 1. The flag puts off the break until that end pose has been sampled and its frame has
        // passed.
        bool reachedEnd = false;
        if (time > 1) {
            reachedEnd = !loops;
            time = loops ? time - 1 : 1;
        } else if (time < 0) {
            reachedEnd = !loops;
            time = loops ? time + 1 : 0;
        }
        state->SetNormalizedTime(time);
        anim->Sample();
        co_await engine::EndOfFrame();
        state = StateOf(anim, clipName);
        if (!state) co_return;
        // Counted at the full channel speed, not the eased step: easing shortens the way travelled
        // and leaves the number of steps at about totalFramesPlay.
        covered += channel->animSpeed;
        channel->leftFrames -= channel->animSpeed;
        if (reachedEnd) break;
    }
    state->SetNormalizedTime(Wrap01(state->normalizedTime()));
    co_await engine::NextFrame();
    if (onComplete) onComplete(true);
    // This run lowers the brake only after the callback has returned.
    if (kind == ChannelRun::Continue) channel->braker = false;
}

engine::Task AnimationExtensions::PlayTimescale(Animation& animation, std::string clipName,
                                                bool useTimeScale, OnComplete onComplete) {
    // On game time the component plays the clip itself; the task ends at once and onComplete is
    // not called.
    if (useTimeScale) {
        animation.Play(clipName);
        co_return;
    }
    co_await RunOnRealTime(animation, std::move(clipName), std::move(onComplete), false);
}

engine::Task AnimationExtensions::Reverse(Animation& animation, std::string clipName,
                                          bool useTimeScale, OnComplete onComplete) {
    // With useTimeScale nothing is played and onComplete is not called.
    if (useTimeScale) co_return;
    co_await RunOnRealTime(animation, std::move(clipName), std::move(onComplete), true);
}

// The state is held at speed 0 while this drives it: the animation phase must not move
// it on by game time as well.
engine::Task AnimationExtensions::RunOnRealTime(Animation& animation, std::string clipName,
                                                OnComplete onComplete, bool reverse) {
    const Ref<Animation> anim(&animation);
    if (!StateOf(anim, clipName)) co_return;
    if (!reverse) anim->Play(clipName);
    // Read before the loop, so the first pass adds next to nothing and shows the starting pose.
    // The times stay double and only their small difference becomes a float, which keeps precision
    // in a long session.
    double last = engine::Time::unscaledTime();
    float progress = 0;
    for (;;) {
        AnimationState* state = StateOf(anim, clipName);
        if (!state) co_return;
        const double now = engine::Time::unscaledTime();
        progress += static_cast<float>(now - last);
        last = now;
        const float length = state->length();
        // A clip of length 0 counts as done at once, which also avoids the division. In reverse,
        // 0.5 s into a clip of 2 s gives done 0.25 and time 0.75.
        const float done = length > 0 ? std::min(progress / length, 1.0f) : 1.0f;
        // In reverse, Play and Stop enclose each sample, so the clip is not left playing between
        // frames. The time is worked out from progress on each pass, so nothing depends on what
        // the state keeps after Stop.
        if (reverse) anim->Play(clipName);
        state->speed = 0;
        state->SetNormalizedTime(reverse ? 1 - done : done);
        anim->Sample();
        if (reverse) anim->Stop(clipName);
        if (progress >= length) {
            // While the clip loops, the run starts over and does not reach onComplete. Setting
            // progress to 0 drops any time beyond the length.
            if (!Loops(*state)) break;
            progress = 0;
        }
        co_await engine::NextFrame();
    }
    if (onComplete) onComplete(true);
}

// The fields are static and outlast a scene, so values would carry over from one test to the next.
// A channel run still going takes the new speed of 1 at its next step.
void AnimationExtensions::Reset() {
    totalFramesPlay = 250;
    animSpeed1 = animSpeed2 = animSpeed3 = animSpeed4 = 1;
    leftFrames1 = leftFrames2 = leftFrames3 = leftFrames4 = 0;
    braker1 = braker2 = braker3 = braker4 = false;
    generalSpeed = 1;
}

}  // namespace game
