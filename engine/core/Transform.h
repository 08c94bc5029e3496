// Transform: position, rotation and scale of a game object, and its place in the
// hierarchy (parent and ordered children).
//
// Local values are stored; world values are derived through the parents and cached
// until something above changes. Every game object has exactly one transform, the
// first of its components.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
public:
    Transform();
    Transform(const Transform& other);
    ~Transform() override;

    // --- hierarchy ----------------------------------------------------------------------
    Transform* parent() const { return parent_; }
    // Moves under `parent` (null: to the root), as its last child. With
    // worldPositionStays the world placement is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Descendant at a relative path of child names ("A/B/C"), inactive ones included.
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;

    // --- local placement ----------------------------------------------------------------
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return QuaternionToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);

    // --- world placement ----------------------------------------------------------------
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return QuaternionToEuler(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerToQuaternion(degrees)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Matrix4 localMatrix() const;

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;

    // Turns by Euler angles in degrees, about the local axes (self) or the world axes.
    void Rotate(const Vector3& degrees, bool relativeToWorld = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void Translate(const Vector3& delta, bool relativeToWorld = false);
    // Turns so that forward points at `target`.
    void LookAt(const Vector3& target, const Vector3& worldUp = {0, 1, 0});

    // A new object described in a scene file sits on its parent's origin; a transform
    // with its own notion of placement (a UI rectangle on its anchors) starts from that.
    virtual void PlaceAsNew() {}

protected:
    // Called after the parent changed.
    virtual void OnParentChanged() {}

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    void DetachFromParent();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1};
    mutable Matrix4 localToWorld_{1};
    mutable bool dirty_ = true;
};

}  // namespace engine
