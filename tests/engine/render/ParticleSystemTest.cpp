// The particle emitter: how many particles live when, where they are, and what the
// renderer gets to draw.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::ParticleSystem;
using engine::Vector3;

// Drives particle emitters through set amounts of time and checks births, deaths, motion, curves
// and what is drawn. Most tests take a quiet emitter from MakeSystem, switch on the one feature
// they need, then call Play or Emit and advance it with Run or Simulate, without the engine's
// frame loop. The tests of starting and of Update step the Runtime instead, and the last one
// renders real frames. GoogleTest builds a new fixture for each test, so nothing carries over in
// scene_.
class ParticleSystemTest : public ::testing::Test {
protected:
    // A stopped emitter with long-lived particles and nothing random about counts.
    ParticleSystem* MakeSystem(const char* name = "Glitter") {
        auto* go = engine::GameObject::Create(name);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->Stop(true);
        // A life of 100 s outlasts the runs here, so a count equals the births until a test
        // shortens it. With a rate of 0 only what a test adds is born, and a duration of 1 makes
        // seconds and cycles the same number.
        ps->startLifetime = {100, 100};
        ps->rateOverTime = 0;
        ps->duration = 1;
        return ps;
    }
    // Splits the time into equal steps, so a test can cover the same span finely or in one jump.
    // The emitter ages its particles here even when it is not playing.
    static void Run(ParticleSystem& ps, float seconds, int steps) {
        for (int i = 0; i < steps; ++i) ps.Simulate(seconds / static_cast<float>(steps));
    }
    engine::Scene scene_;
};

TEST_F(ParticleSystemTest, RateAndBurstsGiveTheirCountsOverTime) {
    struct Case {
        const char* what;
        float rate;
        std::vector<engine::ParticleBurst> bursts;
        bool looping;
        float seconds;
        int steps;
        int expected;
    };
    // Counts must not depend on the step size: 30 per second gives 30 in 60 steps or in one. A
    // burst is a time within the cycle and a count. Over 2.5 s the burst at 0 fires at 0, 1 and 2
    // s, 3 x 7 = 21; one step of 2 s must still find the burst at 0.25 and at 1.25 s, 2 x 2 = 4.
    const Case cases[] = {
        {"rate over one cycle in small steps", 30, {}, true, 1.0f, 60, 30},
        {"rate over one cycle in one step", 30, {}, true, 1.0f, 1, 30},
        {"rate across three loops", 10, {}, true, 3.0f, 90, 30},
        {"rate stops after one cycle without looping", 10, {}, false, 3.0f, 90, 10},
        {"burst at the start fires once per cycle", 0, {{0, 7}}, true, 2.5f, 150, 21},
        {"burst mid-cycle, not reached yet", 0, {{0.5f, 4}}, true, 0.45f, 9, 0},
        {"burst mid-cycle, just past it", 0, {{0.5f, 4}}, true, 0.55f, 11, 4},
        {"bursts in one step that spans two loops", 0, {{0.25f, 2}}, true, 2.0f, 1, 4},
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = MakeSystem();
        ps->rateOverTime = c.rate;
        ps->bursts = c.bursts;
        ps->looping = c.looping;
        ps->Play();
        Run(*ps, c.seconds, c.steps);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.what;
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = MakeSystem();
    ps->startLifetime = {0.5f, 1.5f};
    ps->Emit(200);
    Run(*ps, 0.49f, 49);
    EXPECT_EQ(ps->particleCount(), 200) << "nobody is older than the shortest life yet";
    // At 0.99 s about half of the lives, spread over 0.5 to 1.5 s, have run out. The bounds of 40
    // and 160 are wide so that the random draw does not matter.
    Run(*ps, 0.5f, 50);
    EXPECT_GT(ps->particleCount(), 40);
    EXPECT_LT(ps->particleCount(), 160);
    // The comparison is strict: a particle whose age has reached its lifetime must already be
    // gone.
    for (const engine::Particle& p : ps->particles()) EXPECT_LT(p.age, p.lifetime);
    // This brings the total to 1.51 s, just past the longest life.
    Run(*ps, 0.52f, 52);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsBirthsButNotLaterOnes) {
    ParticleSystem* ps = MakeSystem();
    ps->maxParticles = 25;
    ps->startLifetime = {1, 1};
    ps->rateOverTime = 100;
    ps->Play();
    // The rate asks for 50 births in this half second, twice what the cap allows.
    Run(*ps, 0.5f, 30);
    EXPECT_EQ(ps->particleCount(), 25);
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 25);
    // Once they die, their places are free again.
    ps->Stop();
    // Without the Stop above, the rate would refill the freed places. The 25th particle is born at
    // about 0.25 s and dies at about 1.25 s, and this run ends at 1.3 s.
    Run(*ps, 0.8f, 48);
    EXPECT_EQ(ps->particleCount(), 0);
    // A request larger than the free room is filled as far as it goes, not refused whole.
    ps->Emit(40);
    EXPECT_EQ(ps->particleCount(), 25);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto positions = [this](std::uint32_t seed) {
        ParticleSystem* ps = MakeSystem();
        // The seed is set before anything is born, so it governs every random draw of the run.
        ps->randomSeed = seed;
        ps->startSpeed = {0.5f, 2};
        ps->startSize = {0.01f, 0.05f};
        ps->gravity = {0, -1, 0};
        ps->rateOverTime = 40;
        ps->Play();
        Run(*ps, 1.0f, 20);
        std::vector<Vector3> out;
        for (const engine::Particle& p : ps->particles()) out.push_back(p.position);
        return out;
    };
    const auto a = positions(7), b = positions(7), c = positions(8);
    ASSERT_EQ(a.size(), 40u);
    // Exact equality is meant: the same seed and the same 20 steps must repeat the positions to
    // the bit and in the same order.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, ShapesKeepNewParticlesInsideThem) {
    ParticleSystem* ps = MakeSystem();
    // The object sits at the origin and no time is simulated, so the positions read below are the
    // birth positions.
    ps->startSpeed = {0, 0};
    const int n = 300;

    ps->shape = engine::ParticleShape::Sphere;
    ps->radius = 0.2f;
    ps->Emit(n);
    for (const auto& p : ps->particles()) EXPECT_LE(glm::length(p.position), 0.2f + 1e-5f);

    // Clearing between shapes matters, because the loops check every living particle and those of
    // the last shape would fail the new bounds.
    ps->Clear();
    ps->emitFromShell = true;
    ps->Emit(n);
    for (const auto& p : ps->particles()) EXPECT_NEAR(glm::length(p.position), 0.2f, 1e-4f);

    ps->Clear();
    ps->shape = engine::ParticleShape::Box;
    // The box size is the full extent, so each coordinate stays within half of it: 0.1, 0.2 and
    // 0.3.
    ps->boxSize = {0.2f, 0.4f, 0.6f};
    ps->Emit(n);
    for (const auto& p : ps->particles()) {
        EXPECT_LE(std::abs(p.position.x), 0.1f + 1e-5f);
        EXPECT_LE(std::abs(p.position.y), 0.2f + 1e-5f);
        EXPECT_LE(std::abs(p.position.z), 0.3f + 1e-5f);
    }

    // A cone starts on its base disc and flies within its angle of +z.
    ps->Clear();
    ps->shape = engine::ParticleShape::Cone;
    ps->radius = 0.1f;
    ps->coneAngle = 30;
    ps->startSpeed = {1, 1};
    ps->Emit(n);
    for (const auto& p : ps->particles()) {
        EXPECT_FLOAT_EQ(p.position.z, 0);
        EXPECT_LE(glm::length(p.position), 0.1f + 1e-5f);
        // At speed 1, velocity.z is the cosine of the angle to +z, so staying within 30 degrees
        // means at least about 0.866.
        EXPECT_GE(p.velocity.z, std::cos(glm::radians(30.0f)) - 1e-4f);
    }
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheObjectWorldOnesStayBehind) {
    for (auto space : {engine::ParticleSpace::Local, engine::ParticleSpace::World}) {
        ParticleSystem* ps = MakeSystem();
        ps->simulationSpace = space;
        ps->startSpeed = {0, 0};
        // A radius of 0 puts the birth exactly at the object's position, so the expected points
        // need no allowance for the shape.
        ps->radius = 0;
        ps->transform()->SetPosition({1, 0, 0});
        ps->Emit(1);
        ps->transform()->SetPosition({5, 0, 0});
        const Vector3 expected =
            space == engine::ParticleSpace::Local ? Vector3(5, 0, 0) : Vector3(1, 0, 0);
        EXPECT_NEAR(glm::distance(ps->WorldPosition(ps->particles()[0]), expected), 0, 1e-5f);
        // What is drawn and culled agrees with the simulation.
        EXPECT_TRUE(ps->bounds().Contains(expected));
        // Mesh vertices are in the object's space for both kinds. The world particle left at x = 1
        // is therefore stored at 1 - 5 = -4, and TransformPoint brings it back to 1. The vertex
        // tested lies on the particle's centre, not at a corner of its quad.
        const engine::Mesh* mesh = ps->meshToDraw();
        ASSERT_EQ(mesh->vertexCount(), 4);
        EXPECT_NEAR(glm::distance(ps->transform()->TransformPoint(mesh->vertices()[0]), expected),
                    0, 1e-5f);
    }
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheirCurvesOverLife) {
    ParticleSystem* ps = MakeSystem();
    ps->startLifetime = {2, 2};
    ps->startSize = {0.1f, 0.1f};
    // Equal minimum and maximum take the random choice out of the start colour.
    ps->startColorMin = ps->startColorMax = {1, 0.5f, 1, 1};
    ps->colorOverLifetime = {{0, {1, 1, 1, 0}}, {0.5f, {1, 1, 1, 1}}, {1, {0, 0, 0, 0}}};
    ps->sizeOverLifetime = {{0, 0}, {0.25f, 2}};
    ps->Emit(1);
    ps->Simulate(0.25f);  // an eighth of its life
    const engine::Particle& p = ps->particles()[0];
    // Age 0.25 of 2 is 0.125 of life, a quarter of the way to the key at 0.5, so alpha is 0.25.
    // The size factor is halfway from 0 to 2, which is 1, and leaves 0.1.
    EXPECT_TRUE(test::Near(ps->ColorOf(p), {1, 0.5f, 1, 0.25f}, 1e-4f));
    EXPECT_NEAR(ps->SizeOf(p), 0.1f, 1e-5f);
    ps->Simulate(1.25f);  // three quarters: past the last size key
    // At 0.75 of life the colour is halfway from white to clear black, and 0.5 times the start
    // colour gives these values. Size holds its last key: 0.1 x 2. The reference p is still good
    // because no particle was born or died in between.
    EXPECT_TRUE(test::Near(ps->ColorOf(p), {0.5f, 0.25f, 0.5f, 0.5f}, 1e-4f));
    EXPECT_NEAR(ps->SizeOf(p), 0.2f, 1e-5f);
}

TEST_F(ParticleSystemTest, PlaysFromItsFirstFrameUnlessStoppedOrToldNotToBefore) {
    struct Case {
        const char* what;
        bool playOnAwake;
        bool stopFirst;
        bool playing;
    };
    for (const Case& c : {Case{"plays on its own", true, false, true},
                          Case{"stopped before its first frame", true, true, false},
                          Case{"set not to play after it was added", false, false, false}}) {
        // MakeSystem is not used here, since it stops the emitter and so settles the very thing
        // under test. playOnAwake is set after the component is added and still counts, so the
        // choice falls no earlier than the first frame.
        auto* ps = engine::GameObject::Create("Glitter")->AddComponent<ParticleSystem>();
        ps->playOnAwake = c.playOnAwake;
        if (c.stopFirst) ps->Stop();
        engine::Runtime::StepFrames(1);
        EXPECT_EQ(ps->isPlaying(), c.playing) << c.what;
    }
}

TEST_F(ParticleSystemTest, CurvesReadFromSceneTextAndBadTextChangesNothing) {
    ParticleSystem* ps = MakeSystem();
    ps->SetSizeOverLifetimeText("0:0 0.5:2 1:0");
    ps->SetColorOverLifetimeText("0:1,0,0,1 1:0,0,1,0");
    ASSERT_EQ(ps->sizeOverLifetime.size(), 3u);
    EXPECT_FLOAT_EQ(ps->sizeOverLifetime[1].size, 2);
    ASSERT_EQ(ps->colorOverLifetime.size(), 2u);
    EXPECT_TRUE(test::Near(ps->colorOverLifetime[1].color, {0, 0, 1, 0}));
    EXPECT_EQ(ps->sizeOverLifetimeText(), "0:0 0.5:2 1:0");
    // In turn: a token that is no key, times that run backwards, two values where a size takes
    // one, and a value without a time. The first starts with a good key, yet the old curve stays:
    // a text is taken whole or not at all.
    for (const char* bad : {"0:1 x", "0.5:1 0.2:1", "0:1,2", "1"}) {
        ps->SetSizeOverLifetimeText(bad);
        EXPECT_EQ(ps->sizeOverLifetime.size(), 3u) << bad;
    }
    // A colour needs four parts; alpha has no default.
    ps->SetColorOverLifetimeText("0:1,1,1");
    EXPECT_EQ(ps->colorOverLifetime.size(), 2u);
}

// Numbers in curve text are read whole: a value with a tail, a comma decimal or one past a
// float's range is refused like any other bad text.
TEST_F(ParticleSystemTest, CurveNumbersAreReadWhole) {
    ParticleSystem* ps = MakeSystem();
    ps->SetSizeOverLifetimeText("0:0 1:2");
    for (const char* bad : {"0:1x", "0:1 1:2mm", "0s:1", "0:1,5", "0:1e60", "0:0 1:nanx"}) {
        ps->SetSizeOverLifetimeText(bad);
        ASSERT_EQ(ps->sizeOverLifetime.size(), 2u) << bad;
        EXPECT_FLOAT_EQ(ps->sizeOverLifetime[1].size, 2) << bad;
    }
    ps->SetSizeOverLifetimeText("+0:1 1:2.5e-1");
    ASSERT_EQ(ps->sizeOverLifetime.size(), 2u);
    EXPECT_FLOAT_EQ(ps->sizeOverLifetime[1].size, 0.25f);
}

TEST_F(ParticleSystemTest, PlayAgainWhilePlayingDoesNotRestartTheCycle) {
    ParticleSystem* ps = MakeSystem();
    ps->bursts = {{0, 5}};
    ps->looping = false;
    ps->startLifetime = {0.5f, 0.5f};
    ps->Play();
    for (int i = 0; i < 30; ++i) {
        // If Play restarted the cycle, the burst at time 0 would fire again on each pass and the
        // count would climb past 5.
        ps->Play();  // as a per-frame caller would
        ps->Simulate(1 / 60.0f);
    }
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_TRUE(ps->isPlaying());

    // Stop lets the living finish; a non-looping cycle ends playing when they are gone.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5);
    Run(*ps, 0.5f, 30);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    // 1.1 s passes both the 1 s cycle and the 0.5 s life of its particles, so playing must end
    // without a call to Stop.
    Run(*ps, 1.1f, 66);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying()) << "one cycle, and its particles died";
}

TEST_F(ParticleSystemTest, UpdateRunsOnTheFrameClockAndCopiesKeepTheirOwnParticles) {
    ParticleSystem* ps = MakeSystem();
    ps->rateOverTime = 60;
    ps->Play();
    engine::Runtime::StepFrames(30, 1 / 60.0f);
    EXPECT_EQ(ps->particleCount(), 30);

    auto* copy = engine::GameObject::Instantiate(ps->gameObject())->GetComponent<ParticleSystem>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->particleCount(), 30);
    copy->Clear();
    EXPECT_EQ(ps->particleCount(), 30);
    // Each emitter needs a mesh of its own, or two drawn in one frame would overwrite each other's
    // particles.
    EXPECT_NE(copy->meshToDraw(), ps->meshToDraw());
}

// Drawn: additive sparkles brighten the picture where the particles are, and only there.
class ParticleDrawTest : public test::RenderTest {};

TEST_F(ParticleDrawTest, SparklesDrawFacingTheCameraWhereTheyAre) {
    // Without a display there is nothing to render, and the test passes without checking anything.
    if (!display_) return;
    AddCamera({0, 0, -5});
    auto* go = engine::GameObject::Create("Glitter");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->Stop(true);
    ps->SetSharedMaterial(ParticleSystem::CreateSparkleMaterial());
    ps->startSpeed = {0, 0};
    ps->startSize = {1.5f, 1.5f};
    ps->startLifetime = {10, 10};
    ps->startColorMin = ps->startColorMax = {1, 0.8f, 0.4f, 1};
    ps->radius = 0;
    // The object moves before the Emit, so the particle is born here whichever space it is
    // simulated in.
    go->transform()->SetPosition({-1.2f, 0, 0});
    ps->Emit(1);

    engine::Texture2D frame = Frame();
    const Vector3 at = engine::Camera::main()->WorldToScreenPoint({-1.2f, 0, 0});
    ASSERT_LT(at.x, frame.width() / 2.0f) << "world -x is on the left, seen along +z";
    const engine::Color lit = frame.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    // The mirror image of the lit pixel across the middle of the frame. The quad is 1.5 wide and
    // centred on x = -1.2, so it ends near -0.45 and cannot reach this half.
    const engine::Color dark =
        frame.GetPixel(frame.width() - static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_GT(lit.r, 0.6f);
    EXPECT_GT(lit.r, lit.b) << "tinted by the particle colour";
    EXPECT_TRUE(test::Near(dark, engine::Colors::black));

    // Seen from the side, the quad still faces the camera (and is not culled away).
    engine::Camera* side = engine::Camera::main();
    // Five units to the side, looking along -x: a quad fixed in the first view's plane would be
    // edge-on here and leave the centre pixel dark.
    side->transform()->SetPosition({-1.2f + 5, 0, 0});
    side->transform()->LookAt({-1.2f, 0, 0});
    engine::Texture2D sideFrame = Frame();
    EXPECT_GT(sideFrame.GetPixel(sideFrame.width() / 2, sideFrame.height() / 2).r, 0.6f);
}

}  // namespace
