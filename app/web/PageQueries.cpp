// What the page may ask the game in the browser build (window.heelcraft in the shell page,
// and the browser tests): where an object shows on the canvas, a component's field, what
// the last frame drew, a stored preference, where the data folder is and whether it is
// saved. Read-only: the page plays through touches.
#include <emscripten.h>

#include <optional>
#include <string>

#include "engine/automation/Driver.h"
#include "engine/platform/Application.h"
#include "engine/platform/Persistence.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Graphics.h"

extern "C" {

// {1, x, y} in canvas pixels (y up from the bottom) where the active object shows; {0}
// when it is not on screen.
EMSCRIPTEN_KEEPALIVE const float* heelcraft_point_of(const char* path) {
    static float answer[3];
    const std::optional<engine::Vector2> point = engine::Driver::ScreenPointOf(path);
    answer[0] = point ? 1.0f : 0.0f;
    answer[1] = point ? point->x : 0.0f;
    answer[2] = point ? point->y : 0.0f;
    return answer;
}

// A registered field of a component of the active object at `path` ("Type.field"), as
// text; null when there is none.
EMSCRIPTEN_KEEPALIVE const char* heelcraft_field(const char* path, const char* member) {
    static std::string answer;
    const std::optional<std::string> value = engine::Driver::FieldText(path, member);
    if (!value) return nullptr;
    answer = *value;
    return answer.c_str();
}

// {draw calls, triangles} of the last frame drawn.
EMSCRIPTEN_KEEPALIVE const double* heelcraft_frame_stats() {
    static double answer[2];
    answer[0] = engine::Graphics::lastFrame().drawCalls;
    answer[1] = static_cast<double>(engine::Graphics::lastFrame().triangles);
    return answer;
}

// The preference as committed to the data folder, as text; null when there is none.
EMSCRIPTEN_KEEPALIVE const char* heelcraft_saved_pref(const char* key) {
    static std::string answer;
    const std::optional<std::string> value = engine::PlayerPrefs::StoredText(key);
    if (!value) return nullptr;
    answer = *value;
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* heelcraft_data_folder() {
    return engine::Application::persistentDataPath().c_str();
}

// 1 while changes to the data folder wait to be copied to IndexedDB.
EMSCRIPTEN_KEEPALIVE int heelcraft_saving() { return engine::Persistence::pending() ? 1 : 0; }

}  // extern "C"
