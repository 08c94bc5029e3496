// Material: a shader and its named properties (textures with scale and offset, colours,
// floats, vectors). Property names are the shader's uniform names ("_Diffuse",
// "_Color1", "_Shininess"), so game code sets them as it expects to.
//
// Pure CPU data; the renderer binds the values to the shader when it draws.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Shader;
class Texture2D;

// How the transparent pass mixes a material over what is already drawn.
enum class BlendMode {
    Alpha,     // over, by the fragment's alpha
    Additive,  // added, scaled by alpha: glows and sparkles
};

class Material {
public:
    explicit Material(std::string name = {}, std::shared_ptr<Shader> shader = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

    void SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;
    void SetTextureScale(const std::string& property, const Vector2& scale);
    Vector2 GetTextureScale(const std::string& property) const;
    void SetTextureOffset(const std::string& property, const Vector2& offset);
    Vector2 GetTextureOffset(const std::string& property) const;

    void SetColor(const std::string& property, const Color& color);
    Color GetColor(const std::string& property) const;  // white when unset
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property) const;  // 0 when unset
    void SetVector(const std::string& property, const Vector4& value);
    Vector4 GetVector(const std::string& property) const;

    // True when the shader declares the property, or (without a shader) when it was set.
    bool HasProperty(const std::string& property) const;

    // Shorthands for "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }

    // Drawn in the transparent pass (sorted back to front) instead of the opaque one.
    bool transparent() const { return transparent_; }
    void SetTransparent(bool t) { transparent_ = t; }
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int q) { renderQueue_ = q; }
    BlendMode blendMode() const { return blendMode_; }
    void SetBlendMode(BlendMode b) {
        blendMode_ = b;
        ++version_;
    }

    struct TextureSlot {
        std::shared_ptr<Texture2D> texture;
        Vector2 scale{1, 1};
        Vector2 offset{0, 0};
    };
    const std::map<std::string, TextureSlot>& textures() const { return textures_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Vector4>& vectors() const { return vectors_; }

    // Bumped on every change, so the renderer can skip re-binding unchanged materials.
    unsigned version() const { return version_; }

private:
    std::string name_;
    std::shared_ptr<Shader> shader_;
    std::map<std::string, TextureSlot> textures_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, Vector4> vectors_;
    bool transparent_ = false;
    int renderQueue_ = 2000;
    BlendMode blendMode_ = BlendMode::Alpha;
    unsigned version_ = 1;
};

}  // namespace engine
