/*
 * Checks a vine that grows along a drooping Bezier curve, pauses and then fades out. Init samples
 * the whole curve but shows only its first two points; stepping the Player adds one point per
 * growth tick, and the fade then lowers the alpha of the drawn material. The timing case records
 * the state after each frame and compares it with a fixed schedule.
 */
#include "fx/TengManLogic.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/loop/Player.h"
#include "fx/BezierLineTool.h"

using namespace zef;
using namespace zef::engine;

namespace {

class TengManLogicTest : public ::testing::Test {
  protected:
    TengManLogic* MakeVine(Vector3 start, Vector3 end) {
        GameObject* a = player.world().CreateGameObject("a");
        GameObject* b = player.world().CreateGameObject("b");
        a->transform().SetPosition(start);
        b->transform().SetPosition(end);
        GameObject* owner = player.world().CreateGameObject("vine");
        owner->AddComponent<MeshFilter>();
        owner->AddComponent<MeshRenderer>();
        auto* vine = owner->AddComponent<TengManLogic>();
        vine->init(&a->transform(), &b->transform());
        return vine;
    }
    // The alpha is read through the renderer because the fade works on a material other than
    // newMat, whose colour would not show it.
    static float DrawnAlpha(TengManLogic& vine) { return vine.meshRender->sharedMaterial()->color().a; }

    Player player;
};

TEST_F(TengManLogicTest, InitPlacesTwoPointsOnTheDroopingCurve) {
    TengManLogic* vine = MakeVine({0, 0, 0}, {2, 1, 0});
    // The inner controls sit 0.5 below the two anchors, which makes the droop. 10 sections give
    // the 12 points expected next.
    const auto curve = *BezierLineTool::GetDrawBezirPoints({{0, 0, 0}, {0, -0.5f, 0}, {2, 0.5f, 0}, {2, 1, 0}}, 10);
    ASSERT_EQ(vine->bezierPoints.size(), 12u);
    EXPECT_EQ(vine->bezierPoints, curve);
    ASSERT_EQ(vine->ropeSegments.size(), 2u);
    // The end marker sits at the tip of the visible part, which is the second sample at first, not
    // on the far anchor.
    EXPECT_EQ(vine->endPoint->position(), curve[1]);
    EXPECT_EQ(vine->startPoint->gameObject().transform().parent(), &vine->transform());
    EXPECT_EQ(vine->initEndPos, (Vector3{2, 1, 0}));
}

TEST_F(TengManLogicTest, AtSixtyFramesASecondEveryKindOfTickFallsOnEverySecondFrame) {
    TengManLogic* vine = MakeVine({0, 0, 0}, {3, 0, 0});
    std::vector<std::size_t> points;
    std::vector<float> alphas;
    for (int frame = 1; frame <= 60; ++frame) {
        player.Step(1.0 / 60);
        // The lists start at 0 and the frames at 1, so index 19 below is frame 20.
        points.push_back(vine->ropeSegments.size());
        alphas.push_back(DrawnAlpha(*vine));
    }
    // Growth ticks on frames 2, 4 ... 20.
    EXPECT_EQ(points[0], 2u);
    EXPECT_EQ(points[1], 3u);
    EXPECT_EQ(points[2], 3u);
    // Two points at the start and ten ticks give all 12 samples. The curve repeats its last
    // control, which is why the final two points coincide.
    EXPECT_EQ(points[19], 12u);
    EXPECT_EQ(vine->ropeSegments[10].posNow, vine->ropeSegments[11].posNow);
    // The pause starts on frame 21, ticks on 22 ... 40; the fade starts on 41 and ticks on
    // 42 ... 52 through the renderer's own material.
    EXPECT_EQ(alphas[40], 1.0f);
    // The fade takes six ticks of 1/6. Each value holds for two frames, except the closing 0, of
    // which only frame 52 is listed.
    const float expected[] = {5.0f / 6, 5.0f / 6, 4.0f / 6, 4.0f / 6, 3.0f / 6, 3.0f / 6,
                              2.0f / 6, 2.0f / 6, 1.0f / 6, 1.0f / 6, 0};
    for (int i = 0; i < 11; ++i) EXPECT_NEAR(alphas[41 + i], expected[i], 1e-6) << "frame " << 42 + i;
    EXPECT_EQ(alphas[59], 0);
    EXPECT_EQ(vine->fadeTimes, 0);
    EXPECT_NE(vine->meshRender->sharedMaterial(), vine->newMat);
    // The last quad has no length: its two vertices coincide.
    const auto& vertices = vine->meshFilter->mesh().vertices();
    // 12 points with two vertices each make 24.
    ASSERT_EQ(vertices.size(), 24u);
    EXPECT_EQ(vertices[22], vertices[23]);
}

TEST_F(TengManLogicTest, AnchorsOnOneSpotShowWhileGrowingAndHideOnceBack) {
    TengManLogic* vine = MakeVine({1, 1, 0}, {1, 1, 0});
    player.Step(1.0 / 60);
    EXPECT_EQ(vine->newMat->color().a, 1.0f);  // the curve dips 0.5 below the spot
    for (int frame = 0; frame < 20; ++frame) player.Step(1.0 / 60);
    // After 21 frames the vine is fully grown and its tip lies on the last control, which here
    // equals the start. By the schedule above the fade first ticks on frame 42, so this zero comes
    // from hiding the vine and is found on newMat.
    EXPECT_EQ(vine->newMat->color().a, 0.0f);  // the end marker is back on the start
}

}  // namespace
