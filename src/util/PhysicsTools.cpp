/*
 * Calls the collider's own Raycast on a default hit, so a null collider leaves that hit untouched.
 */
#include "util/PhysicsTools.h"

namespace zef {

engine::RaycastHit PhysicsTools::ColliderRay(const engine::Collider* collider, const engine::Ray& ray) {
    engine::RaycastHit hit;
    if (collider != nullptr) collider->Raycast(ray, hit, kRayLength);
    return hit;
}

}  // namespace zef
