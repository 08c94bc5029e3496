// LazyLoadMenuLoad: thumbnails of the load screen only while they are in view. It sits on
// the saved-designs scroll view and on each of its buttons ("Button_<index>").
//
// On the scroll view: whenever the list moves (and at the end of the frame it is shown)
// it marks each button in view or out of view. A button's rectangle is tested against
// the view's, so a grid of several columns is judged row by row; touching the edge
// counts as in view.
// On a button: in view, the spinner "Panel/Panel1/ScreenShot/Loading" turns while the
// thumbnail loads (a player design's file through a web request, a sample's picture
// from the resources), then the picture shows in ".../ScreenShot/Image". Out of view,
// the load stops, the picture goes off and a player design's texture is let go.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace engine {
class Texture2D;
class ScrollRect;
}  // namespace engine

namespace game {

class LazyLoadMenuLoad : public engine::Component {
public:
    bool loadImage = false;     // in the visible part of the list
    bool imageLoading = false;  // a load was started for this visible period
    std::shared_ptr<engine::Texture2D> texture;
    engine::Ref<engine::GameObject> loadingObj;
    engine::Ref<engine::GameObject> imageObj;

    // The scroll view: marks the buttons in view.
    void ChangedPosition();
    engine::Task LoadImage(int id);
    // The number after "Button_", or 0 for another name.
    int IndexFromName() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // How many player-design thumbnails the buttons hold now (samples' pictures belong to
    // the resources).
    static int TexturesHeld();

private:
    engine::Task ChangedPositionAtEndOfFrame();
    engine::Task ChangedPositionNextFrame();

    engine::Ref<engine::ScrollRect> scroll_;
    int listener_ = -1;
};

}  // namespace game
