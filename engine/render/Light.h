// Light: a directional light (sun-like) shining along its transform's forward axis, and
// RenderSettings, the scene-wide ambient light. The forward renderer takes up to four
// enabled lights of the current scene.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightType { Directional };

class Light : public Component {
public:
    Light();
    Light(const Light& other);
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Colors::white;
    float intensity = 1.0f;

    // The way the light travels (its forward axis).
    Vector3 direction() const;

    static constexpr int kMaxLights = 4;
    static const std::vector<Light*>& registered();
};

class RenderSettings {
public:
    static Color ambientLight();
    static void SetAmbientLight(const Color& c);
};

}  // namespace engine
