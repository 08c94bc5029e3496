// ModelNode: the generated scene tree before it is written to a model file.
//
// Plain data (names, placement, layer, mesh with its material names, component
// entries), so the generator and its tests need no running scene.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace content {

struct NodeComponent {
    std::string type;                           // registered type name
    std::map<std::string, std::string> fields;  // field -> value text
};

struct ModelNode {
    std::string name;
    engine::Vector3 position{0};
    engine::Quaternion rotation{1, 0, 0, 0};
    engine::Vector3 scale{1};
    int layer = 0;
    bool active = true;
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<std::string> materials;  // one per sub-mesh
    std::vector<NodeComponent> components;
    std::vector<std::unique_ptr<ModelNode>> children;

    // The child of that name, created at the end when missing.
    ModelNode& Child(std::string_view childName);
    const ModelNode* FindChild(std::string_view childName) const;
    // "A/B/C" below this node.
    const ModelNode* Find(std::string_view path) const;
    const NodeComponent* Component(std::string_view type) const;
    // Triangles in this node and below.
    long triangleCount() const;
};

}  // namespace content
