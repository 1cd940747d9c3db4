#pragma once
// Where a scene object sits: position, rotation and scale relative to its parent, and the
// world-space values derived from its ancestors. Owned by its scene object, which holds the
// hierarchy; `RectTransform` adds the layout rectangle of screen elements.
#include "engine/object/Geometry.h"

namespace zef::engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : mOwner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    virtual ~Transform() = default;

    GameObject& gameObject() const { return mOwner; }
    // The parent object's transform; null for a root object.
    Transform* parent() const;

    Vector3 localPosition() const { return mLocalPosition; }
    void SetLocalPosition(Vector3 position) { mLocalPosition = position; }
    Quaternion localRotation() const { return mLocalRotation; }
    void SetLocalRotation(Quaternion rotation) { mLocalRotation = rotation; }
    Vector3 localScale() const { return mLocalScale; }
    void SetLocalScale(Vector3 scale) { mLocalScale = scale; }

    Vector3 position() const { return TransformPoint({}); }
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    // Product of the scales up the hierarchy (exact without rotation between levels).
    Vector3 lossyScale() const;

    // From this transform's local space to world space, and back.
    Vector3 TransformPoint(Vector3 point) const;
    Vector3 InverseTransformPoint(Vector3 point) const;

  private:
    GameObject& mOwner;
    Vector3 mLocalPosition;
    Quaternion mLocalRotation;
    Vector3 mLocalScale{1, 1, 1};
};

// Layout rectangle of a screen element, anchored in its parent's rectangle.
class RectTransform : public Transform {
  public:
    using Transform::Transform;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // The rectangle in local space, around the pivot, for a parent of size `parentSize`.
    Rect rect(Vector2 parentSize) const;
};

}  // namespace zef::engine
