// The offscreen display a benchmark draws into; on a machine that cannot make one the
// benchmark is skipped with the reason rather than failed.
#pragma once

#include <benchmark/benchmark.h>

#include <exception>
#include <memory>

#include "engine/platform/Display.h"

namespace bench {

inline std::unique_ptr<engine::Display> OpenHeadless(benchmark::State& state, int width,
                                                     int height) {
    try {
        return engine::Display::CreateHeadless(width, height);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

}  // namespace bench
