// ModelMenager's 3D export: the export button writes the design on the stand as
// "SaveForExport.glb" in the data folder (DesignExport.h) and hands it to the native
// plug-in's "ShareModel", which puts a copy where the player finds it and answers with its
// place ("ModelShared", through KorvaniCMS); the popup then says where it is.
//
// In this order: the design's meshes and looks copied on the main thread; the pictures
// encoded and the file written on a worker; while that runs the spinner
// "UiCanvasMainMenu/ExportProgress" turns, shown once it has taken 200 ms. A second press
// while one runs does nothing. A failed export is logged and nothing is handed on.
#include <chrono>
#include <future>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Workers.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/NativePlugin.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/ScenePaths.h"
#include "game/model/DesignExport.h"
#include "game/model/ModelMenager.h"
#include "game/shell/MenuManager.h"

namespace game {

namespace {

constexpr const char* kProgress = scene::kExportProgress;
constexpr auto kProgressAfter = std::chrono::milliseconds(200);
constexpr float kSpinnerDegreesPerSecond = 360.0f;

}  // namespace

void ModelMenager::ExportCurrentDesign() {
    if (exporting_ || !GlobalVariables::currentShoe) return;
    const std::string path = DesignExport::FilePath();
    std::future<std::size_t> written;
    try {
        // Copied now: the stand may show another design by the time the worker runs.
        written = engine::Workers::Run(
            [design = DesignExport::Capture(*GlobalVariables::currentShoe), path] {
                const std::vector<std::uint8_t> glb = design.Encode();
                engine::FileSystem::WriteFileAtomic(
                    path, std::string_view(reinterpret_cast<const char*>(glb.data()), glb.size()));
                return glb.size();
            });
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The 3D file was not made: ") + e.what());
        return;
    }
    exporting_ = true;
    if (!StartCoroutine(WaitForExport(std::move(written), path), "WaitForExport"))
        exporting_ = false;
}

engine::Task ModelMenager::WaitForExport(std::future<std::size_t> written, std::string path) {
    struct Busy {
        bool& flag;
        engine::Ref<engine::GameObject> progress;
        ~Busy() {
            flag = false;
            if (progress) progress->SetActive(false);
        }
    } busy{exporting_, engine::GameObject::FindIncludingInactive(kProgress)};
    const auto start = std::chrono::steady_clock::now();
    while (written.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        if (busy.progress && std::chrono::steady_clock::now() - start > kProgressAfter) {
            busy.progress->SetActive(true);
            if (engine::Transform* spinner = busy.progress->transform()->Find("Spinner")) {
                engine::Vector3 e = spinner->localEulerAngles();
                e.z -= kSpinnerDegreesPerSecond * engine::Time::unscaledDeltaTime();
                spinner->SetLocalEulerAngles(e);
            }
        }
        co_await engine::NextFrame();
    }
    try {
        const std::size_t size = written.get();
        engine::Log::Info("Export: " + path + " (" + std::to_string(size) + " bytes)");
    } catch (const std::exception& e) {
        engine::Log::Error("The 3D file " + path + " was not written: " + e.what());
        co_return;
    }
    engine::NativePlugin::Current().Call("ShareModel", {path, ""});
}

void ModelMenager::ShowExportPlace(std::string place) {
    if (place.empty()) place = DesignExport::FilePath();  // no copy: the data folder's
    if (engine::GameObject* canvas = MenuCanvas())
        if (auto* menus = canvas->GetComponent<MenuManager>()) menus->ShowExportedOnPopup(place);
}

}  // namespace game
