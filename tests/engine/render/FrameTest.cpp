#include "RenderFixture.h"

#include "engine/core/GameObject.h"
#include "engine/render/Primitives.h"

namespace {

using namespace engine;
using test::Near;

class FrameTest : public test::RenderTest {};

TEST_F(FrameTest, ClearColourFillsTheCornersAndAModelCoversTheCentre) {
    AddCamera({0, 0, -5}, {0.2f, 0.4f, 0.6f, 1});
    Primitives::CreateObject("Cube", Primitives::Cube(1), MakeMaterial("UnlitTransparent", Colors::red));
    Texture2D frame = Frame();
    const int w = frame.width() - 1, h = frame.height() - 1;
    for (auto [x, y] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}})
        EXPECT_TRUE(Near(frame.GetPixel(x, y), {0.2f, 0.4f, 0.6f, 1})) << x << "," << y;
    EXPECT_TRUE(Near(frame.GetPixel(w / 2, h / 2), Colors::red));
}

}  // namespace
