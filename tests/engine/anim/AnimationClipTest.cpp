/*
 * Checks the arithmetic of animation clips without a scene or a clock. Keys go in through a clip's
 * AddCurve or as key text, and curves are then evaluated before, on, between and after those keys.
 * Play time is mapped into a clip separately from sampling, and binding names are resolved to a
 * target, a first channel and a channel count.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationXml.h"
#include "tests/engine/anim/AnimFixtures.h"

using namespace engine;

namespace {

// The two spans differ in length and direction, so a mix-up of spans or an unscaled time shows in
// the result. The curve is returned by value because its clip ends with this function.
AnimationCurve ThreeKeys(Interpolation interpolation) {
    AnimationClip clip("c");
    return clip.AddCurve({"", "", "localPosition.x"}, {{0, 0.f}, {1, 10.f}, {3, 4.f}},
                         interpolation);
}

}  // namespace

TEST(AnimationCurve, SamplesAtChosenTimes) {
    struct Case {
        Interpolation interpolation;
        float time;
        float expected;
    };
    // Times outside the keys hold the nearest end. Linear at 2 is halfway from 10 to 4, so 7. The
    // last smooth case matches a cubic Hermite span with slope 0 at the first key and (4 - 0) / (3
    // - 0) = 4/3 at the second: its midpoint is 5 - (4/3) / 8.
    const Case cases[] = {
        {Interpolation::Linear, -1, 0},
        {Interpolation::Linear, 0, 0},
        {Interpolation::Linear, 0.5f, 5},
        {Interpolation::Linear, 1, 10},
        {Interpolation::Linear, 2, 7},
        {Interpolation::Linear, 3, 4},
        {Interpolation::Linear, 9, 4},
        {Interpolation::Step, 0.99f, 0},
        {Interpolation::Step, 1, 10},
        {Interpolation::Step, 2.9f, 10},
        {Interpolation::Step, 3, 4},
        {Interpolation::Smooth, 1, 10},
        {Interpolation::Smooth, 3, 4},
        // Flat at the first key: eases in slower than the straight line.
        {Interpolation::Smooth, 0.5f, 5.0f - 1.0f / 6},
    };
    for (const Case& c : cases) {
        float out[4];
        ThreeKeys(c.interpolation).Evaluate(c.time, out);
        EXPECT_NEAR(out[0], c.expected, 1e-4f)
            << "interpolation " << static_cast<int>(c.interpolation) << " at " << c.time;
    }
}

TEST(AnimationCurve, VectorKeysInterpolateEveryChannel) {
    AnimationClip clip("c");
    const AnimationCurve& curve =
        clip.AddCurve({"", "", "localScale"}, {{0, {0, 2, 4}}, {2, {2, 2, 0}}});
    float out[4];
    // A quarter of the way between the keys: 0 to 2 gives 0.5, and 4 to 0 gives 3.
    curve.Evaluate(0.5f, out);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 2.0f);
    EXPECT_FLOAT_EQ(out[2], 3.0f);
    EXPECT_FLOAT_EQ(clip.length, 2.0f) << "the clip grows to its last key";
}

TEST(AnimationClip, WrapModesMapPlayTimeIntoTheClip) {
    struct Case {
        WrapMode mode;
        float time;
        float expected;
    };
    // The clip length is 2 throughout. Loop keeps its remainder positive, so -0.5 becomes 1.5.
    // PingPong repeats every 4: 2.5 is 0.5 past the turn and gives 1.5, while 4.5 is 0.5 into the
    // next round trip.
    const Case cases[] = {
        {WrapMode::Once, 2.5f, 2},        {WrapMode::Once, -1, 0},
        {WrapMode::ClampForever, 7, 2},   {WrapMode::Loop, 2.5f, 0.5f},
        {WrapMode::Loop, 4, 0},           {WrapMode::Loop, -0.5f, 1.5f},
        {WrapMode::PingPong, 1.5f, 1.5f}, {WrapMode::PingPong, 2.5f, 1.5f},
        {WrapMode::PingPong, 4.5f, 0.5f}, {WrapMode::PingPong, -0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(WrapClipTime(c.time, 2, c.mode), c.expected, 1e-5f)
            << WrapModeName(c.mode) << " at " << c.time;
    EXPECT_EQ(WrapClipTime(3, 0, WrapMode::Loop), 0) << "an empty clip has one pose";
}

TEST(AnimationClip, ResolvesWhatACurveDrives) {
    struct Case {
        CurveBinding binding;
        CurveTarget target;
        int offset, count;
    };
    const Case good[] = {
        {{"", "", "localPosition"}, CurveTarget::LocalPosition, 0, 3},
        {{"A/B", "Transform", "localScale.z"}, CurveTarget::LocalScale, 2, 1},
        {{"", "", "localRotation"}, CurveTarget::LocalRotation, 0, 4},
        {{"", "", "localEulerAngles.y"}, CurveTarget::LocalEulerAngles, 1, 1},
        {{"", "", "active"}, CurveTarget::Active, 0, 1},
        {{"", "Fader", "alpha"}, CurveTarget::Field, 0, 1},
        {{"", "Fader", "color"}, CurveTarget::Field, 0, 4},
        {{"", "Fader", "color.a"}, CurveTarget::Field, 3, 1},
    };
    for (const Case& c : good) {
        CurveTarget target{};
        // -1 is no valid answer, so an output left unwritten fails the comparison.
        int offset = -1, count = -1;
        ResolveCurveTarget(c.binding, target, offset, count);
        EXPECT_EQ(target, c.target) << c.binding.property;
        EXPECT_EQ(offset, c.offset) << c.binding.property;
        EXPECT_EQ(count, c.count) << c.binding.property;
    }
    // A rotation is animated whole, so a single component of it is refused although
    // localEulerAngles.y is accepted. The active flag belongs to an empty component name, not to
    // Transform.
    const CurveBinding bad[] = {
        {"", "", "position"},        {"", "", "localPosition.q"}, {"", "", "localRotation.x"},
        {"", "Fader", "alpha.x"},    {"", "Fader", "missing"},    {"", "NoSuchType", "alpha"},
        {"", "Transform", "active"}, {"", "", "localScale.a.b"},
    };
    for (const CurveBinding& b : bad) {
        CurveTarget target{};
        int offset = 0, count = 0;
        EXPECT_THROW(ResolveCurveTarget(b, target, offset, count), std::invalid_argument)
            << b.component << "." << b.property;
    }
}

TEST(AnimationCurve, EasingCurvesFromKeyText) {
    // The keys are given last first; 0 at the start and 1 past the end require them to be put in
    // time order.
    const AnimationCurve ease = AnimationCurve::Easing(ParseKeyframes("1:1 0:0"));
    EXPECT_FLOAT_EQ(ease.Evaluate(0.0f), 0);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f) << "eases in";
    EXPECT_FLOAT_EQ(ease.Evaluate(2.0f), 1);
    EXPECT_THROW(ParseKeyframes("0:0 nonsense"), std::runtime_error);
}
