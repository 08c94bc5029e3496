// PictureStudio: renders part pictures of the loaded shoe model. Each picture shows the
// default design of the picture's kind and height with the part put on, in a studio with
// a plain light backdrop, framed on the part from an angle that suits its category.
//
// Needs a current display (GL context) and a current scene; the model, lights, camera
// and render target are made once and reused for every picture.
#pragma once

#include <memory>
#include <string>

#include "content/pictures/PictureList.h"
#include "engine/render/Texture2D.h"

namespace engine {
class Camera;
class GameObject;
class RenderTexture;
}  // namespace engine

namespace content {

class PictureStudio {
public:
    // Loads the shoe model; throws std::runtime_error naming what is wrong.
    PictureStudio(const std::string& modelPath, int size);

    // The picture, size x size, RGB. Throws std::runtime_error when the design shows
    // none of the part's objects.
    engine::Texture2D Shoot(const PartPicture& picture);

    static const engine::Color kBackdrop;

private:
    engine::GameObject* stand_ = nullptr;
    engine::Camera* camera_ = nullptr;
    std::shared_ptr<engine::RenderTexture> target_;
    int size_;
};

}  // namespace content
