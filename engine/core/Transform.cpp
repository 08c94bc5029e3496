/*
 * Keeps a tree of placements in which the local values are stored and the world matrix is derived
 * on demand. Local setters mark the subtree dirty; the next read of a world matrix recomputes it
 * through the dirty ancestors and caches it. World setters convert through the parent and then
 * call the local ones. A transform without a parent is listed in its scene's roots, so reparenting
 * and reordering edit either a parent's child list or that list.
 */
#include "engine/core/Transform.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

namespace engine {

Transform::Transform() = default;

// A copy carries the local placement only; the hierarchy is the copier's to rebuild.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() = default;

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Leaves the transform in neither list, with the world matrix not yet marked dirty; SetParent
// completes both steps.
void Transform::DetachFromParent() {
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    } else if (gameObject()) {
        gameObject()->scene()->RemoveRoot(this);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make the walks up the parents endless, so the move is refused before anything
    // changes.
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Log::Error("SetParent: '" + name() + "' cannot become a child of its own descendant");
        return;
    }
    // Read before detaching, since these values depend on the old parent. Reading the position
    // also refreshes the cached matrix, so the later MarkDirty does not stop early at this
    // transform.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    DetachFromParent();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    else gameObject()->scene()->AddRoot(this);

    if (worldPositionStays) {
        localPosition_ = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = parent ? glm::inverse(parent->rotation()) * worldRot : worldRot;
        // Scale is divided per axis: a world scale of 6 under a parent scale of 2 becomes 3
        // locally. An axis on which the parent's scale is 0 gets 0 instead of a division by zero.
        const Vector3 ps = parent ? parent->lossyScale() : Vector3(1);
        localScale_ =
            Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                    ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    MarkDirty();
    // The active state depends on the new parent, with a root counting as having an active one.
    // The hook comes last so that overrides see the finished move.
    gameObject()->RefreshActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy()
                                                  : true);
    OnParentChanged();
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>& list =
        parent_ ? parent_->children_ : gameObject()->scene()->roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        Scene* scene = gameObject()->scene();
        scene->RemoveRoot(this);
        scene->AddRoot(this, index);
        return;
    }
    auto& list = parent_->children_;
    std::erase(list, this);
    // Clamped after the removal, so the index counts the other siblings: with four children, index
    // 9 becomes 3, the end of the remaining list.
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, this);
}

// The huge index relies on the clamp in SetSiblingIndex for a child; for a root it is handed to
// the scene's AddRoot.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "A//B" and "/A/B" find the same object as "A/B", and an
        // empty path returns this transform.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : at->children_)
            if (child->gameObject()->name() == part) {
                // The first child with the name wins; if the rest of the path fails below it, a
                // later sibling of the same name is not tried.
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// The walk starts at the transform itself, so it counts as its own child; a null ancestor gives
// false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Repeated products drift away from unit length, so the rotation is normalized as it is
    // stored.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(EulerToQuaternion(degrees));
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left to solve for
    // local.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    // A plain per-axis product that leaves rotations between the levels out of account.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Matrix4 Transform::localMatrix() const {
    // Built as translate, rotate, scale, so a point is scaled first, then turned, then moved.
    Matrix4 m = glm::translate(Matrix4(1), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // The recursion cleans the ancestors on the way, so a clean transform has clean ancestors.
        // MarkDirty's early stop depends on this.
        localToWorld_ = parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
        dirty_ = false;
    }
    return localToWorld_;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::Rotate(const Vector3& degrees, bool relativeToWorld) {
    const Quaternion q = EulerToQuaternion(degrees);
    // Multiplying on the left turns about the world axes, on the right about the local ones.
    if (relativeToWorld) SetRotation(q * rotation());
    else SetLocalRotation(localRotation_ * q);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    if (glm::length(axis) < 1e-7f) return;
    const Quaternion q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Turns the offset from the point: around the origin, (1, 0, 0) turned 90 degrees about Y
    // lands on (0, 0, -1).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::Translate(const Vector3& delta, bool relativeToWorld) {
    SetPosition(position() + (relativeToWorld ? delta : rotation() * delta));
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 dir = target - position();
    // A target at the transform's own position gives no direction, so the rotation is kept.
    if (glm::length(dir) < 1e-7f) return;
    SetRotation(LookRotation(dir, worldUp));
}

// A dirty transform's whole subtree is dirty, so marking can stop at the first one
// already marked.
void Transform::MarkDirty() {
    if (dirty_) return;
    dirty_ = true;
    for (Transform* child : children_) child->MarkDirty();
}

ENGINE_REGISTER_COMPONENT(Transform, Component) {
    // Registered through the setters, so a value written by name also marks the subtree dirty.
    type.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
    type.Property("localEulerAngles", &Transform::localEulerAngles,
                  &Transform::SetLocalEulerAngles);
    type.Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
}

}  // namespace engine
