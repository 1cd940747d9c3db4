/*
 * Checks coroutines run by a world's scheduler: when they start, at which point of a frame they
 * resume, and how they end by finishing, being stopped, throwing or losing their object. Routines
 * and the Host component write to one journal, so its order shows how routine steps fall among the
 * Update calls. The fixture compares the number of live coroutine frames before and after the test
 * body, so a routine still pending at the end fails the test.
 */
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "engine/routine/AsyncOperation.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace zef::engine {
namespace {

using ::testing::ElementsAre;
using Journal = std::vector<std::string>;

// Completes when the test says so.
class ManualOperation : public AsyncOperation {
  public:
    using AsyncOperation::Complete;
    using AsyncOperation::SetProgress;
};

// Notes "<tag>.Update" each frame so routine steps can be placed among the frame's calls.
class Host : public Component {
  public:
    Journal* journal = nullptr;
    // Writes the bare word "Update", which marks where the frame's Update call fell.
    void Update() override { journal->push_back("Update"); }
};

// The tag is taken by value so that the coroutine frame owns it; a reference to a temporary would
// dangle after the first suspension. A count of 2 with tag "a" writes a0 at the start, then a1 and
// a.end on two later resumes; a count of 0 ends without suspending.
Routine Steps(Journal& journal, std::string tag, int count) {
    for (int i = 0; i < count; ++i) {
        journal.push_back(tag + std::to_string(i));
        co_await NextFrame{};
    }
    journal.push_back(tag + ".end");
}

// The error comes one frame after the start, so it is raised in the scheduler's step and not
// inside StartRoutine.
Routine Throws(Journal& journal) {
    journal.push_back("child");
    co_await NextFrame{};
    throw std::runtime_error("child failed");
}

class RoutineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host = player.world().CreateGameObject("host")->AddComponent<Host>();
        host->journal = &journal;
        // The counter is static, so the test compares against its value at the start and not
        // against zero.
        liveAtStart = Routine::LiveFrames();
    }
    void TearDown() override { EXPECT_EQ(Routine::LiveFrames(), liveAtStart) << "leaked coroutine frames"; }

    // Declared before player and so destroyed after it: the host and pending routines refer to
    // this journal until the player is gone.
    Journal journal;
    Player player;
    Host* host = nullptr;
    std::int64_t liveAtStart = 0;
};

TEST_F(RoutineTest, StartsAtOnceAndResumesAfterUpdateInStartOrder) {
    host->StartRoutine(Steps(journal, "a", 2));
    host->StartRoutine(Steps(journal, "b", 1));
    // StartRoutine runs the body up to its first suspension before it returns, so both entries are
    // there without a frame.
    EXPECT_THAT(journal, ElementsAre("a0", "b0"));
    journal.clear();
    player.Step(0.01);
    EXPECT_THAT(journal, ElementsAre("Update", "a1", "b.end"));
    player.Step(0.01);
    EXPECT_EQ(journal.back(), "a.end");
    EXPECT_EQ(player.world().routines().count(), 0u);
}

TEST_F(RoutineTest, StartedDuringAFrameWaitsForTheNextFramesStep) {
    player.AddFrameHook([&] {
        if (Time::frameCount() == 1) host->StartRoutine(Steps(journal, "r", 1));
    });
    player.Step(0.01);
    // The hook comes before Update and writes r0. The routine step of that same frame passes over
    // the new routine; otherwise r.end would already stand here.
    EXPECT_THAT(journal, ElementsAre("r0", "Update"));
    player.Step(0.01);
    EXPECT_THAT(journal, ElementsAre("r0", "Update", "Update", "r.end"));
}

TEST_F(RoutineTest, StoppingDestroysTheFrameSoNothingAfterTheSuspensionRuns) {
    bool called = false;
    auto callback = [&called] { called = true; };
    // State comes in as parameters, not captures: parameters are kept in the coroutine frame,
    // while captures stay in the lambda object, which a suspended routine could outlive.
    auto body = [](Journal& journal, std::function<void()> done) -> Routine {
        journal.push_back("begin");
        co_await NextFrame{};
        done();
    };
    const RoutineHandle handle = host->StartRoutine(body(journal, callback));
    EXPECT_TRUE(player.world().routines().IsRunning(handle));
    host->StopRoutine(handle);
    EXPECT_FALSE(player.world().routines().IsRunning(handle));
    player.Step(0.01);
    EXPECT_FALSE(called);

    host->StartRoutine(body(journal, callback));
    host->StartRoutine(Steps(journal, "s", 3));
    host->StopAllRoutines();
    player.Step(0.01);
    EXPECT_FALSE(called);
    EXPECT_EQ(player.world().routines().count(), 0u);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectStopsItsRoutines) {
    host->StartRoutine(Steps(journal, "r", 5));
    host->gameObject()->SetActive(false);
    // Checked without a step in between: deactivating removes the routines at once.
    EXPECT_EQ(player.world().routines().count(), 0u);

    CaptureSink log;
    // The refused start gives a handle that tests false. The coroutine object was already made, so
    // it must still be destroyed, or TearDown would count its frame.
    EXPECT_FALSE(host->StartRoutine(Steps(journal, "never", 1)));
    EXPECT_TRUE(log.Contains("inactive"));

    host->gameObject()->SetActive(true);
    host->StartRoutine(Steps(journal, "r", 5));
    player.world().Destroy(host->gameObject());
    player.Step(0.01);
    EXPECT_EQ(player.world().routines().count(), 0u);
}

TEST_F(RoutineTest, RoutineMayStopItselfOrDestroyItsObjectWhileRunning) {
    // The handle is known only once StartRoutine has returned. The routine therefore takes a
    // pointer to it and must suspend once before it reads it.
    auto selfStop = [](Host& self, RoutineHandle* own) -> Routine {
        co_await NextFrame{};
        // StopRoutine returns into the very frame it is stopping, so that frame has to live until
        // the next suspension, from which it is not resumed.
        self.StopRoutine(*own);
        co_await NextFrame{};
        ADD_FAILURE() << "resumed after stopping itself";
    };
    RoutineHandle own;
    own = host->StartRoutine(selfStop(*host, &own));
    player.Step(0.01);
    player.Step(0.01);
    EXPECT_EQ(player.world().routines().count(), 0u);

    auto selfDestroy = [](Host& self) -> Routine {
        co_await NextFrame{};
        // The component behind self is gone after this call, so nothing below may use the
        // reference.
        self.gameObject()->world().DestroyImmediate(self.gameObject());
        co_await NextFrame{};
        ADD_FAILURE() << "resumed after destroying its object";
    };
    host->StartRoutine(selfDestroy(*host));
    player.Step(0.01);
    player.Step(0.01);
    EXPECT_EQ(player.world().routines().count(), 0u);
}

TEST_F(RoutineTest, AwaitingAnOperationResumesInTheStepAfterCompletion) {
    ManualOperation operation;
    auto body = [](Journal& journal, ManualOperation& op) -> Routine {
        co_await op;
        journal.push_back("done");
        co_await op;  // already done: no suspension
        journal.push_back("again");
    };
    host->StartRoutine(body(journal, operation));
    player.Step(0.01);
    player.Step(0.01);
    EXPECT_THAT(journal, ElementsAre("Update", "Update"));
    operation.SetProgress(0.5f);
    EXPECT_FLOAT_EQ(operation.progress(), 0.5f);
    operation.Complete();
    EXPECT_FLOAT_EQ(operation.progress(), 1.0f);
    EXPECT_THAT(journal, ElementsAre("Update", "Update"))
        << "resumes in the routine step, not inside Complete";
    player.Step(0.01);
    // Completion is picked up by the routine step, which follows Update. Both entries land in one
    // step because the second await does not suspend.
    EXPECT_THAT(journal, ElementsAre("Update", "Update", "Update", "done", "again"));
}

TEST_F(RoutineTest, StoppedRoutineIsNotWokenByALaterCompletion) {
    auto operation = std::make_shared<ManualOperation>();
    // The shared pointer is a parameter, so the coroutine frame keeps the operation alive while it
    // waits on it.
    auto body = [](Journal& journal, std::shared_ptr<ManualOperation> op) -> Routine {
        co_await op;
        journal.push_back("woken");
    };
    const RoutineHandle handle = host->StartRoutine(body(journal, operation));
    host->StopRoutine(handle);
    // The routine that waited has been destroyed by now; completing must not resume its frame.
    operation->Complete();
    player.Step(0.01);
    EXPECT_THAT(journal, ElementsAre("Update"));

    int completions = 0;
    operation->OnCompleted([&] { ++completions; });  // already done: called at once
    EXPECT_EQ(completions, 1);
}

TEST_F(RoutineTest, ChildRoutinesChainAndRethrowAtTheAwait) {
    auto parent = [](Journal& journal) -> Routine {
        co_await Steps(journal, "c", 1);
        journal.push_back("after child");
        try {
            co_await Throws(journal);
        } catch (const std::runtime_error& error) {
            journal.push_back(std::string("caught ") + error.what());
        }
        // A named routine can be awaited just like a temporary. With a count of 0 it ends without
        // suspending, so the parent goes on in the same step.
        Routine later = Steps(journal, "l", 0);
        co_await later;
        journal.push_back("parent end");
    };
    host->StartRoutine(parent(journal));
    EXPECT_THAT(journal, ElementsAre("c0"));
    player.Step(0.01);
    player.Step(0.01);
    // When a child ends, the parent resumes in the same step: the first frame gives c.end, "after
    // child" and the start of the throwing child. The second brings the error to the parent's
    // await, where it is caught, and the parent runs to its end.
    EXPECT_THAT(journal, ElementsAre("c0", "Update", "c.end", "after child", "child", "Update",
                                     "caught child failed", "l.end", "parent end"));
}

TEST_F(RoutineTest, ExceptionOutOfATopLevelRoutineIsLogged) {
    CaptureSink log;
    host->StartRoutine(Throws(journal));
    // The error must not leave Step; it ends the routine and is logged once.
    player.Step(0.01);
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains("child failed"));
    EXPECT_EQ(player.world().routines().count(), 0u);
}

TEST_F(RoutineTest, StoppingAParentDestroysTheChildFrames) {
    auto parent = [](Journal& journal) -> Routine { co_await Steps(journal, "deep", 10); };
    host->StartRoutine(parent(journal));
    // Two frames: the parent and the child it awaits.
    EXPECT_EQ(Routine::LiveFrames(), liveAtStart + 2);
    // The awaited child is a temporary inside the parent's frame, so destroying the parent's frame
    // takes the child's with it, at any depth.
    host->StopAllRoutines();
    EXPECT_EQ(Routine::LiveFrames(), liveAtStart);
}

TEST_F(RoutineTest, PlayerTeardownDestroysPendingRoutines) {
    {
        // The inner scope destroys this player while its routine still waits, and the fixture's
        // journal outlives both.
        Player other;
        auto* component = other.world().CreateGameObject("x")->AddComponent<Host>();
        component->journal = &journal;
        component->StartRoutine(Steps(journal, "t", 10));
        EXPECT_GT(Routine::LiveFrames(), liveAtStart);
    }
    EXPECT_EQ(Routine::LiveFrames(), liveAtStart);
}

}  // namespace
}  // namespace zef::engine
