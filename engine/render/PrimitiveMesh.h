// PrimitiveMesh: a flat or simple 3D piece described in a scene file rather than a model
// file (the material cards, their plates and marks): a built-in shape on the object's
// MeshFilter and a material of its own on its MeshRenderer, both added when missing.
//
//   <PrimitiveMesh shape="Quad" shader="UnlitTransparent" texture="UI/Card" color="#FFF9F6"/>
//
// Each field takes effect as it is set. Shapes are unit sized (scale the transform) and
// shared between objects; the material is the object's own.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Material;
class MeshRenderer;

class PrimitiveMesh : public Component {
public:
    // "Quad" (facing -z), "Cube", "Sphere" or "Plane" (facing +y).
    const std::string& shape() const { return shape_; }
    void SetShape(std::string name);
    // The material's shader by name, "_MainTex" by texture resource, and "_Color".
    const std::string& shader() const { return shader_; }
    void SetShader(std::string name);
    const std::string& texture() const { return texture_; }
    void SetTexture(std::string resource);
    Color color() const { return color_; }
    void SetColor(const Color& color);
    // The renderer's switch, for pieces that start hidden.
    bool rendererEnabled() const;
    void SetRendererEnabled(bool on);

private:
    MeshRenderer& Renderer();
    Material& OwnMaterial();

    std::string shape_, shader_, texture_;
    Color color_ = Colors::white;
};

}  // namespace engine
