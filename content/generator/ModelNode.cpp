/*
 * Searches and extends the scene tree by name; where siblings share a name, the first one wins.
 */
#include "content/generator/ModelNode.h"

namespace content {

ModelNode& ModelNode::Child(std::string_view childName) {
    for (auto& c : children)
        if (c->name == childName) return *c;
    // Children are held by pointer, so references handed out earlier stay valid when the list
    // grows.
    children.push_back(std::make_unique<ModelNode>());
    children.back()->name = std::string(childName);
    return *children.back();
}

const ModelNode* ModelNode::FindChild(std::string_view childName) const {
    for (auto& c : children)
        if (c->name == childName) return c.get();
    return nullptr;
}

const ModelNode* ModelNode::Find(std::string_view path) const {
    const ModelNode* node = this;
    // Takes one name per round and stops at the first miss with null. An empty path returns this
    // node, and "A/" gives the same as "A".
    while (node && !path.empty()) {
        const std::size_t slash = path.find('/');
        node = node->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return node;
}

const NodeComponent* ModelNode::Component(std::string_view type) const {
    for (auto& c : components)
        if (c.type == type) return &c;
    return nullptr;
}

// Counts recursively; a mesh shared by two nodes counts twice.
long ModelNode::triangleCount() const {
    long n = mesh ? mesh->triangleCount() : 0;
    for (auto& c : children) n += c->triangleCount();
    return n;
}

}  // namespace content
