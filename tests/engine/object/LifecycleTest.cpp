/*
 * Checks which callbacks a component gets, and when, as it is added, activated, enabled, stepped
 * and paused. Recorders write their calls to a shared Journal, which is compared in full, so a
 * missing, extra or misplaced call fails the test. Adding, activating and enabling act during the
 * call itself, while Start and the frame calls wait for Step. Frames of 0.005 s are too short for
 * a fixed step and keep FixedUpdate out of the lists.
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

class LifecycleTest : public ::testing::Test {
  protected:
    Journal journal;  // outlives the player, whose teardown still writes to it
    Player player;
    World& world = player.world();
};

TEST_F(LifecycleTest, AddingCallsAwakeAndOnEnableAtOnceAndStartBeforeTheFirstUpdate) {
    GameObject* object = world.CreateGameObject("a");
    object->AddComponent<Recorder>(journal, "a");
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));

    journal.clear();
    // 0.02 s is exactly one fixed step, so FixedUpdate appears once, after Start and ahead of
    // Update.
    player.Step(0.02);
    EXPECT_THAT(journal, ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI"));
    journal.clear();
    player.Step(0.005);
    EXPECT_THAT(journal, ElementsAre("a.Update", "a.LateUpdate", "a.OnGUI"));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWaitsForActivation) {
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", parent);
    // The child stays switched on itself but is inactive through its parent, which is enough to
    // hold back even Awake.
    parent->SetActive(false);
    auto* recorder = child->AddComponent<Recorder>(journal, "c");
    player.Step(0.005);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_FALSE(recorder->isActiveAndEnabled());

    parent->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable"));
    child->SetActive(false);
    // The second call changes nothing and must not produce another OnDisable.
    child->SetActive(false);
    EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable", "c.OnDisable"));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoFrameCallsAndStartsWhenEnabled) {
    auto* recorder = world.CreateGameObject("a")->AddComponent<Recorder>(journal, "a");
    // Awake and OnEnable already ran when the component was added, so disabling it gives an
    // OnDisable before any Start.
    recorder->SetEnabled(false);
    player.Step(0.005);
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable"));

    journal.clear();
    recorder->SetEnabled(true);
    player.Step(0.005);
    // Start was held back until the first frame with the component enabled; Awake is not repeated.
    EXPECT_THAT(journal, ElementsAre("a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnGUI"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateGetsNoFrameHookBeforeItsStartNextFrame) {
    struct Spawner : Component {
        Journal* journal;
        void Update() override {
            // Adds the recorder in the first frame only; otherwise the second frame would bring
            // another Awake and OnEnable.
            if (gameObject()->GetComponent<Recorder>() == nullptr)
                gameObject()->AddComponent<Recorder>(*journal, "n");
        }
    };
    auto* spawner = world.CreateGameObject("a")->AddComponent<Spawner>();
    // Must be set before Step, because Update dereferences it.
    spawner->journal = &journal;
    player.Step(0.005);
    // The recorder exists before this frame's LateUpdate and OnGUI phases, but it gets neither,
    // because its Start has not run yet.
    EXPECT_THAT(journal, ElementsAre("n.Awake", "n.OnEnable"));
    journal.clear();
    player.Step(0.005);
    EXPECT_THAT(journal, ElementsAre("n.Start", "n.Update", "n.LateUpdate", "n.OnGUI"));
}

TEST_F(LifecycleTest, PauseReachesEnabledComponentsOnChangeOnly) {
    world.CreateGameObject("a")->AddComponent<Recorder>(journal, "a");
    // b is disabled, so it must stay out of the journal when the pause changes.
    world.CreateGameObject("b")->AddComponent<Recorder>(journal, "b")->SetEnabled(false);
    journal.clear();
    player.SetPaused(true);
    // Already paused, so no second Pause is sent.
    player.SetPaused(true);
    player.SetPaused(false);
    EXPECT_THAT(journal, ElementsAre("a.Pause", "a.Resume"));
}

}  // namespace
}  // namespace zef::engine
