// The shoe's shaders drawn headless: a quad or ball filling the middle of a small frame,
// its material's properties set as the game sets them, pixels read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderFixture.h"

namespace {

using engine::Color;
using engine::Material;
using engine::Texture2D;

// A texture of columns, left to right, sampled without blending.
std::shared_ptr<Texture2D> Columns(const std::vector<Color>& columns) {
    auto t = std::make_shared<Texture2D>(static_cast<int>(columns.size()), 1,
                                         engine::TextureFormat::RGBA32, false);
    for (std::size_t x = 0; x < columns.size(); ++x)
        t->SetPixel(static_cast<int>(x), 0, columns[x]);
    t->SetFilterMode(engine::FilterMode::Point);
    t->Apply();
    return t;
}

float Brightness(const Color& c) { return c.r + c.g + c.b; }

class ShoeShadersTest : public test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        // Full white ambient and no lights: a matte surface facing the camera shows its
        // albedo as it is.
        engine::RenderSettings::SetAmbientLight({1, 1, 1, 1});
        AddCamera({0, 0, -3}, background_);
    }

    static std::shared_ptr<Material> SlotMaterial(std::shared_ptr<Texture2D> diffuse) {
        auto m =
            std::make_shared<Material>("ShoeOutsideMaterial", engine::Shader::Find("ShoeSlot"));
        m->SetTexture("_Diffuse", std::move(diffuse));
        m->SetColor("_Color1", {0.8f, 0.1f, 0.1f, 1});
        m->SetColor("_Color2", {0.1f, 0.1f, 0.8f, 1});
        m->SetFloat("_Shininess", 0);
        return m;
    }

    // A 2 x 2 quad at the origin facing the camera (it fills the middle of the frame).
    void AddQuad(std::shared_ptr<Material> material, float z = 0) {
        engine::GameObject* go = engine::Primitives::CreateObject(
            "Quad", engine::Primitives::Quad(2), std::move(material));
        go->transform()->SetPosition({0, 0, z});
    }

    void AddBall(std::shared_ptr<Material> material) {
        engine::Primitives::CreateObject("Ball", engine::Primitives::Sphere(1, 48, 32),
                                         std::move(material));
    }

    // Pixels a quarter in from the left and right edges, on the middle row.
    Color Left(const Texture2D& f) const { return f.GetPixel(f.width() / 2 - 20, f.height() / 2); }
    Color Right(const Texture2D& f) const { return f.GetPixel(f.width() / 2 + 20, f.height() / 2); }
    Color Middle(const Texture2D& f) const { return f.GetPixel(f.width() / 2, f.height() / 2); }

    Color background_{0.1f, 0.7f, 0.2f, 1};
};

TEST_F(ShoeShadersTest, EveryShaderDeclaresThePropertiesTheGameSets) {
    const struct {
        const char* shader;
        std::vector<std::string> properties;
    } cases[] = {
        {"ShoeSlot",
         {"_Diffuse", "_Normal", "_Color1", "_Color2", "_Shininess", "_brighten_up", "_Color",
          "_SpecColor"}},
        {"Shadow", {"_MainTex"}},
        {"MaterialCard", {"_MainTex", "_BumpMap", "_Shininess"}},
        {"ShowcaseTint", {"_Color", "_SpecColor"}},
    };
    for (const auto& c : cases) {
        const auto shader = engine::Shader::Find(c.shader);
        ASSERT_TRUE(shader) << c.shader;
        const Material material(c.shader, shader);
        for (const std::string& p : c.properties)
            EXPECT_TRUE(material.HasProperty(p)) << c.shader << " " << p;
        EXPECT_FALSE(material.HasProperty("_NoSuchProperty")) << c.shader;
    }
}

TEST_F(ShoeShadersTest, DiffuseRedPicksTheSecondColourAndGreenShadesIt) {
    // Left column: first colour at full shade; right: second colour at half shade.
    AddQuad(SlotMaterial(Columns({{0, 1, 1, 1}, {1, 0.5f, 1, 1}})));
    const Texture2D frame = Frame();
    // The quad faces the camera (uv x runs to the camera's left), so match by colour.
    const Color a = Left(frame), b = Right(frame);
    const Color& first = a.r > a.b ? a : b;
    const Color& second = a.r > a.b ? b : a;
    EXPECT_TRUE(test::Near(first, {0.8f, 0.1f, 0.1f, 1}, 0.03f));
    EXPECT_TRUE(test::Near(second, {0.05f, 0.05f, 0.4f, 1}, 0.03f));
}

TEST_F(ShoeShadersTest, LaceHolesShowWhatIsBehind) {
    AddQuad(SlotMaterial(Columns({{0, 1, 1, 0}, {0, 1, 1, 1}})));
    const Texture2D frame = Frame();
    const bool holeLeft = test::Near(Left(frame), background_);
    const Color hole = holeLeft ? Left(frame) : Right(frame);
    const Color solid = holeLeft ? Right(frame) : Left(frame);
    EXPECT_TRUE(test::Near(hole, background_));
    EXPECT_TRUE(test::Near(solid, {0.8f, 0.1f, 0.1f, 1}, 0.03f));
}

TEST_F(ShoeShadersTest, FlashBrightensEvenABlackSlot) {
    auto material = SlotMaterial(Columns({{0, 1, 1, 1}}));
    material->SetColor("_Color1", {0, 0, 0, 1});
    AddQuad(material);
    const Color before = Middle(Frame());
    material->SetFloat("_brighten_up", 10);
    const Color flashing = Middle(Frame());
    material->SetFloat("_brighten_up", 0);
    const Color after = Middle(Frame());
    for (int i = 0; i < 3; ++i) EXPECT_GT(flashing[i], before[i] + 0.2f) << "channel " << i;
    EXPECT_TRUE(test::Near(after, before));
}

TEST_F(ShoeShadersTest, HigherShininessGivesABrighterHighlightWhereTheGlossMaskAllows) {
    engine::RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
    engine::GameObject* light = engine::GameObject::Create("Light");
    light->transform()->LookAt({0, 0, 1});  // shining along +z, from the camera
    light->AddComponent<engine::Light>()->intensity = 0.6f;
    auto material = SlotMaterial(nullptr);
    material->SetColor("_Color1", {0.2f, 0.2f, 0.2f, 1});
    material->SetColor("_Color2", {0.2f, 0.2f, 0.2f, 1});
    AddBall(material);

    auto highlight = [&](float shininess, float gloss) {
        material->SetTexture("_Diffuse", Columns({{0, 1, gloss, 1}}));
        material->SetFloat("_Shininess", shininess);
        return Brightness(Middle(Frame()));
    };
    const float suede = highlight(0.1f, 1), leather = highlight(0.45f, 1),
                patent = highlight(0.85f, 1);
    EXPECT_GT(leather, suede + 0.05f);
    EXPECT_GT(patent, leather + 0.3f);
    EXPECT_LT(highlight(0.85f, 0), suede + 0.05f);  // no gloss in the mask, no highlight
}

TEST_F(ShoeShadersTest, ShadowBlendsOverTheFloorByItsAlpha) {
    background_ = {1, 1, 1, 1};
    AddCamera({0, 0, -3}, background_);
    auto shadow = std::make_shared<Material>("Shadow", engine::Shader::Find("Shadow"));
    shadow->SetMainTexture(Columns({{0, 0, 0, 0}, {0, 0, 0, 0.5f}}));
    AddQuad(shadow);
    const Texture2D frame = Frame();
    const Color a = Left(frame), b = Right(frame);
    const Color& clear = Brightness(a) > Brightness(b) ? a : b;
    const Color& shaded = Brightness(a) > Brightness(b) ? b : a;
    EXPECT_TRUE(test::Near(clear, {1, 1, 1, 1}));
    EXPECT_TRUE(test::Near(shaded, {0.5f, 0.5f, 0.5f, 1}, 0.03f));
}

TEST_F(ShoeShadersTest, ShadowIsBlendedAfterTheOpaqueSoItsClearPartsHideNothing) {
    // Drawn with the opaque objects it would paint its clear parts and cut the quad
    // behind it out of the depth buffer.
    auto shadow = std::make_shared<Material>("Shadow", engine::Shader::Find("Shadow"));
    shadow->SetMainTexture(Columns({{0, 0, 0, 0}}));
    AddQuad(shadow, -0.5f);
    AddQuad(SlotMaterial(Columns({{0, 1, 1, 1}})), 0.5f);
    EXPECT_TRUE(test::Near(Middle(Frame()), {0.8f, 0.1f, 0.1f, 1}, 0.03f));
}

TEST_F(ShoeShadersTest, CardShowsTheTwoShowcaseColoursGlossAndHoles) {
    auto card = std::make_shared<Material>("Card", engine::Shader::Find("MaterialCard"));
    AddQuad(card);
    auto middle = [&](const Color& texel, float shininess) {
        card->SetMainTexture(Columns({texel}));
        card->SetFloat("_Shininess", shininess);
        return Middle(Frame());
    };
    const Color first = middle({0, 1, 1, 1}, 0), second = middle({1, 1, 1, 1}, 0);
    EXPECT_GT(first.r, first.g + 0.2f);               // the rose
    EXPECT_LT(std::abs(second.r - second.g), 0.15f);  // the champagne, near neutral
    EXPECT_GT(Brightness(middle({0, 1, 1, 1}, 0.9f)), Brightness(first) + 0.1f);
    EXPECT_LT(Brightness(middle({0, 1, 1, 0}, 0.5f)), 0.5f);  // a hole shows the dark backing
}

TEST_F(ShoeShadersTest, ShowcaseTintScalesTheColourAndTheHighlight) {
    engine::RenderSettings::SetAmbientLight({0.5f, 0.5f, 0.5f, 1});
    engine::GameObject* light = engine::GameObject::Create("Light");
    light->transform()->LookAt({0, 0, 1});
    light->AddComponent<engine::Light>()->intensity = 0.5f;
    auto tint = std::make_shared<Material>("Tint", engine::Shader::Find("ShowcaseTint"));
    tint->SetFloat("_Shininess", 0.5f);
    AddBall(tint);
    auto middle = [&](const Color& color, const Color& highlight) {
        tint->SetColor("_Color", color);
        tint->SetColor("_SpecColor", highlight);
        return Middle(Frame());
    };
    const Color matteRed = middle({1, 0, 0, 1}, {1, 1, 1, 0});
    EXPECT_GT(matteRed.r, 0.9f);
    EXPECT_LT(matteRed.g, 0.02f);
    const Color glossyRed = middle({1, 0, 0, 1}, {0, 1, 0, 1});
    EXPECT_GT(glossyRed.g, matteRed.g + 0.3f);  // a green highlight on red
}

}  // namespace
