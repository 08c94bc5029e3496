/*
 * Checks the geometry that images produce and how the canvas lists them for drawing. The fill and
 * aspect tests set up an Image, call PopulateMesh directly and measure the resulting mesh, with no
 * canvas update in between. The drawing order test does go through Canvas::UpdateAll, since it
 * reads the item list the canvas builds there.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "support/UiFixture.h"

using namespace engine;
using testing_ui::UiFixture;

namespace {

// Area alone cannot tell a left fill from a right one, so each case also gives the centroid. What
// origin means depends on the method: 1 is the right side for Horizontal but the top for Vertical.
struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;        // share of the 100 x 100 square
    Vector2 centroid;  // of the filled part, from the square's centre
};

// Centroid of the mesh's triangles, area-weighted.
Vector2 Centroid(const UiMesh& m) {
    Vector2 sum(0);
    float total = 0;
    // Testing i + 2 against the size keeps an incomplete last triple from being read and is also
    // correct for an empty index list.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector2 a = m.vertices[m.indices[i]].position,
                      b = m.vertices[m.indices[i + 1]].position,
                      c = m.vertices[m.indices[i + 2]].position;
        // Half the absolute cross product of two edges is the triangle's area. Taking the absolute
        // value makes the winding irrelevant, and a degenerate triangle weighs nothing.
        const float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        sum += (a + b + c) / 3.0f * area;
        total += area;
    }
    // A mesh without area returns the origin instead of dividing by zero.
    return total > 0 ? sum / total : Vector2(0);
}

}  // namespace

TEST_F(UiFixture, FilledImagesCoverTheirShare) {
    // Half of the radial 90 sweep about the bottom-left corner is the triangle (-50, -50), (-50,
    // 50), (50, 50). Its centroid is (-50/3, 50/3), which is 16.67 each way.
    const float third = 100.0f / 6;  // centroid of a quarter-square triangle fan, roughly
    // Centroids are measured from the middle of the square. A 0.3 fill from the left covers x
    // -50..-20, so its centroid is at -35.
    const FillCase cases[] = {
        {"horizontal from the left", Image::FillMethod::Horizontal, 0, true, 0.3f, 0.3f, {-35, 0}},
        {"horizontal from the right", Image::FillMethod::Horizontal, 1, true, 0.3f, 0.3f, {35, 0}},
        {"vertical from the top", Image::FillMethod::Vertical, 1, true, 0.5f, 0.5f, {0, 25}},
        {"radial 360 from the bottom, clockwise: the lower-left quarter",
         Image::FillMethod::Radial360,
         0,
         true,
         0.25f,
         0.25f,
         {-25, -25}},
        {"radial 360 from the bottom, anticlockwise",
         Image::FillMethod::Radial360,
         0,
         false,
         0.25f,
         0.25f,
         {25, -25}},
        {"radial 360 from the top, half",
         Image::FillMethod::Radial360,
         2,
         true,
         0.5f,
         0.5f,
         {25, 0}},
        {"radial 360 full", Image::FillMethod::Radial360, 0, true, 1, 1, {0, 0}},
        {"radial 90 from the bottom-left corner, half",
         Image::FillMethod::Radial90,
         0,
         true,
         0.5f,
         0.5f,
         {-third, third}},
        {"radial 180 from the bottom, half",
         Image::FillMethod::Radial180,
         0,
         true,
         0.5f,
         0.5f,
         {-25, 0}},
        {"empty", Image::FillMethod::Radial360, 0, true, 0, 0, {0, 0}},
    };
    auto* rt = Target("Fill", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* image = rt->gameObject()->GetComponent<Image>();
    image->type = Image::Type::Filled;
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        // A new mesh for each case keeps the triangles of one fill out of the measurements of the
        // next.
        UiMesh mesh;
        image->PopulateMesh(mesh);
        EXPECT_NEAR(mesh.Area(), c.area * 10000, 1);
        // An empty fill has no meaningful centroid, so its zero area is the whole check.
        if (c.area > 0) {
            const Vector2 centroid = Centroid(mesh);
            EXPECT_NEAR(centroid.x, c.centroid.x, 1.5f);
            EXPECT_NEAR(centroid.y, c.centroid.y, 1.5f);
        }
    }
}

TEST_F(UiFixture, CanvasListsGraphicsInDrawingOrderWithGroupAlpha) {
    auto* panel = Target("Panel", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100});
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* inner = Target("Inner", panel, {0.5f, 0.5f}, {0, 0}, {50, 50});
    inner->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Target("Last", nullptr, {0.5f, 0.5f}, {0, 0}, {10, 10});
    Canvas::UpdateAll();
    // The list has a parent before its children and siblings in their order. Group alphas multiply
    // down the tree: Inner gets 0.5 * 0.5 = 0.25, while Last is outside both groups and stays at
    // 1.
    const auto& items = canvas->items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic->name(), "Panel");
    EXPECT_FLOAT_EQ(items[0].alpha, 0.5f);
    EXPECT_EQ(items[1].graphic->name(), "Inner");
    EXPECT_FLOAT_EQ(items[1].alpha, 0.25f);
    EXPECT_EQ(items[2].graphic->name(), "Last");
    EXPECT_FLOAT_EQ(items[2].alpha, 1);
}

TEST_F(UiFixture, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    auto tex = std::make_shared<Texture2D>(400, 100);
    auto* rt = Target("Thumb", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* image = rt->gameObject()->GetComponent<Image>();
    image->sprite = Sprite::Create(tex, {0, 0, 200, 100});  // 2 : 1 from the texture's left half
    image->preserveAspect = true;
    UiMesh mesh;
    image->PopulateMesh(mesh);
    // Vertex 0 is the bottom-left corner and vertex 2 the top-right. Fitting 200 x 100 into 100 x
    // 100 halves it to 100 x 50, hence the corners at (-50, -25) and (50, 25).
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.vertices[0].position, Vector2(-50, -25));
    EXPECT_EQ(mesh.vertices[2].position, Vector2(50, 25));
    EXPECT_EQ(mesh.vertices[0].uv, Vector2(0, 0));
    EXPECT_EQ(mesh.vertices[2].uv, Vector2(0.5f, 1));
    // This resizes the rectangle to the sprite's 200 x 100 pixels, not the texture's 400 x 100,
    // and so has to follow the mesh checks.
    image->SetNativeSize();
    EXPECT_EQ(rt->sizeDelta(), Vector2(200, 100));
}
