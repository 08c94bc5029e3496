// heelcraft: the game's executable (window, headless, scripted play).
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "app/CommandLine.h"
#include "app/LargeBlocks.h"
#include "app/Play.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Culture.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Persistence.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Sdl.h"
#include "engine/text/Font.h"
#include "game/catalogue/Parser.h"
#include "game/store/SaveMenager.h"

namespace {

// The second game on a data folder says why it stops, in the log and, in a window, on
// the screen, before anything of it touches the folder.
void TellTheFolderIsTaken(const std::string& why, bool headless) {
    const std::string message =
        "Heelcraft cannot start: " + why + ". Close the other game first; nothing was changed.";
    engine::Log::Error(message);
    if (headless) return;
    if (const engine::Sdl* sdl = engine::Sdl::Load())
        sdl->ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Heelcraft", message.c_str(), nullptr);
}

int PlayTheGame(const app::CommandLine& options) {
    engine::Log::Info(options.headless ? "Heelcraft (headless)" : "Heelcraft");
    if (std::string why;
        !engine::DataFolderLock::Acquire(engine::Application::persistentDataPath(), why)) {
        TellTheFolderIsTaken(why, options.headless);
        return 3;
    }
    // The tools read the catalogue here; the game reads it as it starts (GameStart).
    if (!options.shoe.empty() || options.materialSheet || !options.scene.empty()) {
        try {
            game::SaveMenager::SetPlayer();
            game::Parser::ParseXMLS();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Start-up load stopped: ") + e.what());
        }
    }
    const int status = app::Play(options);
    // The browser's frames go on after Play returns; the desktop's are over.
    if (engine::MainLoop::blocks()) engine::PlayerPrefs::Close();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    app::KeepLargeBlocksOffTheHeapAfterTheStart();
    std::string error;
    const auto options = app::CommandLine::Parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "heelcraft: %s\n%s", error.c_str(), app::CommandLine::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(app::CommandLine::Usage(), stdout);
        return 0;
    }
    // The game's start to its main menu allocates about 48 MiB on the main thread.
    if (options->shoe.empty() && !options->materialSheet && options->scene.empty()) {
        std::thread warming = app::WarmTheHeapForTheStart(48u << 20, app::SpareCoresForTheStart());
        if (warming.joinable()) warming.detach();
    }
    // The log keeps every line for the tests; the console shows problems unless asked.
    if (!options->verbose) engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    if (!options->dataDir.empty()) engine::Application::SetPersistentDataPath(options->dataDir);
    if (!options->assetsDir.empty()) {
        engine::Resources::SetAssetsPath(options->assetsDir);
        engine::FontLibrary::SetFontsFolder(options->assetsDir + "/fonts");
    }
    if (!options->culture.empty()) engine::Culture::Set(options->culture);

    // The browser reads the data folder back from its storage first, and calls on later.
    static int status = 0;
    engine::Persistence::Open(engine::Application::persistentDataPath(),
                              [options = *options] { status = PlayTheGame(options); });
    return status;
}
