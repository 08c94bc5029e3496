#include "content/pictures/PictureStudio.h"

#include <optional>
#include <stdexcept>

#include "content/studio/ShoeShowcase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ModelLoader.h"
#include "game/materials/SlotLooks.h"
#include "game/model/DesignObjects.h"

namespace content {

using namespace engine;

namespace {

constexpr int kPartLayer = 11;

// The design with the pictured part in place of the default one.
game::DesignParts WithPart(const PartPicture& picture) {
    game::DesignParts parts;
    const auto& p = picture.part;
    if (picture.category == "frontShoes")
        parts.frontShoe = std::dynamic_pointer_cast<const game::FrontShoe>(p);
    else if (picture.category == "backShoes")
        parts.backShoe = std::dynamic_pointer_cast<const game::BackShoe>(p);
    else if (picture.category == "frontSoles")
        parts.frontSole = std::dynamic_pointer_cast<const game::FrontSole>(p);
    else if (picture.category == "backSoles")
        parts.backSole = std::dynamic_pointer_cast<const game::BackSole>(p);
    return parts;
}

// Uppers from their best side, the toe towards the camera for the front, the heel for
// the back; a front sole in profile (its thickness is the point); a heel from behind.
Vector3 ViewFor(const PartPicture& picture) {
    if (picture.category == "frontShoes")
        return picture.kind == "boots" ? studio::ViewFrom(25, 14) : studio::ViewFrom(38, 26);
    if (picture.category == "backShoes") return studio::ViewFrom(-48, 24);
    if (picture.category == "frontSoles") return studio::ViewFrom(12, 6);
    return studio::ViewFrom(-38, 10);
}

// A front sole is framed with the heel: a sole without platform is one piece with it,
// and the built-in platform of the lower heels has no object but the heel's.
bool Frames(const PartPicture& picture, const std::string& category) {
    if (picture.category == "frontSoles")
        return category == "frontSoles" || category == "backSoles";
    return category == picture.category;
}

}  // namespace

const Color PictureStudio::kBackdrop{0.95f, 0.94f, 0.95f, 1};

PictureStudio::PictureStudio(const std::string& modelPath, int size) : size_(size) {
    stand_ = LoadModel(modelPath);
    game::SlotLooks::DressModel(*stand_);
    // The pictures keep the plain light set of the lists, not the stand's studio.
    if (Transform* studio = stand_->transform()->Find("Studio"))
        studio->gameObject()->SetActive(false);
    studio::AddStudioLights();
    GameObject* go = GameObject::Create("PictureCamera");
    camera_ = go->AddComponent<Camera>();
    camera_->fieldOfView = 26;
    camera_->nearClipPlane = 0.05f;
    camera_->farClipPlane = 100;
    camera_->backgroundColor = kBackdrop;
    camera_->cullingMask = 1 << kPartLayer;
    target_ = std::make_shared<RenderTexture>(size, size, 4);
    camera_->targetTexture = target_;
}

Texture2D PictureStudio::Shoot(const PartPicture& picture) {
    const game::DesignObjects design =
        game::FormDesign(picture.kind, picture.height, WithPart(picture));
    if (const int missing = studio::ShowDesign(*stand_, design))
        throw std::runtime_error(picture.path + ": " + std::to_string(missing) +
                                 " part objects missing from the model");

    Transform* shoes = stand_->transform()->Find("RotationHolder/Shoes");
    std::optional<Bounds> part, whole;
    auto add = [](std::optional<Bounds>& into, const Bounds& b) {
        if (into) into->Encapsulate(b);
        else into = b;
    };
    for (const game::DesignObject& object : design.objects) {
        Transform* t = shoes->Find(object.path);
        Renderer* r = t ? t->gameObject()->GetComponent<Renderer>() : nullptr;
        if (!r) continue;
        add(whole, r->bounds());
        if (Frames(picture, object.category)) add(part, r->bounds());
    }
    if (!part)
        throw std::runtime_error(picture.path + ": the model shows none of the part's objects");
    // A small part (a heel, a counter) keeps some of the shoe around it, so it reads as
    // a part of a shoe and not as a shape.
    Bounds framed = *part;
    framed.extents =
        glm::max(part->extents, whole->extents * (picture.category == "backSoles" ? 0.7f : 0.55f));
    studio::FrameBounds(*camera_, framed, ViewFor(picture), 0.9f);

    Graphics::Render(*camera_);
    RenderTexture::SetActive(target_.get());
    Texture2D shot(size_, size_, TextureFormat::RGB24, false);
    shot.ReadPixels({0, 0, static_cast<float>(size_), static_cast<float>(size_)}, 0, 0);
    RenderTexture::SetActive(nullptr);
    return shot;
}

}  // namespace content
