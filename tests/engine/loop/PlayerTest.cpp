/*
 * Drives a Player frame by frame with chosen time steps and checks what a frame does to
 * components, hooks, keys, time and screen values. Step runs one frame of the given length, while
 * Run repeats frames until a quit or the frame limit. Time, Input and Screen are read through
 * static calls, so their values are checked inside a hook or right after the player has been
 * driven. Exceptions thrown by components and hooks are expected in the log, not out of Step.
 */
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "engine/app/Input.h"
#include "engine/app/Screen.h"
#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "engine/object/RecordingComponent.h"

namespace zef::engine {
namespace {

using test::Journal;
using test::Recorder;
using ::testing::ElementsAre;

class PlayerTest : public ::testing::Test {
  protected:
    Journal journal;  // outlives the player, whose teardown still writes to it
    Player player;
    // Bound to the player's own world, so it has to be declared after player.
    World& world = player.world();
};

TEST_F(PlayerTest, ExceptionInOneUpdateIsLoggedAndTheOthersStillRun) {
    CaptureSink log;
    world.CreateGameObject("a")->AddComponent<Recorder>(journal, "a");
    world.CreateGameObject("bad")->AddComponent<test::ThrowingUpdate>();
    world.CreateGameObject("b")->AddComponent<Recorder>(journal, "b");
    // Drops the Awake and OnEnable entries written while the components were added.
    journal.clear();
    player.Step(0.01);
    player.Step(0.01);
    // b was added after the throwing component and LateUpdate belongs to a later phase, so both
    // counts would fall short if one exception ended the frame.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.Update"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.LateUpdate"), 2);
    EXPECT_EQ(log.Count(LogType::Exception), 2u);
    EXPECT_TRUE(log.Contains("update failed"));
}

TEST_F(PlayerTest, FixedStepsFollowAccumulatedScaledTime) {
    struct Case {
        std::vector<double> frames;
        std::vector<int> stepsPerFrame;
        double timeScale;
    };
    // Time left over from a frame counts towards the next one. With steps of 0.02, the third case
    // runs 2 steps in its first 0.05 and keeps 0.01, so the second frame has 0.06 and runs 3. In
    // the last case 1/3 s holds 16 whole steps.
    const Case cases[] = {
        {{0.02, 0.02, 0.02}, {1, 1, 1}, 1},
        {{0.01, 0.01, 0.01, 0.01}, {0, 1, 0, 1}, 1},
        {{0.05, 0.05}, {2, 3}, 1},
        {{0.02, 0.02}, {0, 1}, 0.5},
        {{0.02}, {0}, 0},
        {{5.0}, {16}, 1},  // a long frame counts as maximumDeltaTime (1/3 s)
    };
    for (const Case& c : cases) {
        // A new player for each case starts with no leftover time, which would otherwise shift the
        // step counts.
        Player fresh;
        fresh.time().timeScale = c.timeScale;
        int steps = 0;
        // A local struct cannot use the function's locals, so it gets a pointer to the counter.
        // The pointer must be set before the first Step, because FixedUpdate writes through it.
        struct Counter : Component {
            int* steps;
            float seenDelta = 0;
            void FixedUpdate() override {
                ++*steps;
                seenDelta = Time::deltaTime();
            }
        };
        auto* counter = fresh.world().CreateGameObject("c")->AddComponent<Counter>();
        counter->steps = &steps;
        std::vector<int> perFrame;
        for (double dt : c.frames) {
            steps = 0;
            fresh.Step(dt);
            perFrame.push_back(steps);
        }
        EXPECT_EQ(perFrame, c.stepsPerFrame) << "first frame " << c.frames[0] << " scale " << c.timeScale;
        // Skips the case with time scale 0, where FixedUpdate did not run and seenDelta is still
        // 0. In the others the delta is the fixed 0.02, even at half scale.
        if (steps > 0) {
            EXPECT_FLOAT_EQ(counter->seenDelta, 0.02f);
        }
    }
}

TEST_F(PlayerTest, TimeAdvancesPerFrame) {
    player.time().timeScale = 0.5;
    player.Step(0.1);
    player.Step(0.3);
    EXPECT_EQ(Time::frameCount(), 2);
    // Scaled by 0.5, the last frame is 0.3 * 0.5 = 0.15 and the total is (0.1 + 0.3) * 0.5 = 0.2;
    // the unscaled values stay 0.3 and 0.4.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.15f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.3f);
    EXPECT_FLOAT_EQ(Time::time(), 0.2f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.4f);
    // A negative frame length counts as zero and does not turn time back.
    player.Step(-1);
    EXPECT_EQ(Time::deltaTime(), 0);
}

TEST_F(PlayerTest, BackKeyGoesDownInOneFrameOnlyWhileHeld) {
    std::vector<int> downs, helds, ups;
    // The hook adds one entry per Step, so position n in each list belongs to frame n. A key
    // change made between two steps shows in the frame that follows it.
    player.AddFrameHook([&] {
        downs.push_back(Input::GetKeyDown(KeyCode::Escape));
        helds.push_back(Input::GetKey(KeyCode::Escape));
        ups.push_back(Input::GetKeyUp(KeyCode::Escape));
    });
    player.Step(0.01);
    player.PressKey(KeyCode::Escape);
    player.Step(0.01);
    player.PressKey(KeyCode::Escape);  // a repeat while held
    player.Step(0.01);
    player.Step(0.01);
    player.ReleaseKey(KeyCode::Escape);
    player.Step(0.01);
    player.Step(0.01);
    EXPECT_EQ(downs, (std::vector<int>{0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(helds, (std::vector<int>{0, 1, 1, 1, 0, 0}));
    EXPECT_EQ(ups, (std::vector<int>{0, 0, 0, 0, 1, 0}));
}

TEST_F(PlayerTest, FrameHooksRunFirstEndHooksLastAndMayRemoveThemselves) {
    world.CreateGameObject("a")->AddComponent<Recorder>(journal, "a");
    journal.clear();
    Player::FrameHookId once = 0;
    // The hook removes itself through once, captured by reference because the id is assigned after
    // the lambda is built.
    once = player.AddFrameHook([&] {
        journal.push_back("hook");
        player.RemoveFrameHook(once);
    });
    player.AddFrameHook([] { throw std::runtime_error("hook failed"); });
    player.AddFrameEndHook([&] { journal.push_back("end"); });
    CaptureSink log;
    player.Step(0.01);
    player.Step(0.01);
    EXPECT_EQ(journal.front(), "hook");
    EXPECT_EQ(journal.back(), "end");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "end"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "hook"), 1);
    // The failing hook stays registered and throws in both frames, yet the hooks and updates
    // around it still run.
    EXPECT_EQ(log.Count(LogType::Exception), 2u);
}

TEST_F(PlayerTest, RunStopsAtQuitOrFrameLimit) {
    player.SetFrameLimit(5);
    EXPECT_EQ(player.Run(), 0);
    EXPECT_EQ(Time::frameCount(), 5);
    // Without realtime mode a frame of Run lasts a fixed 1/60 s, whatever the clock says.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60);

    // A limit of 0 means no limit, so the next Run has to end through Quit. The frame count goes
    // on from 5, and the frame that calls Quit is still counted.
    player.SetFrameLimit(0);
    player.AddFrameHook([&] {
        if (Time::frameCount() == 8) player.Quit(3);
        if (Time::frameCount() == 9) player.Quit(4);  // the first code is kept
    });
    EXPECT_EQ(player.Run(), 3);
    EXPECT_TRUE(player.IsQuitting());
    EXPECT_EQ(Time::frameCount(), 8);
}

TEST_F(PlayerTest, RealtimeRunIsPacedByTheTargetFrameRate) {
    player.SetRealtime(true);
    player.SetTargetFrameRate(100);
    player.SetFrameLimit(5);
    player.Run();
    // Five frames at 100 per second take about 0.05 s. The lower bound leaves slack for timing,
    // and there is no upper one because a busy machine may take longer.
    EXPECT_GT(Time::realtimeSinceStartup(), 0.03f);
}

TEST_F(PlayerTest, StepInsideAFrameIsRefused) {
    CaptureSink log;
    // If the inner Step were allowed, its frame would run this same hook again and recurse without
    // end.
    player.AddFrameHook([&] { player.Step(0.01); });
    player.Step(0.01);
    EXPECT_TRUE(log.Contains("inside a frame"));
}

TEST_F(PlayerTest, ScreenSizeFeedsScreen) {
    player.SetScreenSize(640, 1136);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 1136);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 640, 1136}));
    Screen::SetResolution(800, 600, false);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_FALSE(Screen::fullScreen());
    // A zero width is refused before anything changes, so the size set by SetResolution is still
    // in force afterwards.
    EXPECT_THROW(player.SetScreenSize(0, 10), std::invalid_argument);
    EXPECT_EQ(Screen::width(), 800);
}

}  // namespace
}  // namespace zef::engine
