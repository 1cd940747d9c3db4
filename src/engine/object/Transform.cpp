/*
 * Derives world-space values by recursing through the parents on every call, with nothing cached,
 * so a moved ancestor shows at once. The world setters convert their argument into the parent's
 * space and store only local values.
 */
#include "engine/object/Transform.h"

#include "engine/object/GameObject.h"

namespace zef::engine {

Transform* Transform::parent() const {
    GameObject* parentObject = mOwner.parent();
    return parentObject ? &parentObject->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 point) const {
    // Scale, then rotate, then translate; InverseTransformPoint must mirror this order.
    const Vector3 inParent = mLocalPosition + mLocalRotation.Rotate(Vector3::Scale(mLocalScale, point));
    const Transform* up = parent();
    return up ? up->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    const Transform* up = parent();
    const Vector3 inParent = up ? up->InverseTransformPoint(point) : point;
    // Undoes the steps backwards, after the ancestors' own; a zero scale component divides by
    // zero.
    return Vector3::Divide(mLocalRotation.Inverse().Rotate(inParent - mLocalPosition), mLocalScale);
}

void Transform::SetPosition(Vector3 position) {
    const Transform* up = parent();
    mLocalPosition = up ? up->InverseTransformPoint(position) : position;
}

Quaternion Transform::rotation() const {
    const Transform* up = parent();
    return up ? up->rotation() * mLocalRotation : mLocalRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    const Transform* up = parent();
    mLocalRotation = up ? up->rotation().Inverse() * rotation : rotation;
}

Vector3 Transform::lossyScale() const {
    const Transform* up = parent();
    return up ? Vector3::Scale(up->lossyScale(), mLocalScale) : mLocalScale;
}

Rect RectTransform::rect(Vector2 parentSize) const {
    // Anchors 0 to 1 in a parent 800 wide with sizeDelta -20 give 780; a pivot of 0.5 then puts x
    // at -390.
    const float width = (anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x;
    const float height = (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y;
    return {-pivot.x * width, -pivot.y * height, width, height};
}

}  // namespace zef::engine
