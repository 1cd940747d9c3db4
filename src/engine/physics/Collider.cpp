/*
 * Turns a world-space ray cast into a test against a shape in its object's local space. The ray's
 * constructor normalises the direction, Raycast carries the ray into local space, and
 * IntersectLocal of the box or sphere gives a distance and a local normal. Raycast then builds the
 * world hit from these, applying the distance limit after the shape test.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/object/GameObject.h"

namespace zef::engine {
namespace {

float Length(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Normalized(Vector3 v) {
    const float length = Length(v);
    // Too short a vector gives zero instead of a huge or infinite result; Raycast treats a zero
    // direction as a miss.
    return length > 1e-5f ? v * (1.0f / length) : Vector3{};
}

}  // namespace

Ray::Ray(Vector3 from, Vector3 towards) : origin(from), direction(Normalized(towards)) {}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    hit = {};
    if (!isActiveAndEnabled() || ray.direction == Vector3{}) return false;
    const Transform& placement = transform();
    // One unit along the local direction is one unit along the world ray, so distances agree.
    const Vector3 localOrigin = placement.InverseTransformPoint(ray.origin);
    // Must stay unnormalised: on an object scaled by 2 its length is 0.5, which keeps distances in
    // world units.
    const Vector3 localDirection = placement.InverseTransformPoint(ray.origin + ray.direction) - localOrigin;
    float distance = 0;
    Vector3 localNormal;
    if (!IntersectLocal(localOrigin, localDirection, distance, localNormal) || distance > maxDistance) return false;
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    hit.normal = Normalized(placement.rotation().Rotate(localNormal));
    hit.collider = const_cast<Collider*>(this);
    return true;
}

bool BoxCollider::IntersectLocal(Vector3 origin, Vector3 direction, float& distance, Vector3& localNormal) const {
    const Vector3 low = center - size * 0.5f, high = center + size * 0.5f;
    float enter = 0, leave = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {direction.x, direction.y, direction.z};
    const float lo[3] = {low.x, low.y, low.z}, hi[3] = {high.x, high.y, high.z};
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces would divide by zero, so it only has to start between
        // them.
        if (d[axis] == 0) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
            continue;
        }
        float near = (lo[axis] - o[axis]) / d[axis], far = (hi[axis] - o[axis]) / d[axis];
        if (near > far) std::swap(near, far);
        // For faces at -0.5 and 0.5, origin -2 and direction 1, near is 1.5 and far 2.5. A start
        // inside keeps enter at 0 and the normal zero.
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        leave = std::min(leave, far);
        // Also rejects a box behind the origin, whose leave is negative.
        if (enter > leave) return false;
    }
    distance = enter;
    localNormal = {};
    if (enterAxis >= 0) {
        float* n[3] = {&localNormal.x, &localNormal.y, &localNormal.z};
        *n[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
    }
    return true;
}

bool SphereCollider::IntersectLocal(Vector3 origin, Vector3 direction, float& distance, Vector3& localNormal) const {
    const Vector3 offset = origin - center;
    const float a = Dot(direction, direction);
    const float b = Dot(offset, direction);
    const float c = Dot(offset, offset) - radius * radius;
    if (c <= 0) {  // starts inside
        distance = 0;
        localNormal = Normalized(offset);
        return true;
    }
    // Roots of a*t*t + 2*b*t + c: radius 0.5 seen from 2 away gives a=1, b=-2, c=3.75, hence
    // distance 1.5.
    const float discriminant = b * b - a * c;
    // From outside, a positive b means the ray is moving away.
    if (b > 0 || discriminant < 0) return false;
    distance = (-b - std::sqrt(discriminant)) / a;
    localNormal = Normalized(offset + direction * distance);
    return true;
}

}  // namespace zef::engine
