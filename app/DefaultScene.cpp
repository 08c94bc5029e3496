/*
 * Fills the current scene with a camera, a light, a floor and two solids, their textures computed
 * in code so that no picture file is needed. BuildDefaultScene makes the objects in turn, and the
 * two helpers supply checkered textures and lit materials. It keeps no pointer to what it makes
 * and does not look for an earlier set, so call it once for a scene.
 */
#include "app/DefaultScene.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace app {

using namespace engine;

namespace {

// `cells` counts the squares along a side: with 8, x = 9 gives 9 * 8 / 64 = 1, so in row 0 that
// texel is odd and takes `a`. The product comes before the integer division, which would otherwise
// give 0.
std::shared_ptr<Texture2D> Checker(const Color& a, const Color& b, int cells) {
    auto t = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            t->SetPixel(x, y, ((x * cells / 64) + (y * cells / 64)) % 2 ? a : b);
    t->Apply();
    return t;
}

std::shared_ptr<Material> Lit(const Color& color, std::shared_ptr<Texture2D> texture) {
    auto m = std::make_shared<Material>("Lit", Shader::Find("Lit"));
    m->SetColor("_Color", color);
    m->SetMainTexture(std::move(texture));
    m->SetFloat("_Glossiness", 0.4f);
    m->SetFloat("_Shininess", 32.0f);
    return m;
}

}  // namespace

void BuildDefaultScene() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition({0, 2.2f, -5});
    // LookAt turns the camera from where it stands, so the position is set first.
    camera->transform()->LookAt({0, 0.5f, 0});
    auto* c = camera->AddComponent<Camera>();
    c->fieldOfView = 50;
    c->backgroundColor = {0.93f, 0.86f, 0.88f, 1};

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>()->intensity = 0.9f;
    RenderSettings::SetAmbientLight({0.3f, 0.3f, 0.33f, 1});

    auto floor = Lit(Colors::white, Checker({0.75f, 0.75f, 0.78f, 1}, {0.55f, 0.55f, 0.6f, 1}, 8));
    floor->SetTextureScale("_MainTex", {2, 2});
    // Overrides the 0.4 that Lit sets, for the floor's material alone.
    floor->SetFloat("_Glossiness", 0);
    Primitives::CreateObject("Floor", Primitives::Plane(8, 4), floor);

    GameObject* cube = Primitives::CreateObject(
        "Cube", Primitives::Cube(1),
        Lit({0.85f, 0.25f, 0.45f, 1}, Checker(Colors::white, {0.8f, 0.8f, 0.8f, 1}, 4)));
    cube->transform()->SetPosition({-0.9f, 0.5f, 0});
    cube->transform()->SetEulerAngles({0, 30, 0});

    GameObject* sphere = Primitives::CreateObject("Sphere", Primitives::Sphere(0.6f, 48, 32),
                                                  Lit({0.95f, 0.8f, 0.3f, 1}, nullptr));
    sphere->transform()->SetPosition({0.9f, 0.6f, 0.2f});
}

}  // namespace app
