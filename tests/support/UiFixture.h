// A scene with one screen-space canvas and an event system, helpers to build UI
// elements in canvas units, and a pointer driven through the raw input state.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace testing_ui {

// Writes every pointer event it receives as "<object>:<event>" into a shared log.
class EventRecorder : public engine::Component,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
public:
    std::vector<std::string>* log = nullptr;
    bool hover = false;  // enter and exit are noisy; most tables leave them out
    void Put(const char* what) {
        if (log) log->push_back(gameObject()->name() + ":" + what);
    }
    void OnPointerEnter(engine::PointerEventData&) override {
        if (hover) Put("enter");
    }
    void OnPointerExit(engine::PointerEventData&) override {
        if (hover) Put("exit");
    }
    void OnPointerDown(engine::PointerEventData&) override { Put("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Put("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Put("click"); }
    void OnBeginDrag(engine::PointerEventData&) override { Put("beginDrag"); }
    void OnDrag(engine::PointerEventData&) override { Put("drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Put("endDrag"); }
};

class UiFixture : public ::testing::Test {
public:
    void SetUp() override {
        engine::Runtime::ResetClock();
        engine::InputState::Reset();
        SetScreen(1920, 1080);
        canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        canvas = canvasObject->AddComponent<engine::Canvas>();
        eventSystem =
            engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::Canvas::UpdateAll();
    }
    void TearDown() override {
        engine::InputState::Reset();
        SetScreen(1920, 1080);
    }

    static void SetScreen(float w, float h) {
        engine::Screen::SetSize(static_cast<int>(w), static_cast<int>(h));
    }

    // A child with fixed anchors at `anchor`, centred pivot, size and position in units.
    engine::RectTransform* Element(const std::string& name, engine::Transform* parent,
                                   engine::Vector2 anchor, engine::Vector2 position,
                                   engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name, parent ? parent : canvasObject->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchorMin(anchor);
        rt->SetAnchorMax(anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    // The same with an Image (a ray target) and an event recorder.
    engine::RectTransform* Target(const std::string& name, engine::Transform* parent,
                                  engine::Vector2 anchor, engine::Vector2 position,
                                  engine::Vector2 size) {
        engine::RectTransform* rt = Element(name, parent, anchor, position, size);
        rt->gameObject()->AddComponent<engine::Image>();
        auto* rec = rt->gameObject()->AddComponent<EventRecorder>();
        rec->log = &log;
        return rt;
    }

    // --- pointer, in screen pixels -----------------------------------------------------
    void Frame() { engine::Runtime::Step(1.0f / 60.0f); }
    void MoveTo(engine::Vector2 p) {
        engine::InputState::SetMousePosition(p);
        Frame();
    }
    void Press(engine::Vector2 p) {
        engine::InputState::SetMousePosition(p);
        engine::InputState::SetMouseButton(0, true);
        Frame();
    }
    void Release(engine::Vector2 p) {
        engine::InputState::SetMousePosition(p);
        engine::InputState::SetMouseButton(0, false);
        Frame();
    }
    // Press at `from`, move to `to` in `steps` frames, release there.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 10) {
        Press(from);
        for (int i = 1; i <= steps; ++i)
            MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
        Release(to);
    }

    // Before the scene: handlers may still write to it while the scene is torn down.
    std::vector<std::string> log;
    engine::Scene scene;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::EventSystem* eventSystem = nullptr;
};

}  // namespace testing_ui
