// Shader: a GLSL ES 3.00 program and the names of the properties (uniforms) it reads.
// The renderer compiles it on first use; the property names are known before that, so
// Material::HasProperty works without a graphics device.
#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Shader {
public:
    Shader(std::string name, std::string vertexSource, std::string fragmentSource);

    // The shader "shaders/<name>.vert" + ".frag" of the assets folder ("Lit",
    // "UnlitTransparent", "UI"), loaded once; null (logged) when the files are missing.
    static std::shared_ptr<Shader> Find(const std::string& name);

    const std::string& name() const { return name_; }
    const std::string& vertexSource() const { return vertexSource_; }
    const std::string& fragmentSource() const { return fragmentSource_; }
    // Uniforms declared in the sources ("_Color1", "_Diffuse", ...), also the
    // "<texture>_ST" scale-offset vectors the renderer feeds.
    const std::set<std::string>& properties() const { return properties_; }
    bool HasProperty(const std::string& property) const { return properties_.count(property) > 0; }
    // Drawn in the transparent pass whatever the material says: a source line
    // "// queue: transparent" asks for it.
    bool transparent() const { return transparent_; }

    // The texture by whose alpha the fragment shader discards (lace holes): a fragment
    // source line "// cut: <texture>" names it, the discard sitting inside
    // "#ifndef ENGINE_NO_CUT". Empty when the shader cuts nothing.
    const std::string& cutTexture() const { return cutTexture_; }
    // The same shader with ENGINE_NO_CUT defined, made on first use, for materials whose
    // cut texture has no alpha to cut by: a shader that may discard keeps a software
    // renderer from writing depth before it shades. Itself when the shader cuts nothing.
    Shader* withoutCut();
    static constexpr const char* kNoCut = "ENGINE_NO_CUT";

    // The same shader with ENGINE_UNTEXTURED defined, made on first use, for draws of a
    // plain colour: a fragment shader that skips its texture read there saves a software
    // renderer a sample on every pixel of a full-screen shade.
    Shader* untextured();
    static constexpr const char* kUntextured = "ENGINE_UNTEXTURED";

    // Whether a source names ENGINE_LIGHT_COUNT, the bound of its light loop.
    bool countsLights() const { return countsLights_; }
    // The same shader with ENGINE_LIGHT_COUNT defined as `count` (0 to 4), made on first
    // use: a loop to a constant unrolls, where a loop to the light-count uniform runs
    // masked, lane by lane, in a software renderer. Itself for a shader that does not
    // count lights, and for a variant already made for a count (which cuts as its source
    // says: take the variant without the cut first).
    Shader* forLights(int count);
    static constexpr const char* kLightCount = "ENGINE_LIGHT_COUNT";

    // Renderer-owned GPU program; the shader only keeps it alive.
    std::shared_ptr<void> gpuData;

private:
    std::string name_;
    std::string vertexSource_;
    std::string fragmentSource_;
    std::set<std::string> properties_;
    bool transparent_ = false;
    std::string cutTexture_;
    std::shared_ptr<Shader> withoutCut_;
    std::shared_ptr<Shader> untextured_;
    bool countsLights_ = false;
    std::array<std::shared_ptr<Shader>, 5> lightVariants_;
};

}  // namespace engine
