/*
 * Describes rays, hits and colliders mostly through member pointers, using lambdas where the C++
 * signature does not suit a script. A script builds a Ray, passes it to a collider's Raycast and
 * reads the hit that comes back. The box and sphere classes get that method from Collider through
 * Base.
 */
#include "lua/exports/PhysicsExports.h"

#include <tuple>

#include "engine/physics/Collider.h"
#include "lua/exports/EngineExports.h"

namespace zef::lua {

using namespace zef::engine;

void RegisterPhysicsExports(BindingRegistry& registry) {
    registry.Class<Ray>("Engine", "Ray")
        .Static("New", [](Vector3 origin, Vector3 direction) { return Ray(origin, direction); })
        .Describe("", {"origin", "direction"})
        .Field("origin", &Ray::origin)
        .Field("direction", &Ray::direction)
        .Method("GetPoint", &Ray::GetPoint)
        .Describe("The point at that distance along the ray", {"distance"});
    registry.Class<RaycastHit>("Engine", "RaycastHit")
        .Field("point", &RaycastHit::point)
        .Field("normal", &RaycastHit::normal)
        .Field("distance", &RaycastHit::distance)
        .Property("collider", [](const RaycastHit& hit) { return hit.collider; });
    // Collider itself is not AddableByName, so scripts add the box or sphere class and use this
    // one for the shared Raycast.
    registry.Class<Collider>("Engine", "Collider")
        .Base<Behaviour>()
        .Method("Raycast",
                [](const Collider& collider, Ray ray, float maxDistance) {
                    // The C++ out-parameter becomes a second result. It is returned on a miss too,
                    // so a script must test the flag before using the hit.
                    RaycastHit hit;
                    const bool found = collider.Raycast(ray, hit, maxDistance);
                    return std::make_tuple(found, hit);
                })
        .Describe("Whether the ray hits within maxDistance, and the hit", {"ray", "maxDistance"});
    registry.Class<BoxCollider>("Engine", "BoxCollider")
        .AddableByName()
        .Base<Collider>()
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    registry.Class<SphereCollider>("Engine", "SphereCollider")
        .AddableByName()
        .Base<Collider>()
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
}

}  // namespace zef::lua
