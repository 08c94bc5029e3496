/*
 * Hands the driver a restart handler that keeps its own copy of the start function, and logs the
 * data folder before each new start.
 */
#include "app/Restart.h"

#include <string>
#include <utility>

#include "engine/automation/Driver.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace app {

void InstallRestart(engine::Driver& driver, std::function<void()> startGame) {
    driver.SetRestartHandler([startGame = std::move(startGame)] {
        engine::Log::Info("Restart: the data folder is " +
                          engine::Application::persistentDataPath());
        startGame();
    });
}

}  // namespace app
