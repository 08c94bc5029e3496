// Shared by the animation tests: a component with animatable fields and event receivers,
// and a scene with a fresh clock.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace animtest {

struct Fader : engine::Component {
    float alpha = 1;
    engine::Vector4 color{1, 1, 1, 1};
    int pings = 0;
    std::string notes;
    void Ping() { ++pings; }
    void Note(std::string text) { notes += text + ";"; }
};

class AnimFixture : public ::testing::Test {
protected:
    AnimFixture() { engine::Runtime::ResetClock(); }
    engine::Scene scene;
};

}  // namespace animtest
