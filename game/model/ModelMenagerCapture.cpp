// ModelMenager's captures and the saved-design list: the save button (design file,
// index, then a 256 x 256 thumbnail of the next frame drawn without the interface), the
// share button (a full-screen and a square picture with the watermark frame, and the
// preview in "SharePicture"), and the rebuild of the load screen's grid.
//
// Save, in this order: the native action "Save"; the next design number stored under
// "idForDesignOfShoes"; the design file, then the index; the menu canvas off; at the
// end of the frame the thumbnail; a frame later the canvas on again. The interface comes
// back whatever happens to the capture (a failed write, a stopped task).
#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/bridge/KorvaniCMS.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/catalogue/SavedDesignFiles.h"
#include "game/lists/LoadGridWindow.h"
#include "game/lists/ScrollItem.h"
#include "game/model/DesignHistory.h"
#include "game/model/ModelMenager.h"
#include "game/shell/MenuManager.h"

namespace game {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDesignCounterKey = "idForDesignOfShoes";
constexpr const char* kLoadGrid = "Load/GRID/VerticalGrid/LoadHolder/Image/Panel/Panel";
// The popup keeps its photo on its panel.
constexpr const char* kSharePreview = "BuildMode4/SharePicture/Panel/Photo/Image1";
constexpr int kThumbnailSide = 256;

void WritePng(const fs::path& path, const engine::Texture2D& texture) {
    const auto png = texture.EncodeToPNG();
    engine::FileSystem::WriteFileAtomic(
        path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

// The frame just drawn, x..x+w by 0..h, as a new RGB texture.
std::shared_ptr<engine::Texture2D> ReadScreen(int x, int w, int h) {
    auto t = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGB24, false);
    t->ReadPixels({static_cast<float>(x), 0, static_cast<float>(w), static_cast<float>(h)}, 0, 0);
    t->Apply(false);
    return t;
}

engine::GameObject* CanvasChild(const engine::GameObject* canvas, std::string_view path) {
    engine::Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// Shows the interface again when a capture ends, however it ends.
struct ShowUiAgain {
    engine::Ref<ModelMenager> model;
    bool sharePhoto;
    ~ShowUiAgain() {
        if (model) model->DisableUI(true, sharePhoto);
    }
};

}  // namespace

engine::GameObject* ModelMenager::MenuCanvas() {
    if (!canvasForDisable)
        canvasForDisable = engine::GameObject::FindIncludingInactive("UiCanvasMainMenu");
    return canvasForDisable.get();
}

void ModelMenager::DisableUI(bool disable, bool sharePhoto) {
    engine::GameObject* canvas = MenuCanvas();
    if (!canvas) return;
    if (!sharePhoto) {
        if (auto* c = canvas->GetComponent<engine::Canvas>()) c->SetEnabled(disable);
        return;
    }
    // What a share capture hides comes back as it was, not all switched on.
    auto follow = [&](engine::GameObject* go) {
        if (!disable) {
            if (go->activeSelf()) hiddenForShare_.push_back(go);
            go->SetActive(false);
        }
    };
    for (engine::Transform* child : canvas->transform()->children()) {
        engine::GameObject* go = child->gameObject();
        if (go->name() == "WaterMark") {
            go->SetActive(!disable);
        } else if (go->name() == "BuildMode4") {
            for (engine::Transform* part : child->children())
                if (part->gameObject()->name() != "SharePicture") follow(part->gameObject());
        } else if (go->name() == "Panel") {
            follow(go);
        }
    }
    if (disable) {
        for (const auto& go : hiddenForShare_)
            if (go) go->SetActive(true);
        hiddenForShare_.clear();
    }
}

void ModelMenager::SaveCurrentDesign() {
    if (KorvaniCMS* cms = KorvaniCMS::Instance()) cms->StartCMSAction("Save");
    int id = Parser::NextDesignNumber(engine::PlayerPrefs::GetInt(kDesignCounterKey, 0));
    const std::string user = SavedDesignFiles::CurrentUser();
    try {
        // A design file the index never listed (a save cut short) is not taken over.
        std::error_code ec;
        while (fs::exists(SavedDesignFiles::DesignFile(user, id), ec)) ++id;
        engine::PlayerPrefs::SetInt(kDesignCounterKey, id);
        engine::PlayerPrefs::Save();
        Parser::SaveCurrentDesign(id);
    } catch (const std::exception& e) {
        engine::Log::Error("The design was not saved: " + std::string(e.what()));
        return;
    }
    // A saved design is a finished one: what follows is a new history.
    DesignHistory::Start();
    DisableUI(false, false);
    StartCoroutine(SaveFrame(id), "SaveFrame");
}

engine::Task ModelMenager::SaveFrame(int id) {
    ShowUiAgain restore{this, false};
    co_await engine::EndOfFrame();
    fs::path path;
    try {
        const int w = engine::Screen::width(), h = engine::Screen::height();
        auto shot = ReadScreen((w - h) / 2, h, h);
        shot->Resize(kThumbnailSide, kThumbnailSide);
        path = SavedDesignFiles::ThumbnailFile(SavedDesignFiles::CurrentUser(), id);
        WritePng(path, *shot);
    } catch (const std::exception& e) {
        engine::Log::Error("The thumbnail " + path.string() + " was not written: " + e.what());
    }
    co_await engine::EndOfFrame();
}

void ModelMenager::GetCurrentScreen() {
    DisableUI(false, true);
    StartCoroutine(SaveCurrentScreen(), "SaveCurrentScreen");
}

engine::Task ModelMenager::SaveCurrentScreen() {
    ShowUiAgain restore{this, true};
    co_await engine::EndOfFrame();
    const int W = engine::Screen::width(), H = engine::Screen::height();
    engine::GameObject* canvas = MenuCanvas();
    engine::GameObject* preview = CanvasChild(canvas, kSharePreview);
    auto* image = preview ? preview->GetComponent<engine::Image>() : nullptr;
    if (!image) {
        engine::Log::Warning(std::string("No share preview ") + kSharePreview +
                             "; no pictures made");
        co_return;
    }
    // The previous pictures go with their sprite.
    image->sprite.reset();
    texForShare = ReadScreen(0, W, H);
    const int S = H - static_cast<int>(H * 0.2f);
    image->sprite = engine::Sprite::Create(
        texForShare,
        {static_cast<float>((W - S) / 2), static_cast<float>(static_cast<int>(H * 0.15f)),
         static_cast<float>(S), static_cast<float>(S)},
        {0, 0});
    image->SetEnabled(true);
    const std::string folder = engine::Application::persistentDataPath();
    try {
        WritePng(folder + "/SaveForShareFacebookTwiter.png", *texForShare);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The share picture was not written: ") + e.what());
    }
    // The frame round the square, for one frame.
    engine::GameObject* frame = CanvasChild(canvas, "WaterMark/Paspartu");
    auto* rect = frame ? frame->GetComponent<engine::RectTransform>() : nullptr;
    const float m = (1 - static_cast<float>(H) / static_cast<float>(W)) * 0.5f;
    if (rect) {
        rect->SetAnchorMax({1 - m, 1});
        rect->SetAnchorMin({m, 0});
        rect->SetSizeDelta({1, 1});
    }
    const int offsetX = (W - H) / 2;
    co_await engine::EndOfFrame();
    texForShare = ReadScreen(offsetX, H, H);
    if (rect) {
        rect->SetAnchorMax({1, 1});
        rect->SetAnchorMin({0, 0});
        rect->SetSizeDelta({1, 1});
    }
    try {
        WritePng(folder + "/SaveForShareInstagram.png", *texForShare);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The square share picture was not written: ") + e.what());
    }
    co_await engine::EndOfFrame();
    engine::GameObject* popup = CanvasChild(canvas, "BuildMode4/SharePicture");
    auto* menu = canvas ? canvas->GetComponent<MenuManager>() : nullptr;
    auto* animator = popup ? popup->GetComponent<engine::Animator>() : nullptr;
    if (menu && animator) {
        menu->sharePictureAnimator = animator;
        menu->PlayStopAnimationPopupAlert(animator);
    }
}

void ModelMenager::RefreshLoad() {
    engine::GameObject* canvas = MenuCanvas();
    engine::GameObject* grid = CanvasChild(canvas, kLoadGrid);
    if (!grid) return;
    const auto& saves = GlobalVariables::listSaveItem;
    const bool any = saves && !saves->empty();
    if (engine::GameObject* empty =
            CanvasChild(canvas, "Load/GRID/VerticalGrid/LoadHolder/Image/Empty"))
        empty->SetActive(!any);
    // Buttons only for the rows in view: the list may hold thousands.
    LoadGridWindow::On(*grid).Refill();
}

}  // namespace game
