// The UI's per-frame path on a screen the size of the game's busiest (a scroll list of
// sixty buttons with labels and prices, laid out by groups, under a scaled canvas), with
// the pointer dragging the list: input, hit testing, layout, scrolling, and how many
// allocations a steady frame makes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

std::atomic<long long> allocations{0};

using namespace engine;

RectTransform* Node(const std::string& name, Transform* parent) {
    auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    return rt;
}

void BuildList(int items) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    RectTransform* canvas = Node("Canvas", nullptr);
    canvas->gameObject()->AddComponent<Canvas>()->matchWidthOrHeight = 0.5f;
    RectTransform* view = Node("Scroll", canvas);
    view->SetSizeDelta({600, 900});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Node("Content", view);
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0, 1});
    auto* v = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    v->childForceExpandHeight = false;
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;
    scroll->horizontal = false;
    for (int i = 0; i < items; ++i) {
        RectTransform* item = Node("Button_" + std::to_string(i), content);
        item->gameObject()->AddComponent<LayoutElement>()->preferredHeightValue = 120;
        item->gameObject()->AddComponent<Image>();
        item->gameObject()->AddComponent<Button>();
        RectTransform* label = Node("Text", item);
        label->Stretch();
        label->gameObject()->AddComponent<Text>()->SetText("Item " + std::to_string(i));
        RectTransform* price = Node("Price", item);
        price->gameObject()->AddComponent<Image>();
        RectTransform* amount = Node("Text", price);
        amount->Stretch();
        amount->gameObject()->AddComponent<Text>()->SetText(std::to_string(100 * i));
    }
}

void BM_UiDragFrame(benchmark::State& state) {
    Scene scene;
    InputState::Reset();
    BuildList(static_cast<int>(state.range(0)));
    InputState::SetMousePosition({960, 540});
    InputState::SetMouseButton(0, true);
    Runtime::StepFrames(3);
    long long before = allocations.load();
    long long frames = 0;
    float y = 540;
    for (auto _ : state) {
        // Back and forth inside the list, so it keeps scrolling without running off.
        y = y > 700 ? 380 : y + 4;
        InputState::SetMousePosition({960, y});
        Runtime::Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
    InputState::Reset();
}
BENCHMARK(BM_UiDragFrame)->Arg(60)->Arg(240)->Unit(benchmark::kMicrosecond);

}  // namespace

void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Matches the replaced operator new above.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
