/*
 * Lists each renderer globally from construction to destruction and hands out materials, turning a
 * shared one into a private copy when material() first asks for it. MeshRenderer stores no mesh:
 * it looks up the MeshFilter on each call.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Registry.h"
#include "engine/render/MeshFilter.h"

namespace engine {

namespace {
std::vector<Renderer*>& All() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
}  // namespace

Renderer::Renderer() { All().push_back(this); }
// Copies must enlist themselves too; a defaulted copy constructor would leave them out of
// registered().
Renderer::Renderer(const Renderer& other)
    : Component(other),
      materials_(other.materials_),
      ownCopy_(other.ownCopy_),
      sortingOrder_(other.sortingOrder_) {
    All().push_back(this);
}
Renderer::~Renderer() { std::erase(All(), this); }
const std::vector<Renderer*>& Renderer::registered() { return All(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) materials_.push_back(std::move(m));
    else materials_[0] = std::move(m);
    // The slot holds a shared material again, so the next material(0) has to copy it anew.
    if (!ownCopy_.empty()) ownCopy_[0] = false;
}

std::shared_ptr<Material> Renderer::material(std::size_t index) {
    if (index >= materials_.size()) return nullptr;
    // The flags can be fewer than the materials; new slots start as shared.
    if (ownCopy_.size() < materials_.size()) ownCopy_.resize(materials_.size(), false);
    if (!ownCopy_[index] && materials_[index]) {
        materials_[index] = std::make_shared<Material>(*materials_[index]);
        ownCopy_[index] = true;
    }
    return materials_[index];
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    // Without a mesh the bounds shrink to a point at the object's position.
    if (!filter || !filter->sharedMesh()) return {transform()->position(), Vector3(0)};
    return filter->sharedMesh()->bounds().Transformed(transform()->localToWorldMatrix());
}

Mesh* MeshRenderer::meshToDraw() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh().get() : nullptr;
}

ENGINE_REGISTER_COMPONENT(MeshRenderer, Component) {
    type.Property("sortingOrder", &Renderer::sortingOrder, &Renderer::SetSortingOrder);
}

}  // namespace engine
