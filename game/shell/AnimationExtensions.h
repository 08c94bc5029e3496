// AnimationExtensions: drives a legacy clip by hand instead of letting it run: scrubbed,
// stepped, eased, reversed or played on unscaled time. "Time" below is the clip state's
// normalized time (0 the first frame, 1 the last).
//
// The immediate operations set a state and play. The others are tasks for the caller to
// start on one of its components; each resumes once per frame. The channel players share
// the per-channel fields (channels 1-4): two runs on one channel overwrite each other's
// speed, and a set brake flag makes that channel's runs stand still.
//
// A task whose animation component is destroyed while it runs ends at its next step,
// without its callback. A frame count of 0 (or no skip for Play2) ends a task at once.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Task.h"

namespace engine {
class Animation;
}

namespace game {

class NumberedCard;

class AnimationExtensions {
public:
    using OnComplete = std::function<void(bool)>;

    static inline float totalFramesPlay = 250;  // rendered frames a channel run spreads over
    static inline float animSpeed1 = 1, animSpeed2 = 1, animSpeed3 = 1, animSpeed4 = 1;
    static inline float leftFrames1 = 0, leftFrames2 = 0, leftFrames3 = 0, leftFrames4 = 0;
    static inline bool braker1 = false, braker2 = false, braker3 = false, braker4 = false;
    static inline int generalSpeed = 1;  // kept for the content; nothing reads it

    // --- immediate ----------------------------------------------------------------------------
    static void PlayFromStart(engine::Animation& animation, const std::string& clipName);
    static void SetOnStart(engine::Animation& animation, const std::string& clipName);
    static void SetOnEnd(engine::Animation& animation, const std::string& clipName);
    static void PlayFromEnd(engine::Animation& animation, const std::string& clipName);
    static void PlayFromEndWithSpeed(engine::Animation& animation, const std::string& clipName);

    // --- tasks --------------------------------------------------------------------------------
    // One step of numberOfFrames / frameCount; passing 1 (or 0) wraps the time and turns the
    // card's number down (or up) by 6. The state is not sampled: the clip must be playing.
    static engine::Task PlayFrame(engine::Animation& animation, std::string clipName,
                                  float numberOfFrames, float frameCount, NumberedCard* obj);
    static engine::Task PlayFrame(engine::Animation& animation, std::string clipName,
                                  float numberOfFrames, float frameCount);
    static engine::Task PlayFromStartWithWait(engine::Animation& animation, std::string clipName,
                                              float wait);
    static engine::Task PlayFromEndWithWait(engine::Animation& animation, std::string clipName,
                                            float wait);
    // Eased run: the advance grows by 0.03 frames a step over the first half of the
    // distance, then shrinks (never below 0.03, so the run ends going forward).
    static engine::Task Play(engine::Animation& animation, std::string clipName,
                             float numberOfFrames, float frameCount, int player);
    // Fixed steps of skipFrames on a clip taken as 240 frames long.
    static engine::Task Play2(engine::Animation& animation, std::string clipName,
                              int numberOfFrames, int skipFrames);
    // Channel player: about totalFramesPlay frames whatever the distance; then onComplete.
    static engine::Task Play(engine::Animation& animation, std::string clipName,
                             float numberOfFrames, float frameCount, bool speedUp, bool doubleSpeed,
                             OnComplete onComplete, int player);
    // As the channel Play, keeping totalFramesPlay, and on channel 1 animSpeed1 too.
    static engine::Task PlayP(engine::Animation& animation, std::string clipName,
                              float numberOfFrames, float frameCount, bool speedUp,
                              bool doubleSpeed, OnComplete onComplete, int player);
    // As the channel Play from time somTime / frameCount, braking the channel's other runs.
    static engine::Task PlayContinue(engine::Animation& animation, std::string clipName,
                                     float somTime, float numberOfFrames, float frameCount,
                                     bool speedUp, bool doubleSpeed, OnComplete onComplete,
                                     int player);
    // Without useTimeScale: the clip played on real (unscaled) time, then onComplete.
    static engine::Task PlayTimescale(engine::Animation& animation, std::string clipName,
                                      bool useTimeScale, OnComplete onComplete);
    static engine::Task Reverse(engine::Animation& animation, std::string clipName,
                                bool useTimeScale, OnComplete onComplete);

    // The fields above back to their first values (tests).
    static void Reset();

private:
    enum class ChannelRun { Play, PlayP, Continue };
    static engine::Task RunChannel(engine::Animation& animation, std::string clipName,
                                   float somTime, float numberOfFrames, float frameCount,
                                   bool speedUp, OnComplete onComplete, int player,
                                   ChannelRun kind);
    static engine::Task RunOnRealTime(engine::Animation& animation, std::string clipName,
                                      OnComplete onComplete, bool reverse);
};

}  // namespace game
