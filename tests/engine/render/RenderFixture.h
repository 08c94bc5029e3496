// A headless display and a fresh scene for rendering tests; a test skips (with the
// reason) when this machine cannot create an EGL context.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace test {

// Each test gets its own display and scene. TearDown closes the display while scene_ and its
// objects still exist; the scene goes later, with the fixture itself.
class RenderTest : public ::testing::Test {
protected:
    void OpenDisplay(int width, int height) {
        try {
            display_ = engine::Display::CreateHeadless(width, height);
        } catch (const std::exception& e) {
            // The skip returns from OpenDisplay only. A SetUp that called it runs on with display_
            // null, and GoogleTest then leaves out the test body.
            GTEST_SKIP() << "no headless GLES 3 context on this machine: " << e.what();
        }
    }
    void SetUp() override {
        // Ambient light is global, so it is set before each test and lit colours do not depend on
        // what ran earlier.
        engine::RenderSettings::SetAmbientLight({0.25f, 0.25f, 0.25f, 1});
        OpenDisplay(160, 120);
    }
    void TearDown() override { display_.reset(); }

    // A camera at `position` looking at the origin.
    engine::Camera* AddCamera(const engine::Vector3& position = {0, 0, -5},
                              const engine::Color& background = engine::Colors::black) {
        engine::GameObject* go = engine::GameObject::Create("Camera");
        go->transform()->SetPosition(position);
        // The view direction runs from the position to the origin, so the position must be set
        // first and must not itself be the origin.
        go->transform()->LookAt({0, 0, 0});
        auto* camera = go->AddComponent<engine::Camera>();
        camera->backgroundColor = background;
        return camera;
    }

    static std::shared_ptr<engine::Material> MakeMaterial(const std::string& shader,
                                                          const engine::Color& color) {
        auto m = std::make_shared<engine::Material>(shader, engine::Shader::Find(shader));
        m->SetColor("_Color", color);
        return m;
    }

    // The whole frame just drawn, read back.
    engine::Texture2D Frame() {
        // Drawing comes before the read-back, which takes its pixels from the frame just rendered.
        // The target has the display's exact size, so pixel (x, y) of the result is pixel (x, y)
        // of the frame.
        engine::Graphics::RenderFrame();
        engine::Texture2D frame(display_->width(), display_->height(),
                                engine::TextureFormat::RGBA32, false);
        frame.ReadPixels(
            {0, 0, static_cast<float>(display_->width()), static_cast<float>(display_->height())},
            0, 0);
        return frame;
    }

    std::unique_ptr<engine::Display> display_;
    engine::Scene scene_;
};

// Colours compare per channel within `tolerance` (0..1).
inline ::testing::AssertionResult Near(const engine::Color& actual, const engine::Color& expected,
                                       float tolerance = 0.02f) {
    // Alpha counts as well as colour. The default tolerance of 0.02 is about 5 steps out of 255,
    // enough for rounding in the blend and in 8-bit storage.
    for (int i = 0; i < 4; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
                   << ") is not (" << expected.r << ", " << expected.g << ", " << expected.b << ", "
                   << expected.a << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace test
