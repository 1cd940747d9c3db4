#pragma once
// Colliders: shapes on scene objects that rays can hit. A collider's shape is given in its
// object's local space and follows the object's transform (position, rotation and scale).
// Only ray casts are offered; there is no simulation. Main thread only.
#include "engine/object/Component.h"
#include "engine/object/Geometry.h"

namespace zef::engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // normalised by the constructor (zero stays zero)

    Ray() = default;
    Ray(Vector3 origin, Vector3 direction);
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Collider;

// Where a ray met a collider. `collider` is null when nothing was hit.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
};

class Collider : public Behaviour {
  public:
    // The first point along `ray` where it enters the shape, within `maxDistance` of the
    // origin; a ray starting inside the shape hits at its origin. False (and `hit` left
    // empty) for a miss, a disabled collider or one on an inactive object.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  protected:
    // The entering distance along a local-space ray (unit steps of the world ray), if any.
    virtual bool IntersectLocal(Vector3 origin, Vector3 direction, float& distance, Vector3& localNormal) const = 0;
};

// A box of `size` around `center`.
class BoxCollider : public Collider {
  public:
    Vector3 center;
    Vector3 size{1, 1, 1};

  protected:
    bool IntersectLocal(Vector3 origin, Vector3 direction, float& distance, Vector3& localNormal) const override;
};

// A sphere of `radius` around `center` (in local units; a non-uniform scale stretches it).
class SphereCollider : public Collider {
  public:
    Vector3 center;
    float radius = 0.5f;

  protected:
    bool IntersectLocal(Vector3 origin, Vector3 direction, float& distance, Vector3& localNormal) const override;
};

}  // namespace zef::engine
