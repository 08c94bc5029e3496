// The desktop window: runs only under a display (try xvfb-run); elsewhere it skips.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/Runtime.h"
#include "engine/platform/InputState.h"
#include "engine/render/Primitives.h"

namespace {

using namespace engine;

// Fixed at the size asked for: the tests compare against 200 by 150 pixels and work out mouse
// positions from that height, so a resize would spoil both.
std::unique_ptr<Display> OpenWindow(int width, int height) {
    DisplayOptions o;
    o.width = width;
    o.height = height;
    o.resizable = false;
    return Display::CreateWindow(o);
}

// Builds its own scene on every call, so two displays can be handed the same picture to draw. The
// scene ends with the function; what outlives it is the texture the frame was read back into.
Texture2D DrawScene(Display& display) {
    Scene scene;
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({1, 2, -4});
    cam->transform()->LookAt({0, 0, 0});
    cam->AddComponent<Camera>()->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    auto m = std::make_shared<Material>("Lit", Shader::Find("Lit"));
    Primitives::CreateObject("Sphere", Primitives::Sphere(1), m);
    Graphics::RenderFrame();
    Texture2D frame(display.width(), display.height());
    frame.ReadPixels(
        {0, 0, static_cast<float>(display.width()), static_cast<float>(display.height())}, 0, 0);
    return frame;
}

class WindowTest : public ::testing::Test {
protected:
    // A skip raised here keeps the test body from running, so the bodies can use window_ without a
    // null check.
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "no display (run under xvfb-run to test the window)";
        try {
            window_ = OpenWindow(200, 150);
        } catch (const std::exception& e) {
            GTEST_SKIP() << e.what();
        }
    }
    std::unique_ptr<Display> window_;
};

TEST_F(WindowTest, ShowsTheSamePictureAsTheHeadlessDisplay) {
    ASSERT_FALSE(window_->headless());
    EXPECT_EQ(window_->width(), 200);
    const Texture2D inWindow = DrawScene(*window_);
    // The window is given up before the headless display is made, so the two do not exist side by
    // side. Its picture is already held in inWindow.
    window_.reset();
    std::unique_ptr<Display> headless;
    try {
        headless = Display::CreateHeadless(200, 150);
    } catch (const std::exception& e) {
        GTEST_SKIP() << e.what();
    }
    const Texture2D offscreen = DrawScene(*headless);
    const auto a = inWindow.GetPixels32(), b = offscreen.GetPixels32();
    // The largest difference in one red, green or blue channel over all pixels; alpha is left out.
    // A channel of 120 against 122 still passes, 120 against 123 fails.
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max({worst, std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g),
                          std::abs(a[i].b - b[i].b)});
    EXPECT_LE(worst, 2);
    // With 200 by 150 pixels the index is 15000 + 100 = 15100, which is row 75, column 100: the
    // middle of the picture, where the camera looks. The first pixel is a corner.
    EXPECT_NE(a.front(), a[a.size() / 2 + 100]);  // something was drawn
}

TEST_F(WindowTest, MouseArrivesInPixelsWithYUpAndEscapeIsTheBackKey) {
    InputState::Reset();
    SDL_Delay(50);
    InputState::BeginFrame();  // the window's own opening events first
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 30;
    e.button.y = 20;
    e.button.windowID = 0;
    SDL_PushEvent(&e);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    // Both pushed events are taken up by this one call, so the button and the key count as pressed
    // in the same frame.
    InputState::BeginFrame();
    EXPECT_TRUE(InputState::GetMouseButtonDown(0));
    // SDL counts y down from the top edge, so 20 becomes 150 - 20 = 130 counted up from the
    // bottom.
    EXPECT_EQ(InputState::mousePosition(), Vector2(30, 150 - 20));
    EXPECT_TRUE(InputState::GetKeyDown(KeyCode::Escape));
}

// Keeps every call rather than the latest state, so a second pause in a row would show as an extra
// entry.
class PauseRecorder : public Component {
public:
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
    std::vector<bool> calls;
};

TEST_F(WindowTest, LosingFocusOrMinimisingPausesOnceAndComingBackResumes) {
    Scene scene;
    auto* recorder = GameObject::Create("Recorder")->AddComponent<PauseRecorder>();
    // Let the X server's own focus events of the opening arrive, then start resumed:
    // under a loaded machine they can come late and leave the app paused.
    for (int i = 0; i < 4; ++i) {
        SDL_Delay(50);
        InputState::BeginFrame();
    }
    SDL_Event gained{};
    gained.type = SDL_WINDOWEVENT;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&gained);
    InputState::BeginFrame();
    // Whatever the opening and the pushed focus event caused is dropped, so the list compared
    // below starts empty.
    recorder->calls.clear();
    // Two events that each mean a pause, then two that each mean a resume. They must collapse into
    // one true and one false, not two of each.
    for (Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED,
                        SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    InputState::BeginFrame();
    EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false}));
}

TEST_F(WindowTest, ClosingTheWindowAsksTheAppToQuit) {
    Runtime::ResetClock();
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    InputState::BeginFrame();
    EXPECT_TRUE(Runtime::quitRequested());
    // The request is held by Runtime and not by the window, so it is reset here as well to keep it
    // from reaching a later test.
    Runtime::ResetClock();
}

}  // namespace
