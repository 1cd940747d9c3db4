/*
 * Drives an event system with simulated pointer input and checks which objects get which events,
 * and in what order. A test queues one input and steps the player by a frame, in which the event
 * system finds the target and calls its handlers. Handlers append to one journal owned by the
 * fixture, and most tests compare that whole journal, so an extra, missing or misplaced event
 * fails them. The raycast test skips the input queue and asks the event system directly, which is
 * why it rebuilds the canvases itself.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/Player.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"

namespace zef::engine {
namespace {

// Writes "<object>:<event>" into a shared journal for every pointer event it gets.
class Journal : public Behaviour,
                public IPointerEnterHandler,
                public IPointerExitHandler,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IPointerClickHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
  public:
    // All journals of a test write to the same vector, so the order of events between different
    // objects is recorded too.
    explicit Journal(std::vector<std::string>& entries) : mEntries(entries) {}
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("beginDrag"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("endDrag"); }

  private:
    void Note(const char* what) { mEntries.push_back(gameObject()->name() + ":" + what); }
    std::vector<std::string>& mEntries;
};

// A 200 x 200 screen: "Panel" (100 x 100 at the centre) with "Inner" (40 x 40 at its
// centre) inside, both images; the canvas and the event system beside them.
class EventSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        player.SetScreenSize(200, 200);
        World& world = player.world();
        GameObject* canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        panel = AddImage("Panel", canvas, {100, 100});
        inner = AddImage("Inner", panel, {40, 40});
        world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
        // One frame passes without pointer input before a test begins, so the scene has already
        // run once when the first event arrives.
        player.Step(0.016);
    }
    GameObject* AddImage(const std::string& name, GameObject* parent, Vector2 size) {
        GameObject* object = player.world().CreateGameObject(name, parent);
        object->AddRectTransform().sizeDelta = size;
        object->AddComponent<Image>();
        return object;
    }
    // Gives each input a frame of its own, so enter, exit and drag are worked out between two
    // frames rather than within one.
    void Send(PointerInput::Kind kind, Vector2 at) {
        player.input().PushPointer({kind, at, 0});
        player.Step(0.016);
    }
    // Needs a current event system, which SetUp provides; the pointer is not checked for null.
    EventSystem& System() { return *EventSystem::current(); }

    Player player;
    GameObject* panel = nullptr;
    GameObject* inner = nullptr;
    std::vector<std::string> journal;
};

TEST_F(EventSystemTest, RaycastFindsTheTopmostTargetAndSkipsDisabledOnes) {
    // Panel covers 50 to 150 on both axes and Inner 80 to 120. So (100, 100) is in both, (60, 60)
    // in Panel alone, (10, 10) in neither, and (150, 150) is exactly Panel's corner.
    System().RebuildCanvases();
    EXPECT_EQ(System().RaycastTopmost({100, 100}), inner);  // the child draws over its parent
    EXPECT_EQ(System().RaycastTopmost({60, 60}), panel);
    EXPECT_EQ(System().RaycastTopmost({10, 10}), nullptr);
    EXPECT_EQ(System().RaycastTopmost({150, 150}), panel);  // edges count

    // The flag takes effect with no rebuild in between, while the change of the active state below
    // is followed by one.
    inner->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(System().RaycastTopmost({100, 100}), panel);
    inner->GetComponent<Image>()->raycastTarget = true;
    inner->SetActive(false);
    System().RebuildCanvases();
    EXPECT_EQ(System().RaycastTopmost({100, 100}), panel);
}

TEST_F(EventSystemTest, PointerEventsReachTheNearestHandlingParent) {
    panel->AddComponent<Journal>(journal);  // Inner has no handler of its own
    // The press is also the pointer's first arrival, so enter comes before down. Inner is hit, and
    // its parent Panel gets the events.
    Send(PointerInput::Kind::Down, {100, 100});
    Send(PointerInput::Kind::Up, {100, 100});
    EXPECT_EQ(journal, (std::vector<std::string>{"Panel:enter", "Panel:down", "Panel:up", "Panel:click"}));
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointerOverNestedRectangles) {
    panel->AddComponent<Journal>(journal);
    inner->AddComponent<Journal>(journal);
    Send(PointerInput::Kind::Move, {60, 60});
    // Moving onto Inner does not leave Panel, since Inner is its child, so Panel gets no exit here
    // and no second enter on the way back.
    Send(PointerInput::Kind::Move, {100, 100});
    Send(PointerInput::Kind::Move, {60, 60});
    Send(PointerInput::Kind::Move, {5, 5});
    EXPECT_EQ(journal, (std::vector<std::string>{"Panel:enter", "Inner:enter", "Inner:exit", "Panel:exit"}));
}

TEST_F(EventSystemTest, AReleaseOffThePressedObjectIsNoClick) {
    inner->AddComponent<Journal>(journal);
    Send(PointerInput::Kind::Down, {100, 100});
    // (60, 60) is over Panel, outside Inner. Inner gets its exit first and then still gets the up,
    // because it was the object pressed, but no click.
    Send(PointerInput::Kind::Up, {60, 60});
    EXPECT_EQ(journal, (std::vector<std::string>{"Inner:enter", "Inner:down", "Inner:exit", "Inner:up"}));
}

TEST_F(EventSystemTest, AMovePastTheThresholdDrags) {
    inner->AddComponent<Journal>(journal);
    Send(PointerInput::Kind::Down, {100, 100});
    Send(PointerInput::Kind::Move, {104, 100});  // under the threshold
    // This is 15 from the press point, where the move before was only 4. The drag begins and gets
    // its first drag event in the same frame.
    Send(PointerInput::Kind::Move, {115, 100});
    // (115, 100) is still inside Inner, which ends at 120, so the release counts as a click
    // although a drag took place. The end of the drag comes last.
    Send(PointerInput::Kind::Up, {115, 100});
    EXPECT_EQ(journal, (std::vector<std::string>{"Inner:enter", "Inner:down", "Inner:beginDrag", "Inner:drag",
                                                 "Inner:up", "Inner:click", "Inner:endDrag"}));
}

TEST_F(EventSystemTest, InputIsRoutedOverTheLayoutOfItsOwnMoment) {
    // Something lays the screen out early in the frame (an input script aiming at a target),
    // then an element appears before the event system runs: the press still finds it.
    GameObject* late = nullptr;
    player.AddFrameHook([&] {
        System().RebuildCanvases();
        // The hook runs in every frame, so the check keeps it from adding a second element. The
        // element is added after the rebuild above, so that layout does not contain it.
        if (late == nullptr) {
            late = AddImage("Late", player.world().Find("Canvas"), {20, 20});
            // Offset from the centre (100, 100), this puts the middle of the element at (20, 20),
            // where the press lands, well outside Panel.
            late->rectTransform()->anchoredPosition = {-80, -80};
            late->AddComponent<Journal>(journal);
        }
    });
    Send(PointerInput::Kind::Down, {20, 20});
    EXPECT_EQ(journal, (std::vector<std::string>{"Late:enter", "Late:down"}));
}

TEST_F(EventSystemTest, AHandlerThatDestroysItsObjectEndsTheRoutingSafely) {
    // Destroys its own object while its handler is still running, so nothing of the component may
    // be used after the call.
    struct SelfDestroying : Behaviour, IPointerDownHandler {
        void OnPointerDown(PointerEventData&) override {
            gameObject()->world().DestroyImmediate(gameObject());
        }
    };
    inner->AddComponent<SelfDestroying>();
    Send(PointerInput::Kind::Down, {100, 100});
    // The object that was pressed is gone by now, so the release has to cope with a press whose
    // target no longer exists.
    Send(PointerInput::Kind::Up, {100, 100});
    EXPECT_EQ(player.world().FindByPath("Canvas/Panel/Inner"), nullptr);
}

}  // namespace
}  // namespace zef::engine
