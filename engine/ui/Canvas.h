// Canvas: the root of a screen-space UI tree.
//
// The canvas sizes its rectangle to the screen divided by its scale factor and scales it
// back up, so children are laid out in reference units while world coordinates are
// screen pixels. With ScaleWithScreenSize the factor follows the reference resolution
// (1920 x 1080 by default), matching width (0), height (1) or in between on a log scale.
// Canvases draw in order of sortingOrder (higher on top); each frame, before input and
// before drawing, UpdateAll sizes them, runs the layout pass and lists their graphics in
// drawing order with their clip rectangles and group alpha.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic;
class RectTransform;

class Canvas : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0;   // 0 = width, 1 = height
    float constantScaleFactor = 1;  // ConstantPixelSize only
    int sortingOrder = 0;

    // The factor applied at the last update (screen pixels per reference unit).
    float scaleFactor() const { return scaleFactor_; }
    RectTransform* rectTransform() const;
    // A canvas with no canvas above it.
    bool isRootCanvas() const;

    // One drawn graphic, as of the last update.
    struct Item {
        Graphic* graphic = nullptr;
        Rect clip;             // screen pixels
        bool clipped = false;  // under a mask
        float alpha = 1;       // canvas groups
        bool blocksRaycasts = true;
    };
    const std::vector<Item>& items() const { return items_; }

    // Enabled root canvases of the current scene, lowest sortingOrder first.
    static const std::vector<Canvas*>& ordered();
    // Scales, lays out and collects every canvas. Runs before input and before drawing.
    static void UpdateAll();
    static void ForceUpdateCanvases() { UpdateAll(); }

    // Pixel size of the screen the canvases cover (Screen's).
    static Vector2 screenSize();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void UpdateScale();
    void Collect();

    float scaleFactor_ = 1;
    std::vector<Item> items_;
};

}  // namespace engine
