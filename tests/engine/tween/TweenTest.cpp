/*
 * Checks tweens by stepping a player in fixed frames and reading the positions, values and
 * callbacks they drive. Play hands a tween to a runner that advances with the player's frames, so
 * a number of frames stands for a time: at the default step, 50 frames make one second. Count
 * gives the tweens still held, which shows that finished, killed, failed and orphaned ones are let
 * go.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenLog.h"
#include "engine/tween/ValueTween.h"

using namespace zef::engine;

namespace {

// A tween whose work throws once it runs.
class FailingTween : public Tween {
  public:
    FailingTween() : Tween(nullptr, 1) {}

  protected:
    void Apply(float) override { throw std::runtime_error("boom"); }
};

class TweenTest : public ::testing::Test {
  protected:
    void Frames(int count, double dt = 0.02) {
        for (int i = 0; i < count; ++i) player.Step(dt);
    }
    GameObject* Make(const char* name) { return player.world().CreateGameObject(name); }

    Player player;
};

TEST_F(TweenTest, PathTweensMoveAtConstantSpeedThroughStraightSegments) {
    GameObject* mover = Make("mover");
    // The path runs 1 unit along x and then 3 along y, so 4 units in one second. Constant speed
    // spreads the time by length and not evenly over the segments.
    auto tween = Tweens::Play(std::make_shared<PathTween>(*mover, std::vector<Vector3>{{1, 0, 0}, {1, 3, 0}}, 1.0f));
    Frames(25);  // the path starts where the object stood at the first step
    const Vector3 half = mover->transform().position();  // 2 of 4 units: on the second segment
    EXPECT_NEAR(half.x, 1, 1e-5);
    EXPECT_NEAR(half.y, 1, 1e-3);
    // PointAt takes a fraction of the length: 0.25 of 4 units is the corner after the first.
    EXPECT_EQ(tween->PointAt(0.25f), (Vector3{1, 0, 0}));
    Frames(30);
    // 55 frames are 1.1 s, past the end. The last point must be hit exactly, with no overshoot or
    // rounding left, hence EXPECT_EQ.
    EXPECT_EQ(mover->transform().position(), (Vector3{1, 3, 0}));
    EXPECT_TRUE(tween->isComplete());
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, CurvesEaseAndInfiniteLoopsStartOver) {
    GameObject* mover = Make("mover");
    auto tween = std::make_shared<PathTween>(*mover, std::vector<Vector3>{{10, 0, 0}}, 1.0f);
    // A loop count of -1 repeats without end.
    tween->SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1)).SetLoops(-1);
    Tweens::Play(tween);
    Frames(10);  // 0.2 s: an ease-in-out is slower than linear at the start
    // Linear motion would have reached 0.2 * 10 = 2 by now. The same limit below shows the second
    // loop at 0.2 s again.
    EXPECT_LT(mover->transform().position().x, 2.0f);
    Frames(50);  // 1.2 s in: the second loop, from the start again
    EXPECT_GE(tween->completedLoops(), 1);
    EXPECT_LT(mover->transform().position().x, 2.0f);
    EXPECT_TRUE(tween->isActive());
}

TEST_F(TweenTest, LocalRotationsTurnPastAFullTurn) {
    GameObject* wheel = Make("wheel");
    // As a rotation, -360 degrees equals the start, so interpolating between the two orientations
    // would not move the wheel. The angle itself has to be interpolated.
    Tweens::Play(std::make_shared<LocalRotateTween>(*wheel, Vector3{0, 0, -360}, 1.0f));
    Frames(25);
    // Half way is -180 degrees, read back as 180; likewise the later -266.4 reads as -266.4 + 360
    // = 93.6.
    EXPECT_NEAR(EulerAnglesOf(wheel->transform().localRotation()).z, 180, 0.1f);
    Frames(12);  // 0.74 s: on past half a turn in the same sense, at -266.4 degrees
    EXPECT_NEAR(EulerAnglesOf(wheel->transform().localRotation()).z, 93.6f, 0.1f);
}

TEST_F(TweenTest, ValueTweensHandEachEasedValueToTheirSetterAndEndOnTheTarget) {
    GameObject* owner = Make("owner");
    std::vector<float> seen;
    auto tween = std::make_shared<ValueTween>(owner, 1.0f, 0.0f, 0.1f, [&seen](float value) { seen.push_back(value); });
    tween->SetEase(Ease::InQuad);
    Tweens::Play(tween);
    // The ease squares the time fraction: 0.4 becomes 0.16, and going from 1 to 0 that leaves
    // 0.84.
    Frames(2);  // 0.04 s of 0.1: 1 - 0.4 * 0.4
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back(), 0.84f, 1e-4);
    Frames(10);
    EXPECT_EQ(seen.back(), 0.0f);
    EXPECT_TRUE(tween->isComplete());
    // Going up, it belongs to its target: destroying that ends it where it stood.
    seen.clear();
    Tweens::Play(std::make_shared<ValueTween>(owner, 0.0f, 1.0f, 1.0f, [&seen](float value) { seen.push_back(value); }));
    Frames(1);
    player.world().Destroy(owner);
    Frames(3);
    // One value from the single frame before the destruction: the tween neither goes on nor jumps
    // to its target.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, SequencesWaitTheirIntervalsAndRunTheirParts) {
    GameObject* mover = Make("mover");
    int calls = 0;
    auto sequence = std::make_shared<Sequence>(mover);
    // The parts run one after the other: 0.5 s of waiting, the callback, then 0.5 s of movement.
    sequence->AppendInterval(0.5f)
        .AppendCallback([&calls] { ++calls; })
        .Append(std::make_shared<PathTween>(*mover, std::vector<Vector3>{{2, 0, 0}}, 0.5f));
    Tweens::Play(sequence);
    // 0.4 s in, the interval is not over, so neither the callback nor the movement has begun. Ten
    // more frames reach 0.6 s, and the last thirty pass the end at 1 s.
    Frames(20);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(mover->transform().position(), (Vector3{}));
    Frames(10);
    EXPECT_EQ(calls, 1);
    Frames(30);
    EXPECT_EQ(mover->transform().position(), (Vector3{2, 0, 0}));
    EXPECT_TRUE(sequence->isComplete());
    auto endless = std::make_shared<PathTween>(*mover, std::vector<Vector3>{{1, 0, 0}}, 1.0f);
    endless->SetLoops(-1);
    // A part that never ends would keep the sequence from ever finishing, so Append refuses it.
    EXPECT_THROW(sequence->Append(endless), std::invalid_argument);
}

TEST_F(TweenTest, KillsStopWithoutCompletingUnlessAsked) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    bool completed = false;
    auto ofA = std::make_shared<PathTween>(*a, std::vector<Vector3>{{1, 0, 0}}, 1.0f);
    ofA->OnComplete([&completed] { completed = true; });
    Tweens::Play(ofA);
    Tweens::Play(std::make_shared<PathTween>(*b, std::vector<Vector3>{{1, 0, 0}}, 1.0f));
    Frames(10);
    const Vector3 stopped = a->transform().position();
    // Kill gives the number of tweens it ended and touches only those of the object passed in.
    EXPECT_EQ(Tweens::Kill(a), 1);
    Frames(10);
    EXPECT_EQ(a->transform().position(), stopped);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::CountOf(b), 1);
    // With true the tween is completed on the way out, which puts b on its end point although only
    // 0.4 s have run.
    EXPECT_EQ(Tweens::KillAll(true), 1);
    EXPECT_EQ(b->transform().position(), (Vector3{1, 0, 0}));
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, AnErrorInsideATweenIsAWarningWithTheFixedPrefix) {
    GameObject* mover = Make("mover");
    Tweens::Play(std::make_shared<PathTween>(*mover, std::vector<Vector3>{{1, 0, 0}}, 1.0f));
    CaptureSink log;
    Tweens::Play(std::make_shared<FailingTween>());
    Frames(2);
    // Two frames but one warning: the failing tween is dropped at its first error and does not run
    // again.
    ASSERT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_EQ(log.messages().front().message, std::string(kTweenCaughtErrorPrefix) + "boom");
    EXPECT_EQ(Tweens::Count(), 1);  // the others go on
    EXPECT_GT(mover->transform().position().x, 0);
}

TEST_F(TweenTest, TweensOfADestroyedTargetEndQuietly) {
    GameObject* mover = Make("mover");
    Tweens::Play(std::make_shared<PathTween>(*mover, std::vector<Vector3>{{1, 0, 0}}, 1.0f));
    // Destroyed before the tween has had a frame, so the steps below must drop it without using an
    // object that is gone.
    player.world().Destroy(mover);
    Frames(2);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, ACallbackMayDestroyTheRunnerWhileItSteps) {
    auto sequence = std::make_shared<Sequence>();
    // The runner is itself an object in the world, found under this path. The callback destroys it
    // from inside its own step, so that step must not go on using what was destroyed.
    sequence->AppendCallback([this] { player.world().DestroyImmediate(player.world().FindByPath("[Tweens]")); });
    Tweens::Play(sequence);
    Tweens::Play(std::make_shared<PathTween>(*Make("mover"), std::vector<Vector3>{{1, 0, 0}}, 1.0f));
    Frames(2);
    // The second tween belongs to a living object, yet it goes too, because the runner that held
    // it is gone.
    EXPECT_EQ(Tweens::Count(), 0);
}

}  // namespace
