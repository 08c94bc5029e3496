// Small components the scene tests build scenes from.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace scenetest {

using namespace engine;

// What the probes saw, in order ("Awake A", "Start A", "OnDestroy A", "Say hi").
std::vector<std::string>& Journal();
bool Logged(const std::string& entry);

class LoaderTarget : public Component {
public:
    std::string last;  // the last call, as text
    void Hit() { Record("Hit"); }
    void Say(std::string text) { Record("Say " + text); }
    void Count(float n) { Record("Count " + std::to_string(n)); }
    void Toggle(bool on) { Record(on ? "Toggle on" : "Toggle off"); }
    void Pick(GameObject* go) { Record("Pick " + std::string(go ? go->name() : "none")); }

private:
    void Record(std::string call) {
        last = call;
        Journal().push_back(std::move(call));
    }
};

class LoaderProbe : public Component {
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vector2 size{0};
    Vector3 offset{0};
    Vector4 tint{0};
    Ref<GameObject> other;
    Ref<LoaderTarget> target;
    Event<> onPing;
    Event<float> onValue;

    bool otherSetInAwake = false;
    int updates = 0;

    void Awake() override;
    void Start() override { Journal().push_back("Start " + name()); }
    void Update() override { ++updates; }
    void OnDestroy() override { Journal().push_back("OnDestroy " + name()); }
};

// A transform subtype, as a screen rectangle is.
class LoaderRect : public Transform {
public:
    Vector2 anchor{0};
};

// An asset a scene file defines with <loaderasset name=".." value=".."/>.
class LoaderAsset : public Object {
public:
    explicit LoaderAsset(std::string name) : Object(std::move(name)) {}
    std::string value;
};

class LoaderAssetUser : public Component {
public:
    Ref<LoaderAsset> asset;
};

}  // namespace scenetest
