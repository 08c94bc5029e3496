// Renderer: a component that draws something with a list of materials; MeshRenderer
// draws its object's MeshFilter mesh, one material per sub-mesh.
//
// Materials are shared by pointer (sharedMaterials); material(i) gives this renderer its
// own copy on first use, as editing one object's look must not repaint every other.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;

class Renderer : public Component {
public:
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
        materials_ = std::move(materials);
    }
    std::shared_ptr<Material> sharedMaterial() const {
        return materials_.empty() ? nullptr : materials_[0];
    }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of material `index` (made on first call).
    std::shared_ptr<Material> material(std::size_t index = 0);

    // World-space bounds of what is drawn.
    virtual Bounds bounds() const = 0;

    // Draw order among renderers of the same pass (lower first).
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The mesh the forward renderer draws, one sub-mesh per material; null: nothing.
    virtual Mesh* meshToDraw() const { return nullptr; }
    // Every renderer alive (the renderer filters by scene, activity and layer).
    static const std::vector<Renderer*>& registered();

    ~Renderer() override;

protected:
    Renderer();
    Renderer(const Renderer& other);

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> ownCopy_;
    int sortingOrder_ = 0;
};

class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
    Mesh* meshToDraw() const override;
};

}  // namespace engine
