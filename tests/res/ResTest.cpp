// The resource base: reference counts, listeners, the state machine and dependency checks,
// driven through a kind whose loads succeed or fail on demand.
#include "res/Res.h"

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <stdexcept>

#include "ResTestKit.h"
#include "engine/loop/Player.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace zef {
namespace {

using ::testing::ElementsAre;
using testing::FakeResOwner;
using ::testing::IsEmpty;
using testing::ListenerRecorder;
using testing::ScriptedRes;
using Journal = std::vector<std::string>;

// The base as it stands, without a kind's overrides.
class PlainRes : public Res {
  public:
    // One name serves as both full name and asset name, and no asset type is given.
    explicit PlainRes(std::string name) : Res(name, name, std::nullopt) {}
};

// An empty component is enough, because routines are started on a component of a game object.
class RoutineHost : public engine::Component {};

// Three recorders write to one journal, so the order of calls across listeners can be read from
// it. An entry joins the recorder's name and the outcome, as in a:true.
class ResTest : public ::testing::Test {
  protected:
    Journal journal;
    // The recorders point to the journal, which is therefore declared before them. The last
    // member, alsoDo, starts empty and lets a test act from inside a notification.
    ListenerRecorder a{"a", &journal, {}};
    ListenerRecorder b{"b", &journal, {}};
    ListenerRecorder c{"c", &journal, {}};
};

TEST_F(ResTest, RetainAndReleaseCountWithoutLowerBoundOrOwnerRecord) {
    ScriptedRes res("ui/a");
    EXPECT_EQ(res.RefCount(), 0);
    int ownerOne = 0, ownerTwo = 0;
    res.Retain(&ownerOne);
    res.Retain(&ownerOne);   // the same owner counts again
    res.Release(&ownerTwo);  // any owner may release
    EXPECT_EQ(res.RefCount(), 1);
    res.Release(nullptr);
    res.Release(nullptr);
    // Two retains less three releases make -1. The count is not held at zero, so after a surplus
    // release one new Retain only brings it back to 0.
    EXPECT_EQ(res.RefCount(), -1);
}

TEST_F(ResTest, ListenersAreToldTheOutcomeOnceInRegistrationOrder) {
    for (const bool succeed : {true, false}) {
        SCOPED_TRACE(succeed);
        journal.clear();
        ScriptedRes res("ui/a");
        res.succeed = succeed;
        res.RegisteResListener(a.Listener());
        res.RegisteResListener(b.Listener());
        res.RegisteResListener(a.Listener());  // a second registration is a second call

        EXPECT_EQ(res.LoadSync(), succeed);
        const std::string outcome = succeed ? "true" : "false";
        EXPECT_THAT(journal, ElementsAre("a:" + outcome, "b:" + outcome, "a:" + outcome));
        // A failed load goes back to Waiting, from where it can be tried again.
        EXPECT_EQ(res.State(), succeed ? ResState::Ready : ResState::Waiting);

        // The list was emptied: a later load tells nobody.
        res.ReleaseRes();
        res.succeed = true;
        journal.clear();
        EXPECT_TRUE(res.LoadSync());
        EXPECT_THAT(journal, IsEmpty());
    }
}

TEST_F(ResTest, ListenerRegisteredOnReadyResourceIsCalledAtOnceAndNotKept) {
    ScriptedRes res("ui/a");
    ASSERT_TRUE(res.LoadSync());
    res.RegisteResListener(a.Listener());
    EXPECT_THAT(journal, ElementsAre("a:true"));

    ASSERT_TRUE(res.ReleaseRes());
    ASSERT_TRUE(res.LoadSync());
    // Still one entry after the second load: the immediate call above replaced the registration
    // and did not add to it.
    EXPECT_THAT(journal, ElementsAre("a:true"));
}

TEST_F(ResTest, AbsentListenersAreIgnored) {
    ScriptedRes res("ui/a");
    res.UnRegisteResListener(a.Listener());  // empty list
    res.RegisteResListener(ResListener{});
    res.RegisteResListener(a.Listener());
    // Removing an absent listener must not take out the first real one, so a is still told below.
    res.UnRegisteResListener(ResListener{});
    ASSERT_TRUE(res.LoadSync());
    EXPECT_THAT(journal, ElementsAre("a:true"));
}

TEST_F(ResTest, UnregisterRemovesOneEntryOfTheSameTargetAndFunction) {
    ScriptedRes res("ui/a");
    res.RegisteResListener(a.Listener());
    res.RegisteResListener(b.Listener());
    res.RegisteResListener(a.Listener());
    res.UnRegisteResListener(a.Listener());
    // Same function, other target: not the same listener.
    ListenerRecorder stranger{"a", &journal, {}};
    // The recorder has the same name and function as a but is another object, and the target is
    // part of the comparison.
    res.UnRegisteResListener(stranger.Listener());
    // Same target, other function key: not the same listener either.
    res.UnRegisteResListener(ResListener(&b, &journal, [](bool, IRes&) {}));

    ASSERT_TRUE(res.LoadSync());
    // Since b comes first, the entry removed was the earlier of the two for a.
    EXPECT_THAT(journal, ElementsAre("b:true", "a:true"));
}

TEST_F(ResTest, ListenersChangedFromInsideANotification) {
    ScriptedRes res("ui/a");
    // The load has to fail here: on a Ready resource c would be called at registration instead of
    // waiting for the next load.
    res.succeed = false;
    // a takes b back before b's turn, and registers c, which belongs to the next load.
    a.alsoDo = [&] {
        res.UnRegisteResListener(b.Listener());
        res.RegisteResListener(c.Listener());
    };
    res.RegisteResListener(a.Listener());
    res.RegisteResListener(b.Listener());
    ASSERT_FALSE(res.LoadSync());
    // Removing b takes effect in the round that is already running, while c, added in the same
    // round, is not called in it.
    EXPECT_THAT(journal, ElementsAre("a:false"));

    a.alsoDo = nullptr;
    res.succeed = true;
    ASSERT_TRUE(res.LoadSync());
    // Only c is told by the second load, because a was dropped from the list with the first round.
    EXPECT_THAT(journal, ElementsAre("a:false", "c:true"));
}

TEST_F(ResTest, AThrowingListenerDoesNotKeepTheOthersFromTheirCall) {
    ScriptedRes res("ui/a");
    a.alsoDo = [] { throw std::runtime_error("listener failed"); };
    res.RegisteResListener(a.Listener());
    res.RegisteResListener(b.Listener());
    // The exception reaches the caller only after b has been told as well.
    EXPECT_THROW(res.LoadSync(), std::runtime_error);
    EXPECT_THAT(journal, ElementsAre("a:true", "b:true"));
    // The outcome of the load stands, even though a listener threw while hearing it.
    EXPECT_EQ(res.State(), ResState::Ready);

    // Nothing is left to be told twice.
    ASSERT_TRUE(res.ReleaseRes());
    a.alsoDo = nullptr;
    ASSERT_TRUE(res.LoadSync());
    // The journal has not grown, so the list was emptied in spite of the exception.
    EXPECT_THAT(journal, ElementsAre("a:true", "b:true"));
}

TEST_F(ResTest, AListenerMayDropTheLastOwnerOfTheResource) {
    auto res = std::make_shared<ScriptedRes>("ui/a");
    // Drops the only outside owner in the middle of LoadSync. The call has to keep the object
    // alive until b has been told and the result is returned.
    a.alsoDo = [&res] { res.reset(); };
    res->RegisteResListener(a.Listener());
    res->RegisteResListener(b.Listener());
    // The pointer becomes null during the call, so the load goes through a reference, which is not
    // used again afterwards.
    ScriptedRes& loading = *res;
    EXPECT_TRUE(loading.LoadSync());
    EXPECT_THAT(journal, ElementsAre("a:true", "b:true"));
    EXPECT_EQ(res, nullptr);
}

TEST_F(ResTest, ReleaseResInEachState) {
    struct Case {
        const char* name;
        // Brings a new resource into the state under test; the lambdas capture nothing, so they
        // convert to this plain function pointer.
        void (*prepare)(ScriptedRes&);
        bool released;
        ResState after;
        float progressBefore;
    };
    // Only the loading row refuses the release and keeps its state; the others end in Waiting.
    // LoadAsync alone is enough to stay at Loading, because no routine is started here.
    const Case cases[] = {
        {"waiting", [](ScriptedRes&) {}, true, ResState::Waiting, 0.0f},
        {"loading", [](ScriptedRes& res) { res.LoadAsync(); }, false, ResState::Loading, 0.5f},
        {"ready", [](ScriptedRes& res) { res.LoadSync(); }, true, ResState::Waiting, 1.0f},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        journal.clear();
        ScriptedRes res("ui/a");
        each.prepare(res);
        res.RegisteResListener(a.Listener());
        journal.clear();  // a Ready resource has just told a
        EXPECT_FLOAT_EQ(res.Progress(), each.progressBefore);

        EXPECT_EQ(res.ReleaseRes(), each.released);
        EXPECT_EQ(res.State(), each.after);
        // No row has an asset left: the ready one gave it up, and the others had not received one
        // yet.
        EXPECT_EQ(static_cast<bool>(res.Asset()), false);
        EXPECT_THAT(journal, IsEmpty());  // releasing tells nobody
    }
}

TEST_F(ResTest, ReleasedResourceLoadsAgainWithItsObjectBack) {
    ScriptedRes res("ui/a");
    ASSERT_TRUE(res.LoadSync());
    ASSERT_EQ(*res.Asset().As<int>(), 7);
    EXPECT_EQ(res.Asset().As<float>(), nullptr);  // stored as an int only
    ASSERT_TRUE(res.ReleaseRes());
    // Asking an empty asset for a type gives null, so callers can test the pointer without
    // checking the state first.
    EXPECT_EQ(res.Asset().As<int>(), nullptr);
    EXPECT_FLOAT_EQ(res.Progress(), 0.0f);
    ASSERT_TRUE(res.LoadSync());
    EXPECT_EQ(*res.Asset().As<int>(), 7);
}

class ResAsyncTest : public ResTest {
  protected:
    // Routines need a started player world, so the host is made there before each test.
    void SetUp() override { host = player.world().CreateGameObject("host")->AddComponent<RoutineHost>(); }

    engine::Player player;
    RoutineHost* host = nullptr;
    int finished = 0;
    // Takes the place of the callback a task queue would pass in. Counting shows a call that is
    // left out as well as one made twice.
    std::function<void()> finish = [this] { ++finished; };
};

TEST_F(ResAsyncTest, UnheldLoadFailsWhenItsTurnComesAndFreesItsSlot) {
    // Both counts mean that nobody holds the resource: 0 is the starting value, and -1 comes from
    // a release without a retain.
    for (const int refCount : {0, -1}) {
        SCOPED_TRACE(refCount);
        journal.clear();
        finished = 0;
        ScriptedRes res("ui/a");
        if (refCount < 0) res.Release(this);
        res.RegisteResListener(a.Listener());
        res.LoadAsync();
        EXPECT_EQ(res.State(), ResState::Loading);

        // The routine runs at once up to its first pause, so the checks below hold without a frame
        // step.
        host->StartRoutine(res.DoLoadAsync(finish));
        EXPECT_EQ(res.State(), ResState::Waiting);
        EXPECT_THAT(journal, ElementsAre("a:false"));
        // The callback has to come on the failing path too, since otherwise the queue would count
        // the slot as taken for good.
        EXPECT_EQ(finished, 1);
        player.Step(0.02);
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(ResAsyncTest, HeldLoadStaysLoadingUntilItsRoutineEndsAndHoldsDependencies) {
    FakeResOwner owner;
    auto& bundle = owner.Add(std::make_shared<ScriptedRes>("bundles/ui"));
    // The second dependency is not in the table; it is passed over and does not stop the load.
    ScriptedRes res("ui/a", {"bundles/ui", "bundles/missing"});
    // Without this reference the load would fail as soon as its routine starts, as in the test
    // above.
    res.Retain(this);
    res.RegisteResListener(a.Listener());
    res.LoadAsync();

    host->StartRoutine(res.DoLoadAsync(finish));
    EXPECT_EQ(res.State(), ResState::Loading);
    // The reference keeps the dependency from being unloaded while this load still needs it; it is
    // given back when the routine ends.
    EXPECT_EQ(bundle.RefCount(), 1);  // held while the load runs
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(res.ReleaseRes());  // refused: the listener stays for the outcome

    player.Step(0.02);
    EXPECT_EQ(res.State(), ResState::Ready);
    EXPECT_EQ(bundle.RefCount(), 0);
    EXPECT_THAT(journal, ElementsAre("a:true"));
    EXPECT_EQ(finished, 1);
}

TEST_F(ResAsyncTest, BaseAsyncLoadOnlyReportsItsEndInTheFirstStep) {
    PlainRes res("ui/a");
    engine::Routine routine = res.DoLoadAsync(finish);
    EXPECT_EQ(finished, 0);  // nothing runs before the routine is started
    host->StartRoutine(std::move(routine));
    EXPECT_EQ(finished, 1);
    player.Step(0.02);
    EXPECT_EQ(finished, 1);

    // The base loads nothing of its own.
    EXPECT_FALSE(res.LoadSync());
    res.LoadAsync();
    // The base does not enter Loading, so a kind that loads asynchronously has to make that change
    // itself.
    EXPECT_EQ(res.State(), ResState::Waiting);
    EXPECT_FALSE(res.UnloadImage(true));
    EXPECT_EQ(res.GetDependResList(), nullptr);
    // A null dependency list counts as having no dependencies, so the check passes.
    EXPECT_TRUE(res.IsDependResLoadFinish());
}

TEST(ResDepends, LoadFinishedOnlyWhenEveryDependencyIsInTheTableAndReady) {
    struct Case {
        const char* name;
        std::vector<std::string> depends;
        bool finished;
    };
    // A name that is not in the table counts as unfinished. The failing entry is last in one row
    // and first in the other, so looking at one end of the list would not be enough.
    const Case cases[] = {
        {"none", {}, true},
        {"all ready", {"bundles/ready", "bundles/ready2"}, true},
        {"one missing", {"bundles/ready", "bundles/missing"}, false},
        {"one waiting", {"bundles/waiting", "bundles/ready"}, false},
    };
    FakeResOwner owner;
    owner.Add(std::make_shared<ScriptedRes>("bundles/ready")).LoadSync();
    owner.Add(std::make_shared<ScriptedRes>("bundles/ready2")).LoadSync();
    // Added without a load, so it stays in Waiting.
    owner.Add(std::make_shared<ScriptedRes>("bundles/waiting"));
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(ScriptedRes("ui/a", each.depends).IsDependResLoadFinish(), each.finished);
    }
}

TEST(ResDepends, HoldingTouchesOnlyDependenciesInTheTable) {
    FakeResOwner owner;
    auto& first = owner.Add(std::make_shared<ScriptedRes>("bundles/a"));
    auto& second = owner.Add(std::make_shared<ScriptedRes>("bundles/b"));
    // The missing name stands between the two present ones, so skipping it must not end the loop
    // early.
    ScriptedRes res("ui/a", {"bundles/a", "bundles/missing", "bundles/b"});
    res.HoldDependRes();
    EXPECT_EQ(first.RefCount(), 1);
    EXPECT_EQ(second.RefCount(), 1);
    EXPECT_EQ(owner.table.size(), 2u);  // nothing was created for the missing name
    res.UnHoldDependRes();
    // Nothing records whether the dependencies are held, so a second call subtracts again: 1 - 1 -
    // 1 = -1. Callers have to pair each hold with exactly one release.
    res.UnHoldDependRes();
    EXPECT_EQ(first.RefCount(), -1);
    EXPECT_EQ(second.RefCount(), -1);
}

// With no FakeResOwner there is no table to search, so the dependency counts as missing and the
// check stays false.
TEST(ResDepends, WithoutAManagerDependenciesAreNeverFinished) {
    ScriptedRes res("ui/a", {"bundles/a"});
    res.HoldDependRes();  // nothing to hold, and no crash
    EXPECT_FALSE(res.IsDependResLoadFinish());
}

TEST(ResText, ToStringNamesTheStateAndCount) {
    ScriptedRes res("ui/a");
    res.Release(nullptr);
    EXPECT_EQ(res.ToString(), "Name:ui/a\t State:Waiting\t RefCount:-1");
    res.LoadSync();
    // The synchronous load succeeds with a count of -1 and leaves it alone, whereas an
    // asynchronous load with that count fails when its turn comes.
    EXPECT_EQ(res.ToString(), "Name:ui/a\t State:Ready\t RefCount:-1");
}

}  // namespace
}  // namespace zef
