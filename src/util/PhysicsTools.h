#pragma once
// A ray test against one collider alone, for the scripts.
#include "engine/physics/Collider.h"

namespace zef {

class PhysicsTools {
  public:
    static constexpr float kRayLength = 100;

    // Where `ray` meets `collider` within kRayLength units; an empty hit (no collider) when
    // it does not, or when there is no collider.
    static engine::RaycastHit ColliderRay(const engine::Collider* collider, const engine::Ray& ray);
};

}  // namespace zef
