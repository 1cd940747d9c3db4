#include "util/PhysicsTools.h"

#include <gtest/gtest.h>

#include "engine/loop/Player.h"

namespace zef {
namespace {

using namespace zef::engine;

TEST(PhysicsToolsTest, TheRayReachesAHundredUnits) {
    Player player;
    auto* nearBox = player.world().CreateGameObject("near")->AddComponent<BoxCollider>();
    nearBox->transform().SetPosition({0, 0, 50});
    auto* farBox = player.world().CreateGameObject("far")->AddComponent<BoxCollider>();
    farBox->transform().SetPosition({0, 0, 150});
    const Ray ray({0, 0, 0}, {0, 0, 2});

    const RaycastHit hit = PhysicsTools::ColliderRay(nearBox, ray);
    EXPECT_EQ(hit.collider, nearBox);
    EXPECT_FLOAT_EQ(hit.distance, 49.5f);
    EXPECT_EQ(hit.normal, (Vector3{0, 0, -1}));
    // Only the given collider counts: the near box does not hide the far one, which is too far.
    EXPECT_EQ(PhysicsTools::ColliderRay(farBox, ray).collider, nullptr);
    EXPECT_EQ(PhysicsTools::ColliderRay(nullptr, ray).collider, nullptr);
}

}  // namespace
}  // namespace zef
