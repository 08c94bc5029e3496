#include "game/lists/LazyLoadMenuLoad.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/platform/Resources.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/SavedDesignFiles.h"
#include "game/lists/LoadGridWindow.h"

namespace game {

namespace {

constexpr const char* kSpinClip = "Loading0-360";
// Counts player pictures held by all items together. Each place that sets or drops such a texture
// must adjust it in the same step, or the count drifts.
int texturesHeld = 0;

struct Box {
    float minY, maxY;
};

// Corners 0 and 1 are taken as the two ends of one side; min and max keep the box in order even if
// the rect is flipped.
Box VerticalExtent(const engine::RectTransform& rect) {
    engine::Vector3 c[4];
    rect.GetWorldCorners(c);
    return {std::min(c[0].y, c[1].y), std::max(c[0].y, c[1].y)};
}

engine::GameObject* Child(const engine::Component& c, std::string_view path) {
    engine::Transform* t = c.transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

void SetImageOn(const engine::Ref<engine::GameObject>& go, bool on) {
    if (!go) return;
    if (auto* image = go->GetComponent<engine::Image>()) image->SetEnabled(on);
}

}  // namespace

int LazyLoadMenuLoad::TexturesHeld() { return texturesHeld; }

void LazyLoadMenuLoad::Awake() {
    // Finding a ScrollRect settles the role: the list subscribes and returns, and only items look
    // up their picture and spinner.
    scroll_ = GetComponent<engine::ScrollRect>();
    if (scroll_) {
        listener_ =
            scroll_->onValueChanged.AddListener([this](engine::Vector2) { ChangedPosition(); });
        return;
    }
    loadingObj = Child(*this, "Panel/Panel1/ScreenShot/Loading");
    imageObj = Child(*this, "Panel/Panel1/ScreenShot/Image");
}

void LazyLoadMenuLoad::Start() {
    loadImage = false;
    imageLoading = false;
}

void LazyLoadMenuLoad::OnEnable() {
    if (!scroll_) return;
    engine::Log::Info("OnEnable");
    StartCoroutine(ChangedPositionAtEndOfFrame());
}

void LazyLoadMenuLoad::OnDestroy() {
    if (scroll_ && listener_ >= 0) scroll_->onValueChanged.RemoveListener(listener_);
    // The count is adjusted while texture is still set, since the test needs it.
    if (texture && IndexFromName() > 0) --texturesHeld;
    texture.reset();
}

// Waiting for the end of the frame measures the items after that frame's updates have run.
engine::Task LazyLoadMenuLoad::ChangedPositionAtEndOfFrame() {
    co_await engine::EndOfFrame();
    ChangedPosition();
}

engine::Task LazyLoadMenuLoad::ChangedPositionNextFrame() {
    co_await engine::NextFrame();
    ChangedPosition();
}

void LazyLoadMenuLoad::ChangedPosition() {
    if (!scroll_ || !scroll_->content) return;
    const engine::RectTransform* view =
        scroll_->viewport ? scroll_->viewport.get() : GetComponent<engine::RectTransform>();
    if (!view) return;
    // New buttons are placed now, and judged again once their Start has run (it clears
    // what they were told).
    if (auto* grid = scroll_->content->GetComponent<LoadGridWindow>(); grid && grid->Follow()) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scroll_->content.get());
        StartCoroutine(ChangedPositionNextFrame());
    }
    const Box window = VerticalExtent(*view);
    for (engine::Transform* item : scroll_->content->transform()->children()) {
        engine::GameObject* go = item->gameObject();
        if (!go->activeSelf() || go->destroyRequested()) continue;
        auto* button = go->GetComponent<LazyLoadMenuLoad>();
        auto* rect = go->GetComponent<engine::RectTransform>();
        if (!button || !rect) continue;
        const Box b = VerticalExtent(*rect);
        button->loadImage = b.maxY >= window.minY && b.minY <= window.maxY;
    }
}

// "Save_12" gives 12 and "Save_-3" gives -3. A name without an underscore, or with anything but a
// number after it, gives 0 and so counts as a sample.
int LazyLoadMenuLoad::IndexFromName() const {
    const std::string& name = gameObject()->name();
    const std::size_t underscore = name.find('_');
    if (underscore == std::string::npos) return 0;
    int index = 0;
    const char* first = name.data() + underscore + 1;
    const char* last = name.data() + name.size();
    const auto [end, error] = std::from_chars(first, last, index);
    return error == std::errc() && end == last ? index : 0;
}

void LazyLoadMenuLoad::LateUpdate() {
    if (scroll_ || !imageObj || !loadingObj) return;
    if (loadImage) {
        // imageLoading stays true after the load has ended, so a picture is asked for once per
        // stay in view, even if that load failed.
        if (imageLoading) return;
        loadingObj->SetActive(true);
        if (auto* spin = loadingObj->GetComponent<engine::Animation>()) spin->Play(kSpinClip);
        imageLoading = true;
        StartCoroutine(LoadImage(IndexFromName()), "LoadImage");
        return;
    }
    if (!imageLoading && !texture) return;
    // Stopped first, so that a load still waiting cannot hand over a picture after the item has
    // let go.
    StopCoroutine("LoadImage");
    imageLoading = false;
    SetImageOn(imageObj, false);
    // Samples' pictures stay with the resources; a player's goes with the view.
    if (texture && IndexFromName() > 0) {
        // The sprite was made from the texture, so the image gives it up before the texture is
        // released.
        if (auto* image = imageObj->GetComponent<engine::Image>()) image->sprite.reset();
        texture.reset();
        --texturesHeld;
    }
}

// Finds the design by its index and ends quietly if there is none. The texture and the count
// change only once a picture is in hand, so a failed load leaves both as they were.
engine::Task LazyLoadMenuLoad::LoadImage(int id) {
    std::shared_ptr<SaveItem> item;
    if (GlobalVariables::listSaveItem)
        for (const auto& s : *GlobalVariables::listSaveItem)
            if (s->indexName == id) {
                item = s;
                break;
            }
    if (!item) co_return;
    const std::string user = item->userName.value_or("");
    std::shared_ptr<engine::Texture2D> loaded;
    if (item->indexName > 0) {
        const std::string path = SavedDesignFiles::ThumbnailFile(user, item->indexName).string();
        const std::unique_ptr<engine::WebRequest> request =
            engine::WebRequest::Get(engine::WebRequest::FileUrl(path));
        co_await *request;
        if (request->failed()) {
            engine::Log::Warning("--------------------------- " + request->error());
            co_return;
        }
        loaded = std::make_shared<engine::Texture2D>(256, 256, engine::TextureFormat::RGB24, false);
        // Deferred: decoded beside the list as it draws, and only the file kept once uploaded.
        if (!loaded->LoadImageDeferred(std::make_shared<const std::string>(request->bytes()))) {
            engine::Log::Warning("--------------------------- " + path + " is not a picture");
            co_return;
        }
    } else {
        loaded = engine::Resources::LoadTexture(std::string("XML/") + SavedDesignFiles::kFolder +
                                                "/thumbnails/" +
                                                SavedDesignFiles::Stem(user, item->indexName));
    }
    if (!loaded) co_return;
    const bool owned = item->indexName > 0;
    // A replaced player picture is taken off the count before the new one is added, so loading
    // over it leaves the total unchanged.
    if (texture && owned) --texturesHeld;
    texture = loaded;
    if (owned) ++texturesHeld;
    // The sprite is a square as wide as the picture is high: of a 400 by 256 picture, it shows 256
    // by 256 from the origin.
    const float side = static_cast<float>(texture->height());
    if (auto* spin = loadingObj->GetComponent<engine::Animation>()) spin->Stop(kSpinClip);
    loadingObj->SetActive(false);
    if (auto* image = imageObj->GetComponent<engine::Image>()) {
        image->sprite = engine::Sprite::Create(texture, {0, 0, side, side}, {0, 0});
        image->SetEnabled(true);
    }
}

ENGINE_REGISTER_COMPONENT(LazyLoadMenuLoad, engine::Component) {
    type.Field("loadImage", &LazyLoadMenuLoad::loadImage);
    type.Field("imageLoading", &LazyLoadMenuLoad::imageLoading);
    type.Method("ChangedPosition", &LazyLoadMenuLoad::ChangedPosition);
}

}  // namespace game
