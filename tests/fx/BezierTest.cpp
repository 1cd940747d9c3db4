/*
 * Checks the Bezier helpers at three levels: the static sampling and weight functions, the
 * four-point curve component, and the demo that moves an object along that curve. The static cases
 * use controls whose curve can be worked out by hand. The component cases share a fixture that
 * builds one arch from child transforms, and the demo case then steps the Player and counts the
 * tweens left on the mover.
 */
#include "fx/BezierLineTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/loop/Player.h"
#include "engine/tween/Tweens.h"
#include "fx/BezierAnimation.h"

using namespace zef;
using namespace zef::engine;

namespace {

TEST(BezierLineToolTest, SamplesSectionPlusTwoPointsEndingOnTheLastControlTwice) {
    const BezierLineTool::Points controls{{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 1}};
    const auto points = BezierLineTool::GetDrawBezirPoints(controls, 10);
    ASSERT_TRUE(points);
    // 10 sections give 11 samples from t = 0 to t = 1, and the repeated last control makes 12.
    ASSERT_EQ(points->size(), 12u);
    EXPECT_EQ(points->front(), controls.front());
    EXPECT_EQ((*points)[10], controls.back());
    EXPECT_EQ((*points)[11], controls.back());
    // The cubic at t = 0.5: (P0 + 3 P1 + 3 P2 + P3) / 8.
    EXPECT_NEAR((*points)[5].x, (0 + 3 + 9 + 4) / 8.0f, 1e-6);
    EXPECT_NEAR((*points)[5].y, (0 + 6 + 6 + 0) / 8.0f, 1e-6);

    // A single control yields an empty result instead of a curve, so callers have to test it
    // before use. Two controls give a straight line, here x = 4 * j / 4 = j.
    EXPECT_FALSE(BezierLineTool::GetDrawBezirPoints({{1, 1, 1}}, 10));
    const auto line = *BezierLineTool::GetDrawBezirPoints({{0, 0, 0}, {4, 0, 0}}, 4);
    for (int j = 0; j <= 4; ++j) EXPECT_FLOAT_EQ(line[j].x, static_cast<float>(j));

    // A count beyond the limit is refused before any memory is taken.
    EXPECT_EQ(BezierLineTool::GetDrawBezirPoints(controls, BezierLineTool::kMaxSamples)->size(),
              BezierLineTool::kMaxSamples + 2u);
    for (const int section : {-1, BezierLineTool::kMaxSamples + 1, 2147483647}) {
        EXPECT_THROW(BezierLineTool::GetDrawBezirPoints(controls, section), std::invalid_argument) << section;
    }
}

TEST(BezierLineToolTest, FactorialsWrapBeyondThirteenPoints) {
    EXPECT_EQ(BezierLineTool::CalculateJ(0), 1);
    EXPECT_EQ(BezierLineTool::CalculateJ(-3), 1);
    // 12! is the largest factorial that fits a signed 32-bit word. 13! is 6227020800, and taking
    // off 2^32 = 4294967296 leaves the 1932053504 expected below.
    EXPECT_EQ(BezierLineTool::CalculateJ(12), 479001600);
    EXPECT_EQ(BezierLineTool::CalculateJ(13), 1932053504);  // 13! mod 2^32, as a signed word
    // With 13 points (degree 12) the weights are binomials and sum to 1 ...
    BezierLineTool::Points ones(13, Vector3{1, 0, 0});
    // With x = 1 in all the controls, the x of the result is simply the sum of the weights.
    EXPECT_NEAR(BezierLineTool::CalculateP(12, BezierLineTool::CalculateJ(12), 0.3f, ones).x, 1, 1e-5);
    // ... with 14 they no longer are.
    ones.push_back({1, 0, 0});
    const float sum = BezierLineTool::CalculateP(13, BezierLineTool::CalculateJ(13), 0.3f, ones).x;
    EXPECT_GT(std::fabs(sum - 1), 0.01f);
}

TEST(BezierLineToolTest, DistanceAndCrossControl) {
    // The distance is summed along the points, 5 for the 3-4-5 step plus 2 in z. One point has
    // length 0, while an empty list is an error.
    EXPECT_FLOAT_EQ(BezierLineTool::GetDistance({{0, 0, 0}, {3, 4, 0}, {3, 4, 2}}), 7);
    EXPECT_FLOAT_EQ(BezierLineTool::GetDistance({{5, 5, 5}}), 0);
    EXPECT_THROW(BezierLineTool::GetDistance({}), std::invalid_argument);

    // a-b of slope 1 and length 2√2: midpoint (1, 1) plus (-k·h·t, h·t) with h = √2.
    const Vector3 bow = BezierLineTool::GetCorssControl({0, 0, 0}, {2, 2, 0}, 0.5f);
    EXPECT_NEAR(bow.x, 1 - std::sqrt(2.0f) * 0.5f, 1e-6);
    EXPECT_NEAR(bow.y, 1 + std::sqrt(2.0f) * 0.5f, 1e-6);
    // Both points have x = 1, so the slope divides by zero and the result is not finite; callers
    // have to handle vertical pairs themselves.
    EXPECT_FALSE(std::isfinite(BezierLineTool::GetCorssControl({1, 0, 0}, {1, 2, 0}, 1).x));
}

class BezierAnimationTest : public ::testing::Test {
  protected:
    Transform* Point(Vector3 at) {
        // The points are children of the curve object, so switching that object off takes them
        // along. The returned pointer belongs to the created object, not to the caller.
        GameObject* object = player.world().CreateGameObject("p", curveObject);
        object->transform().SetPosition(at);
        return &object->transform();
    }
    void SetUp() override {
        curveObject = player.world().CreateGameObject("curve");
        curve = curveObject->AddComponent<BezierAnimation>();
        curve->beginPoint = Point({0, 0, 0});
        curve->beginControl = Point({0, 4, 0});
        curve->endControl = Point({4, 4, 0});
        curve->endPoint = Point({4, 0, 0});
    }

    Player player;
    GameObject* curveObject = nullptr;
    BezierAnimation* curve = nullptr;
};

TEST_F(BezierAnimationTest, DeCasteljauAndTheSampledList) {
    // At t = 0.5 the arch gives x = (0 + 0 + 12 + 4) / 8 = 2 and y = (0 + 12 + 12 + 0) / 8 = 3.
    EXPECT_EQ(curve->GetBezier(0.5f), (Vector3{2, 3, 0}));
    // The argument here is the number of points returned, unlike GetDrawBezirPoints, which takes
    // sections and adds two.
    const auto points = curve->GetBeziers(5);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[0], (Vector3{0, 0, 0}));
    EXPECT_EQ(points[1], curve->GetBezier(0.25f));  // (i - 1) / (count - 1) for i = 2
    EXPECT_EQ(points[2], curve->GetBezier(0.5f));
    EXPECT_EQ(points[4], (Vector3{4, 0, 0}));
    EXPECT_EQ(curve->GetBeziers(2).size(), 2u);
    // A count too small for both ends, such as -1, still returns two points.
    EXPECT_EQ(curve->GetBeziers(-1).size(), 2u);
    EXPECT_THROW(curve->GetBeziers(2147483647), std::invalid_argument);
}

TEST_F(BezierAnimationTest, TheDemoFollowsTheCurveAndStopsWhenSwitchedOff) {
    curve->Time = 1;
    GameObject* mover = player.world().CreateGameObject("mover");
    // The mover stays inactive until the curve and the loop flag are set, because the demo starts
    // on activation: the mover is expected on the start point before the first frame.
    mover->SetActive(false);
    auto* demo = mover->AddComponent<BezierAnimationDemo>();
    demo->bezierAnimation = curve;
    demo->IsLoop = false;
    mover->SetActive(true);
    EXPECT_EQ(mover->transform().position(), (Vector3{0, 0, 0}));
    // 30 frames are half of the one-second run. The curve's middle is at y = 3, so the bound of 1
    // only asks for clear progress and does not depend on exact easing.
    for (int frame = 0; frame < 30; ++frame) player.Step(1.0 / 60);
    EXPECT_GT(mover->transform().position().y, 1.0f);
    EXPECT_EQ(Tweens::CountOf(mover), 1);
    mover->SetActive(false);
    // Switching the mover off has to remove its tween, or the tween would go on moving an inactive
    // object.
    EXPECT_EQ(Tweens::CountOf(mover), 0);
    EXPECT_FALSE(curveObject->activeSelf());  // reference positions only, at run time
}

}  // namespace
