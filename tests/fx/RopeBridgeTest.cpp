/*
 * Checks the rope simulation against an independent plain copy of its formulas, and against small
 * cases worked out by hand. Init lays the points out, Simulate runs one physics step on its own,
 * and a full Player step also measures the anchors, moves the caps and draws. Cases that need a
 * fixed rest length therefore call Simulate directly. The last case feeds points straight to the
 * ribbon builder and checks the mesh without any rope component.
 */
#include "fx/RopeBridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/loop/Player.h"
#include "engine/render/SortingLayer.h"

using namespace zef;
using namespace zef::engine;

namespace {

// The rope's formulas written out plainly, to check the component against.
struct PlainRope {
    // No speed is stored: it is the difference between the current and the previous position, so
    // changing one without the other changes the motion.
    struct Point {
        float nowX, nowY, oldX, oldY;
    };
    std::vector<Point> points;
    float segLen;
    int passes;
    float startX, startY, endX, endY;

    // The count must be at least 2, since t divides by count - 1.
    PlainRope(Vector3 s, Vector3 e, int count, float length, int damping)
        : segLen(length / static_cast<float>(count)), passes(damping), startX(s.x), startY(s.y), endX(e.x), endY(e.y) {
        float y = s.y;
        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(count - 1);
            const float px = s.x + (e.x - s.x) * t;
            // The height sinks by one segment length per point but is blended toward the end's y,
            // so the rope sags and still lands on the end at t = 1. From y = 2 to y = 1 with 4
            // points of 0.75 the heights are 2, 1.1667, 0.8333 and 1.
            const float py = y + (e.y - y) * t;
            points.push_back({px, py, px, py});
            y -= segLen;
        }
    }

    void Step(float dt) {
        // Point 0 is left out because it hangs on the start anchor. The last point does fall here
        // and is put back by the pins in Constrain.
        for (std::size_t i = 1; i < points.size(); ++i) {
            Point& p = points[i];
            const float vx = p.nowX - p.oldX, vy = p.nowY - p.oldY;
            // The old position has to be overwritten after the speed is taken and before the point
            // moves, or the speed would be lost.
            p.oldX = p.nowX;
            p.oldY = p.nowY;
            p.nowX += vx;
            // The pull changes the speed by dt itself, not by dt squared, so a step of 0.02 adds
            // 0.02 to the fall per step.
            p.nowY += vy - dt;
        }
        // Correcting one pair disturbs its neighbour, so the passes are repeated; more of them
        // make a stiffer rope.
        for (int pass = 0; pass < passes; ++pass) Constrain();
    }

    void Constrain() {
        const int n = static_cast<int>(points.size());
        points[0].nowX = startX;
        points[0].nowY = startY;
        points[n - 1].nowX = endX;
        points[n - 1].nowY = endY;
        // The pairs are corrected in order and each sees the positions its predecessor has just
        // moved. Another order would give different numbers and no longer match the component.
        for (int i = 0; i + 1 < n; ++i) {
            Point& a = points[i];
            Point& b = points[i + 1];
            const float dx = a.nowX - b.nowX, dy = a.nowY - b.nowY;
            const float d = std::sqrt(dx * dx + dy * dy);
            float dirX = 0, dirY = 0;
            // Points that nearly coincide have no usable direction, and skipping them avoids a
            // division by zero; the zero direction then cancels whatever error remains.
            if (d > 1e-5f && d != segLen) {
                // The direction points from b to a when the pair is stretched, pulling the two
                // together, and is reversed when it is too short.
                const float sign = d > segLen ? 1.0f : -1.0f;
                dirX = sign * dx / d;
                dirY = sign * dy / d;
            }
            const float error = std::fabs(d - segLen);
            const float cx = dirX * error, cy = dirY * error;
            // This test must come before the one for the last pair. With two points the only pair
            // is both first and last, and it is the second point that has to move, even though it
            // was just pinned.
            if (i == 0) {
                b.nowX += cx;
                b.nowY += cy;
            } else if (i == n - 2) {
                // The end stays pinned, so its neighbour takes the whole correction; inner pairs
                // share it in halves.
                a.nowX -= cx;
                a.nowY -= cy;
            } else {
                a.nowX -= cx / 2;
                a.nowY -= cy / 2;
                b.nowX += cx / 2;
                b.nowY += cy / 2;
            }
        }
    }
};

class RopeBridgeTest : public ::testing::Test {
  protected:
    // The sorting layers are static state that does not end with the fixture's player, so they are
    // reset between cases.
    void TearDown() override { SortingLayer::Reset(); }

    RopeBridge* MakeRope(Vector3 start, Vector3 end, int segments = 35, int damping = 50) {
        startAnchor = player.world().CreateGameObject("start");
        endAnchor = player.world().CreateGameObject("end");
        startAnchor->transform().SetPosition(start);
        endAnchor->transform().SetPosition(end);
        GameObject* owner = player.world().CreateGameObject("rope");
        owner->AddComponent<MeshFilter>();
        owner->AddComponent<MeshRenderer>();
        auto* rope = owner->AddComponent<RopeBridge>();
        // Despite its name this is the number of points. It has to be set before init, which lays
        // out that many.
        rope->segmentLength = segments;
        rope->damping = damping;
        rope->init(&startAnchor->transform(), &endAnchor->transform());
        return rope;
    }

    static void ExpectSame(const RopeBridge& rope, const PlainRope& plain) {
        // A size mismatch leaves the helper here, before the loop can index past the shorter list.
        ASSERT_EQ(rope.ropeSegments.size(), plain.points.size());
        for (std::size_t i = 0; i < plain.points.size(); ++i) {
            EXPECT_NEAR(rope.ropeSegments[i].posNow.x, plain.points[i].nowX, 1e-5) << "point " << i;
            EXPECT_NEAR(rope.ropeSegments[i].posNow.y, plain.points[i].nowY, 1e-5) << "point " << i;
            EXPECT_NEAR(rope.ropeSegments[i].posOld.y, plain.points[i].oldY, 1e-5) << "point " << i;
        }
    }

    Player player;
    GameObject* startAnchor = nullptr;
    GameObject* endAnchor = nullptr;
};

TEST_F(RopeBridgeTest, InitLaysThePointsAtRestSaggingBetweenTheAnchors) {
    RopeBridge* rope = MakeRope({-1, 2, 0}, {2, 1, 0}, 4);
    ASSERT_EQ(rope->ropeSegments.size(), 4u);
    // The anchors are about 3.16 apart, yet the rest length is 3 / 4: init works from a starting
    // length of 3, and the real distance counts only once a frame has run.
    EXPECT_FLOAT_EQ(rope->ropeSegLen, 0.75f);
    EXPECT_EQ(rope->ropeSegments.front().posNow, (Vector2{-1, 2}));
    EXPECT_EQ(rope->ropeSegments.back().posNow, (Vector2{2, 1}));
    // Point 1: t = 1/3 from y = 2 - 0.75 toward the end's y.
    EXPECT_FLOAT_EQ(rope->ropeSegments[1].posNow.y, 1.25f + (1 - 1.25f) / 3);
    for (const RopeSegment& point : rope->ropeSegments) EXPECT_EQ(point.posNow, point.posOld);
    EXPECT_TRUE(rope->isInit);
    EXPECT_NE(rope->newMat, nullptr);
    EXPECT_EQ(rope->meshRender->sharedMaterial(), rope->newMat);
}

TEST_F(RopeBridgeTest, StepsMatchThePlainFormulas) {
    struct Case {
        int segments;
        int damping;
        Vector3 end;
    };
    for (const Case& c : {Case{35, 50, {3, 0.5f, 0}}, Case{8, 3, {1, -1, 0}}, Case{2, 1, {2, 0, 0}}}) {
        SCOPED_TRACE(c.segments);
        RopeBridge* rope = MakeRope({0, 0, 0}, c.end, c.segments, c.damping);
        // The 3 is that starting length. It holds for all three cases, whatever the anchors'
        // distance, because Simulate does not measure them again.
        PlainRope plain({0, 0, 0}, c.end, c.segments, 3, c.damping);
        for (int step = 0; step < 25; ++step) {
            rope->Simulate(0.02f);
            plain.Step(0.02f);
        }
        ExpectSame(*rope, plain);
    }
}

TEST_F(RopeBridgeTest, WithoutConstraintPassesEverythingButTheFirstPointFalls) {
    // With no passes the pins are not applied either, so even the last point drops away from its
    // anchor.
    RopeBridge* rope = MakeRope({0, 0, 0}, {3, 0, 0}, 5, 0);
    const auto before = rope->ropeSegments;
    for (int step = 0; step < 3; ++step) rope->Simulate(0.02f);
    EXPECT_EQ(rope->ropeSegments[0].posNow, before[0].posNow);
    // The pull adds 0.02 to the fall speed per step: 0.02 + 0.04 + 0.06 in three steps.
    for (std::size_t i = 1; i < before.size(); ++i) {
        EXPECT_FLOAT_EQ(rope->ropeSegments[i].posNow.x, before[i].posNow.x);
        EXPECT_NEAR(rope->ropeSegments[i].posNow.y, before[i].posNow.y - 0.12f, 1e-6);
    }
}

TEST_F(RopeBridgeTest, TwoPointsMoveTheSecondByTheFullChange) {
    RopeBridge* rope = MakeRope({0, 0, 0}, {2, 0, 0}, 2, 1);
    rope->Simulate(0.02f);
    // After the pins the pair is 2 apart, rest 1.5: the second point moves 0.5 toward the first.
    EXPECT_EQ(rope->ropeSegments[0].posNow, (Vector2{0, 0}));
    EXPECT_NEAR(rope->ropeSegments[1].posNow.x, 1.5f, 1e-6);
    EXPECT_NEAR(rope->ropeSegments[1].posNow.y, 0, 1e-6);
}

TEST_F(RopeBridgeTest, AnchorsOnOneSpotDrawEveryPointOntoIt) {
    RopeBridge* rope = MakeRope({1, 1, 0}, {1, 1, 0}, 6, 50);
    for (int frame = 0; frame < 30; ++frame) player.Step(0.02);
    // The measured distance of 0 makes the rest length 0 as well, so the passes pull the initial
    // sag together onto the anchors.
    EXPECT_FLOAT_EQ(rope->ropeLen, 0);
    for (const RopeSegment& point : rope->ropeSegments) {
        EXPECT_NEAR(point.posNow.x, 1, 1e-3);
        EXPECT_NEAR(point.posNow.y, 1, 1e-3);
    }
}

TEST_F(RopeBridgeTest, RestLengthFollowsTheAnchorsAndCapsFollowThem) {
    RopeBridge* rope = MakeRope({0, 0, 0}, {3, 4, 0}, 10);
    GameObject* left = player.world().CreateGameObject("left");
    rope->leftSprite = left->AddComponent<SpriteRenderer>();
    player.Step(0.02);
    // The anchors are 3 and 4 apart on the two axes, so the length is 5, and 10 points give 0.5
    // each.
    EXPECT_FLOAT_EQ(rope->ropeLen, 5);
    EXPECT_FLOAT_EQ(rope->ropeSegLen, 0.5f);
    // While the end anchor moves from frame to frame the length is expected to be 0, not the new
    // distance, which would be about 5.83 in the first pass.
    for (int frame = 0; frame < 3; ++frame) {
        endAnchor->transform().SetPosition({3, 4 + static_cast<float>(frame + 1), 0});
        player.Step(0.02);
        EXPECT_FLOAT_EQ(rope->ropeLen, 0);
    }
    startAnchor->transform().SetPosition({1, 0, 0});
    player.Step(0.02);
    EXPECT_EQ(left->transform().position(), (Vector3{1, 0, 0}));
}

TEST_F(RopeBridgeTest, DrawingSetsThePlayCardGroupFromTheAnchorsOrders) {
    RopeBridge* rope = MakeRope({0, 0, 0}, {1, 0, 0}, 3);
    startAnchor->AddComponent<SpriteRenderer>()->SetSortingOrder(4);
    endAnchor->AddComponent<SpriteRenderer>()->SetSortingOrder(9);
    rope->ropeSegments.clear();  // no points: still sets the group, draws nothing
    player.Step(0.02);
    const auto* group = rope->gameObject()->GetComponent<SortingGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->sortingLayerName(), "PlayCard");
    // The group takes the higher of the two anchors' orders, 4 and 9.
    EXPECT_EQ(group->sortingOrder(), 9);
    EXPECT_TRUE(rope->meshFilter->mesh().vertices().empty());
    EXPECT_EQ(RopeBridge::AddSortingGroup(nullptr, "PlayCard", 1), nullptr);
}

TEST(RopeRibbonTest, TwoVerticesPerPointAndTwoTrianglesPerStep) {
    const std::vector<RopeSegment> points{RopeSegment({0, 0}), RopeSegment({1, 0}), RopeSegment({1, 2})};
    Mesh mesh;
    RopeRibbon ribbon;
    ribbon.Build(points, 0.2f, mesh);
    // The vertices lie half the width, 0.1, to either side of the point, the right-hand one first
    // as seen along the rope. The first point uses the step that leaves it and later points the
    // step that reaches them, so the corner at (1, 0) is still offset in y and only the last point
    // in x.
    const std::vector<Vector3> vertices{{0, -0.1f, 0}, {0, 0.1f, 0}, {1, -0.1f, 0},
                                        {1, 0.1f, 0},  {1.1f, 2, 0}, {0.9f, 2, 0}};
    ASSERT_EQ(mesh.vertices().size(), vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_NEAR(mesh.vertices()[i].x, vertices[i].x, 1e-6) << i;
        EXPECT_NEAR(mesh.vertices()[i].y, vertices[i].y, 1e-6) << i;
    }
    // The first coordinate is the distance covered so far, 0, 1 and 1 + 2 = 3, not a share of the
    // whole, so the texture repeats by length.
    const std::vector<Vector2> uv{{0, 1}, {0, 0}, {1, 1}, {1, 0}, {3, 1}, {3, 0}};
    EXPECT_EQ(mesh.uv(), uv);
    // Each step adds six indices, shifted by two from the step before. Both triangles of a step
    // wind the same way, so they face the same side.
    const std::vector<std::int32_t> triangles{0, 1, 2, 3, 2, 1, 2, 3, 4, 5, 4, 3};
    EXPECT_EQ(mesh.triangles(), triangles);
    EXPECT_EQ(mesh.normals().size(), vertices.size());

    // A step of no length has no direction: both its vertices sit on the point.
    ribbon.Build({RopeSegment({1, 1}), RopeSegment({1, 1})}, 0.2f, mesh);
    // The mesh is reused, so this also shows that Build replaces the earlier vertices: one left
    // over from the first ribbon would not equal (1, 1, 0).
    for (const Vector3& vertex : mesh.vertices()) EXPECT_EQ(vertex, (Vector3{1, 1, 0}));
}

}  // namespace
