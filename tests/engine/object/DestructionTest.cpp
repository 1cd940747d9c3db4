/*
 * Checks the two ways of destroying objects and components. Destroy makes the target count as dead
 * at once but leaves its callbacks to the end of the frame, while DestroyImmediate runs them
 * during the call. Recorders write their callbacks to a shared Journal, so comparing it checks
 * order as well as content. Weak pointers show when the memory is really released, which inside a
 * frame is later than the callbacks. Scene loading, player teardown and the order of what is left
 * are checked the same way.
 */
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "engine/loop/Player.h"
#include "engine/object/RecordingComponent.h"

namespace zef::engine {
namespace {

using test::Journal;
using test::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DestructionTest : public ::testing::Test {
  protected:
    // parent (p) with children one (c1) and two (c2); every object carries a Recorder.
    void SetUp() override {
        parent = world.CreateGameObject("parent");
        one = world.CreateGameObject("one", parent);
        two = world.CreateGameObject("two", parent);
        // The order in which the recorders are added, p, c1, c2, is also the order of their frame
        // calls in the tests below.
        parent->AddComponent<Recorder>(journal, "p");
        one->AddComponent<Recorder>(journal, "c1");
        two->AddComponent<Recorder>(journal, "c2");
        // Uses up the one-time Start calls, so that the journals compared below hold just what a
        // test causes itself.
        player.Step(0.01);
        journal.clear();
    }

    Journal journal;  // outlives the player, whose teardown still writes to it
    Player player;
    World& world = player.world();
    GameObject* parent = nullptr;
    GameObject* one = nullptr;
    GameObject* two = nullptr;
};

TEST_F(DestructionTest, DestroyIsDeferredToTheEndOfTheFrameButNotAliveAtOnce) {
    // The handles are taken while the objects are alive; a raw pointer could not tell later
    // whether its target has been released.
    const std::weak_ptr<GameObject> handle = WeakOf(parent);
    const std::weak_ptr<Recorder> component = WeakOf(one->GetComponent<Recorder>());
    world.Destroy(parent);

    EXPECT_FALSE(handle.lock()->IsAlive());
    EXPECT_FALSE(component.lock()->IsAlive());
    // Between Destroy and the end of the frame the object is neither alive nor destroyed: lookups
    // miss it, but OnDestroy has not run yet.
    EXPECT_FALSE(handle.lock()->IsDestroyed());
    EXPECT_EQ(world.Find("parent"), nullptr);
    EXPECT_THAT(journal, IsEmpty());

    player.Step(0.01);
    EXPECT_THAT(journal, ElementsAre("c1.OnDisable", "c1.OnDestroy", "c2.OnDisable", "c2.OnDestroy",
                                     "p.OnDisable", "p.OnDestroy"))
        << "no frame hooks once destroyed; children first";
    EXPECT_TRUE(handle.expired());
    EXPECT_TRUE(component.expired());
    EXPECT_THAT(world.RootObjects(), IsEmpty());
}

TEST_F(DestructionTest, DestroyImmediateRunsCallbacksAndReleasesAtOnceOutsideAFrame) {
    const std::weak_ptr<GameObject> handle = WeakOf(one);
    world.DestroyImmediate(one);
    EXPECT_THAT(journal, ElementsAre("c1.OnDisable", "c1.OnDestroy"));
    // No frame is running, so nothing has to keep the memory and it goes before the call returns.
    EXPECT_TRUE(handle.expired());
    ASSERT_EQ(parent->children().size(), 1u);
    EXPECT_EQ(parent->children()[0].get(), two);

    // Both calls accept null and do nothing.
    world.DestroyImmediate(nullptr);
    world.Destroy(nullptr);
}

TEST_F(DestructionTest, DestroyingAComponentLeavesItsObject) {
    auto* recorder = one->GetComponent<Recorder>();
    world.Destroy(recorder);
    EXPECT_EQ(one->GetComponent<Recorder>(), nullptr);
    // SetUp left 0.01 s of unused time, and 0.011 s is still below the fixed step of 0.02 s, so no
    // FixedUpdate entries appear.
    player.Step(0.001);  // too short for a fixed step
    // c1 gets no frame calls because its recorder is already dead, and its two callbacks follow
    // after OnGUI, at the end of the frame.
    EXPECT_THAT(journal, ElementsAre("p.Update", "c2.Update", "p.LateUpdate", "c2.LateUpdate", "p.OnGUI",
                                     "c2.OnGUI", "c1.OnDisable", "c1.OnDestroy"));
    EXPECT_TRUE(one->IsAlive());
    EXPECT_TRUE(one->components().empty());
}

TEST_F(DestructionTest, ComponentMayDestroyItsOwnObjectImmediatelyFromItsUpdate) {
    // After DestroyImmediate the method still reads its own members. That works because an object
    // destroyed inside a frame is kept in memory until the frame is over; releasing it at once
    // would pull the component from under its running Update.
    struct SelfDestruct : Component {
        Journal* journal;
        void Update() override {
            gameObject()->world().DestroyImmediate(gameObject());
            journal->push_back(IsAlive() ? "alive" : "dead");  // still valid memory here
        }
    };
    GameObject* doomed = world.CreateGameObject("doomed");
    // Must be set before the first Step, since Update writes through this pointer.
    doomed->AddComponent<SelfDestruct>()->journal = &journal;
    const std::weak_ptr<GameObject> handle = WeakOf(doomed);
    player.Step(0.01);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "dead"), 1);
    EXPECT_TRUE(handle.expired()) << "released when the frame is over";
}

TEST_F(DestructionTest, LoadSceneKeepsMarkedRootsWithTheirChildren) {
    GameObject* other = world.CreateGameObject("other");
    world.DontDestroyOnLoad(two);  // marks its root, parent
    world.LoadScene("next");
    EXPECT_EQ(world.sceneName(), "next");
    EXPECT_EQ(world.FindByPath("parent/two"), two);
    EXPECT_EQ(world.Find("other"), nullptr);
    (void)other;

    world.CreateGameObject("fresh");
    world.LoadScene("again");
    // The mark outlasts one load: parent also survives the second, while the unmarked "fresh" is
    // gone.
    EXPECT_EQ(world.RootObjects(), std::vector<GameObject*>{parent});
}

TEST_F(DestructionTest, DestroyingThePlayerDestroysEverything) {
    auto second = std::make_unique<Player>();
    Journal late;
    second->world().CreateGameObject("x")->AddComponent<Recorder>(late, "x");
    EXPECT_EQ(Player::Current(), second.get());
    // late is declared after second and would die first at the end of the scope, so the player is
    // destroyed here, while the journal its teardown writes to still exists.
    second.reset();
    // No Start entry, because this player has not run a frame.
    EXPECT_THAT(late, ElementsAre("x.Awake", "x.OnEnable", "x.OnDisable", "x.OnDestroy"));
    // The newest player is the current one, and destroying it makes the earlier one current again.
    EXPECT_EQ(Player::Current(), &player);
}

TEST_F(DestructionTest, NoComponentMayBeAddedToADestroyedObject) {
    world.Destroy(one);
    // Pending destruction is enough for a refusal; no frame has to pass first.
    EXPECT_THROW(one->AddComponent<test::Idle>(), std::logic_error);
    EXPECT_THROW(world.CreateGameObject("late", one), std::invalid_argument);
}

TEST_F(DestructionTest, AChildThatDestroysItselfWhileItsParentGoesMissesNoSibling) {
    // Asks for the destruction of an object that is already going, while the parent is still
    // working through its children. The request must neither repeat callbacks nor shift the list
    // of children so that a sibling is skipped.
    struct DestroysOwnObject : Component {
        void OnDestroy() override { gameObject()->world().DestroyImmediate(gameObject()); }
    };
    GameObject* three = world.CreateGameObject("three", parent);
    three->AddComponent<Recorder>(journal, "c3");
    one->AddComponent<DestroysOwnObject>();
    journal.clear();
    world.DestroyImmediate(parent);
    EXPECT_THAT(journal, ElementsAre("c1.OnDisable", "c1.OnDestroy", "c2.OnDisable", "c2.OnDestroy",
                                     "c3.OnDisable", "c3.OnDestroy", "p.OnDisable", "p.OnDestroy"));
    EXPECT_THAT(world.RootObjects(), IsEmpty());
}

TEST_F(DestructionTest, ADestroyedObjectCannotBeMoved) {
    // The shared pointer keeps the memory valid after the destruction, so SetParent can be called
    // on a destroyed object at all.
    const std::shared_ptr<GameObject> kept = WeakOf(one).lock();
    world.DestroyImmediate(one);
    EXPECT_THROW(kept->SetParent(nullptr), std::invalid_argument);
    EXPECT_EQ(parent->children().size(), 1u);
}

TEST_F(DestructionTest, AnObjectKeepsItsOtherComponentsInOrderAsSomeAreDestroyed) {
    auto* first = one->GetComponent<Recorder>();
    auto* middle = one->AddComponent<Recorder>(journal, "c1b");
    auto* last = one->AddComponent<Recorder>(journal, "c1c");
    // Removing from the middle must close the gap without swapping the last component into it.
    world.DestroyImmediate(middle);
    EXPECT_EQ(one->GetComponents<Recorder>(), (std::vector<Recorder*>{first, last}));
    world.DestroyImmediate(first);
    world.DestroyImmediate(last);
    EXPECT_TRUE(one->components().empty());

    // Adding starts again after the list has been emptied, and the new components must come in the
    // order they were added.
    auto* again = one->AddComponent<Recorder>(journal, "d1");
    auto* more = one->AddComponent<Recorder>(journal, "d2");
    EXPECT_EQ(one->GetComponents<Recorder>(), (std::vector<Recorder*>{again, more}));
    journal.clear();
    world.DestroyImmediate(one);
    // Within one object all OnDisable calls come before the first OnDestroy, whereas a child
    // object finishes both before its next sibling begins.
    EXPECT_THAT(journal, ElementsAre("d1.OnDisable", "d2.OnDisable", "d1.OnDestroy", "d2.OnDestroy"));
}

TEST_F(DestructionTest, FindingComponentsKeepsTheirOrderAcrossManyDestructions) {
    std::vector<test::Idle*> kept;
    for (int i = 0; i < 40; ++i) {
        auto* idle = world.CreateGameObject("n")->AddComponent<test::Idle>();
        // Keeps the objects 0, 4, ... 36, ten of the forty, so the destroyed ones leave gaps of
        // three between them.
        if (i % 4 == 0) {
            kept.push_back(idle);
        } else {
            world.DestroyImmediate(idle->gameObject());
        }
    }
    // Added after thirty removals, this one must still be found last and not in a place that a
    // destroyed component left free.
    kept.push_back(world.CreateGameObject("late")->AddComponent<test::Idle>());
    EXPECT_EQ(world.FindObjectsOfType<test::Idle>(), kept);
}

}  // namespace
}  // namespace zef::engine
