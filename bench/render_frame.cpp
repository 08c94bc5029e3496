// Headless frame time at 1920 x 1080 against scene size (about 2,000 and 200,000 lit
// triangles), with and without 4x multisampling, the allocations of a steady frame, and
// the cost of reading a frame back and encoding it (full screenshot and thumbnail).
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "bench/support/HeadlessDisplay.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Display.h"
#include "engine/platform/GL.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace {

using bench::allocations;

using namespace engine;

// A 5 x 5 grid of spheres over a floor, `triangles` in all, filling most of the view.
void BuildScene(int triangles) {
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 3, -9});
    cam->transform()->LookAt({0, 0, 0});
    cam->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    auto material = std::make_shared<Material>("Lit", Shader::Find("Lit"));
    material->SetFloat("_Glossiness", 0.3f);
    material->SetFloat("_Shininess", 24);
    auto floor = Primitives::Plane(20, 1);
    Primitives::CreateObject("Floor", floor, material);
    // segments = 2 * rings gives 2 * segments * (rings - 1) ~ 4 rings^2 triangles per sphere.
    const int perSphere = std::max(1, (triangles - floor->triangleCount()) / 25);
    const int rings = std::max(3, static_cast<int>(std::sqrt(perSphere / 4.0)));
    auto sphere = Primitives::Sphere(0.7f, rings * 2, rings + 1);
    for (int i = 0; i < 25; ++i) {
        GameObject* go = Primitives::CreateObject("Sphere", sphere, material);
        go->transform()->SetPosition({(i % 5 - 2) * 1.6f, 0.7f, (i / 5 - 2) * 1.6f});
    }
}

void BM_Frame1080p(benchmark::State& state) {
    auto display = bench::OpenHeadless(state, 1920, 1080);
    if (!display) return;
    QualitySettings::SetAntiAliasing(static_cast<int>(state.range(1)));
    Graphics::Attach();
    {
        Scene scene;
        BuildScene(static_cast<int>(state.range(0)));
        for (int i = 0; i < 3; ++i) {
            Runtime::Step(1.0f / 60);
            glFinish();
        }
        // Counted per frame: the benchmark's own loop allocates as it starts and ends,
        // which over the few frames of a run read as an allocation a frame or more.
        long long allocs = 0, frames = 0;
        for (auto _ : state) {
            const long long before = allocations.load();
            Runtime::Step(1.0f / 60);
            glFinish();  // a shown frame waits for the drawing; so does this one
            allocs += allocations.load() - before;
            ++frames;
        }
        state.counters["triangles"] = static_cast<double>(Graphics::lastFrame().triangles);
        state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    }
    Graphics::Detach();
    QualitySettings::SetAntiAliasing(0);
}
BENCHMARK(BM_Frame1080p)
    ->ArgNames({"triangles", "msaa"})
    ->Args({2000, 0})
    ->Args({200000, 0})
    ->Args({2000, 4})
    ->Args({200000, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What the game's captures do: read back, (shrink,) encode.
void BM_ReadBackAndEncode(benchmark::State& state) {
    auto display = bench::OpenHeadless(state, 1920, 1080);
    if (!display) return;
    const bool thumbnail = state.range(0) != 0;
    Scene scene;
    BuildScene(2000);
    Graphics::RenderFrame();
    glFinish();
    for (auto _ : state) {
        std::vector<std::uint8_t> png;
        if (thumbnail) {
            Texture2D square(1080, 1080, TextureFormat::RGB24, false);
            square.ReadPixels({420, 0, 1080, 1080}, 0, 0);
            square.Resize(256, 256);
            png = square.EncodeToPNG();
        } else {
            png = ScreenCapture::CaptureScreenshotAsTexture()->EncodeToPNG();
        }
        benchmark::DoNotOptimize(png.data());
    }
}
BENCHMARK(BM_ReadBackAndEncode)
    ->ArgName("thumbnail256")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ReadBackOnly(benchmark::State& state) {
    auto display = bench::OpenHeadless(state, 1920, 1080);
    if (!display) return;
    Scene scene;
    BuildScene(2000);
    Graphics::RenderFrame();
    glFinish();
    for (auto _ : state) benchmark::DoNotOptimize(ScreenCapture::CaptureScreenshotAsTexture());
}
BENCHMARK(BM_ReadBackOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
