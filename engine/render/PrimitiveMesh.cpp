/*
 * Turns the properties of a scene element into a mesh, a renderer and a material on the same
 * object. Each setter first looks up what it was given and throws std::invalid_argument for an
 * unknown name, then applies it and only then stores the name the getter returns. The setters
 * fetch or create the components they need through Renderer and OwnMaterial, so the properties may
 * arrive in any order.
 */
#include "engine/render/PrimitiveMesh.h"

#include <map>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/platform/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Makes each shape on first request and keeps it until the program ends. Callers get the same
// mesh, so editing it would change every object that shows it. An unknown name throws before
// anything is stored.
std::shared_ptr<Mesh> SharedShape(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> shapes;
    if (auto it = shapes.find(name); it != shapes.end()) return it->second;
    std::shared_ptr<Mesh> mesh;
    if (name == "Quad") mesh = Primitives::Quad(1);
    else if (name == "Cube") mesh = Primitives::Cube(1);
    else if (name == "Sphere") mesh = Primitives::Sphere(0.5f);
    else if (name == "Plane") mesh = Primitives::Plane(1);
    else throw std::invalid_argument("no shape '" + name + "' (Quad, Cube, Sphere, Plane)");
    shapes.emplace(name, mesh);
    return mesh;
}

}  // namespace

MeshRenderer& PrimitiveMesh::Renderer() {
    auto* r = GetComponent<MeshRenderer>();
    return r ? *r : *gameObject()->AddComponent<MeshRenderer>();
}

// A material already on the renderer is used as it is, and the setters then write into that one;
// otherwise a new one named after the object is put there.
Material& PrimitiveMesh::OwnMaterial() {
    MeshRenderer& r = Renderer();
    if (!r.sharedMaterial()) r.SetSharedMaterial(std::make_shared<Material>(gameObject()->name()));
    return *r.sharedMaterial();
}

void PrimitiveMesh::SetShape(std::string name) {
    // Looked up before any component is added, so a bad name leaves the object unchanged.
    auto mesh = SharedShape(name);
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    filter->SetSharedMesh(std::move(mesh));
    Renderer();
    shape_ = std::move(name);
}

void PrimitiveMesh::SetShader(std::string name) {
    auto shader = Shader::Find(name);
    if (!shader) throw std::invalid_argument("no shader '" + name + "'");
    OwnMaterial().SetShader(std::move(shader));
    shader_ = std::move(name);
}

void PrimitiveMesh::SetTexture(std::string resource) {
    auto texture = Resources::LoadTexture(resource);
    if (!texture) throw std::invalid_argument("no texture '" + resource + "'");
    OwnMaterial().SetTexture("_MainTex", std::move(texture));
    texture_ = std::move(resource);
}

void PrimitiveMesh::SetColor(const Color& color) {
    OwnMaterial().SetColor("_Color", color);
    color_ = color;
}

// Only looks: without a renderer it answers false and adds none, unlike the setter.
bool PrimitiveMesh::rendererEnabled() const {
    const auto* r = GetComponent<MeshRenderer>();
    return r && r->enabled();
}

void PrimitiveMesh::SetRendererEnabled(bool on) { Renderer().SetEnabled(on); }

ENGINE_REGISTER_COMPONENT(PrimitiveMesh, Component) {
    type.Property("shape", &PrimitiveMesh::shape, &PrimitiveMesh::SetShape);
    type.Property("shader", &PrimitiveMesh::shader, &PrimitiveMesh::SetShader);
    type.Property("texture", &PrimitiveMesh::texture, &PrimitiveMesh::SetTexture);
    type.Property("color", &PrimitiveMesh::color, &PrimitiveMesh::SetColor);
    type.Property("rendererEnabled", &PrimitiveMesh::rendererEnabled,
                  &PrimitiveMesh::SetRendererEnabled);
}

}  // namespace engine
