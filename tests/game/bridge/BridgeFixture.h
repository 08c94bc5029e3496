// A scene with the bridge's object and a plug-in that records the requests it gets.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/NativePlugin.h"
#include "engine/scene/SceneManager.h"
#include "game/bridge/KorvaniCMS.h"
#include "game/shell/Input.h"

namespace bridgetest {

struct Request {
    std::string method;
    std::vector<std::string> arguments;
};

// Records and never answers, so in these tests statusText changes only through the request method
// itself or a callback that the test sends by name.
class RecordingPlugin : public engine::NativePlugin {
public:
    void Listen(std::string_view receiver) override { listeners.emplace_back(receiver); }
    void Call(std::string_view method, const std::vector<std::string>& arguments) override {
        requests.push_back({std::string(method), arguments});
    }
    std::vector<std::string> listeners;
    std::vector<Request> requests;
};

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::ResetClock();
        game::KorvaniCMS::Reset();
        game::Input::Reset();
        auto plugin = std::make_unique<RecordingPlugin>();
        // The raw pointer must be taken before the move, because the unique_ptr is empty
        // afterwards. The tests read through it, and it is only meant to be used while this
        // plug-in stays installed.
        recorder = plugin.get();
        engine::NativePlugin::Install(std::move(plugin));
        // Made after the plug-in is installed: adding the component already calls Listen, and the
        // tests expect the recorder to have heard it.
        cms = engine::GameObject::Create("Bridge")->AddComponent<game::KorvaniCMS>();
    }
    void TearDown() override {
        engine::NativePlugin::Install(nullptr);
        engine::SceneManager::UnloadAll();
        game::KorvaniCMS::Reset();
        game::Input::Reset();
        engine::Runtime::ResetClock();
    }

    engine::Scene scene;
    RecordingPlugin* recorder = nullptr;
    game::KorvaniCMS* cms = nullptr;
};

}  // namespace bridgetest
