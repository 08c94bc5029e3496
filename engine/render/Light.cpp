/*
 * Keeps one list of lights, joined by both constructors and left by the destructor, and one
 * ambient colour that RenderSettings reads and replaces. Both are function-local statics, built on
 * first use, so a light constructed during static initialisation finds its list ready.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Registry.h"

namespace engine {

namespace {
std::vector<Light*>& All() {
    static std::vector<Light*> lights;
    return lights;
}
Color& Ambient() {
    static Color ambient{0.25f, 0.25f, 0.25f, 1.0f};
    return ambient;
}
}  // namespace

Light::Light() { All().push_back(this); }
// Adds the copy's own address; an implicit copy constructor would leave it unlisted.
Light::Light(const Light& other)
    : Component(other), type(other.type), color(other.color), intensity(other.intensity) {
    All().push_back(this);
}
Light::~Light() { std::erase(All(), this); }

Vector3 Light::direction() const { return transform()->forward(); }

const std::vector<Light*>& Light::registered() { return All(); }

Color RenderSettings::ambientLight() { return Ambient(); }
void RenderSettings::SetAmbientLight(const Color& c) { Ambient() = c; }

ENGINE_REGISTER_COMPONENT(Light, Component) {
    type.Field("color", &Light::color);
    type.Field("intensity", &Light::intensity);
}

}  // namespace engine
