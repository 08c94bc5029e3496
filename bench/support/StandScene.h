// The stand frame the screen figures are held to: the default high-heeled pump in its
// studio, as `heelcraft --shoe regular/HighHeels` shows it, in a throw-away data folder
// read the way the game starts (the player, then the catalogue). The frame's time is the
// step between two presents with one frame in flight, as the display keeps it.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/studio/ShoeShowcase.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/catalogue/Parser.h"
#include "game/store/SaveMenager.h"

namespace bench {

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// One frame stepped and timed, in ms.
inline double TimedStep() {
    const auto start = std::chrono::steady_clock::now();
    engine::Runtime::Step(1.0f / 60);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Needs an attached display; the scene goes with it.
class StandScene {
public:
    StandScene() : scene_(std::make_unique<engine::Scene>()) {
        engine::Application::SetPersistentDataPath(
            std::filesystem::temp_directory_path() /
            ("stand_frame_bench_" + std::to_string(getpid())));
        game::SaveMenager::SetPlayer();
        game::Parser::ParseXMLS();
        studio::BuildShoeShowcase("regular/HighHeels", studio::ShoeView::Side);
        for (int i = 0; i < 5; ++i) engine::Runtime::Step(1.0f / 60);
    }
    ~StandScene() {
        scene_.reset();
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(engine::Application::persistentDataPath(), ec);
    }
    StandScene(const StandScene&) = delete;
    StandScene& operator=(const StandScene&) = delete;

private:
    std::unique_ptr<engine::Scene> scene_;
};

}  // namespace bench
