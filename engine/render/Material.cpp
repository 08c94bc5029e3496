/*
 * Stores a material's values in one map per kind, keyed by property name. Each setter here creates
 * or replaces an entry and raises version_, while the getters look up with find, so reading an
 * unset property returns a default and adds nothing. Names are not checked against the shader when
 * set.
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"

namespace engine {

Material::Material(std::string name, std::shared_ptr<Shader> shader)
    : name_(std::move(name)), shader_(std::move(shader)) {}

void Material::SetTexture(const std::string& p, std::shared_ptr<Texture2D> t) {
    // Indexing creates a missing slot with scale 1 and offset 0, so texture, scale and offset may
    // be set in any order without disturbing one another.
    textures_[p].texture = std::move(t);
    ++version_;
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? nullptr : it->second.texture;
}

void Material::SetTextureScale(const std::string& p, const Vector2& s) {
    textures_[p].scale = s;
    ++version_;
}

Vector2 Material::GetTextureScale(const std::string& p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? Vector2(1, 1) : it->second.scale;
}

void Material::SetTextureOffset(const std::string& p, const Vector2& o) {
    textures_[p].offset = o;
    ++version_;
}

Vector2 Material::GetTextureOffset(const std::string& p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? Vector2(0, 0) : it->second.offset;
}

void Material::SetColor(const std::string& p, const Color& c) {
    colors_[p] = c;
    ++version_;
}

Color Material::GetColor(const std::string& p) const {
    auto it = colors_.find(p);
    return it == colors_.end() ? Colors::white : it->second;
}

void Material::SetFloat(const std::string& p, float v) {
    floats_[p] = v;
    ++version_;
}

float Material::GetFloat(const std::string& p) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetVector(const std::string& p, const Vector4& v) {
    vectors_[p] = v;
    ++version_;
}

Vector4 Material::GetVector(const std::string& p) const {
    auto it = vectors_.find(p);
    return it == vectors_.end() ? Vector4(0) : it->second;
}

bool Material::HasProperty(const std::string& p) const {
    // With a shader its answer alone counts: a value stored here under a name the shader does not
    // declare still gives false.
    if (shader_) return shader_->HasProperty(p);
    return textures_.count(p) || colors_.count(p) || floats_.count(p) || vectors_.count(p);
}

}  // namespace engine
