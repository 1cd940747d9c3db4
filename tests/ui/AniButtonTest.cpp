/*
 * Tests the click, sound, hover and locking rules of AniButton and AniButton2, plus ButtonSound.
 * Each test builds its buttons through AddButton, sends pointer events at screen coordinates,
 * advances frames with Step, then checks the click counters, the button state and the recorded
 * script calls. TakeCalls also empties that record, so each check sees just what happened since
 * the previous one.
 */
#include "ui/AniButton.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "ui/UiTestKit.h"

namespace zef {
namespace {

using engine::PointerInput;
using Kind = engine::PointerInput::Kind;

// Buttons on the 400 x 400 screen: "Left" centred at (100, 200), "Right" at (300, 200).
class AniButtonTest : public testing::UiTest {
  protected:
    // DefaultSound and IsClick are static and outlive a test, so a value left by one test would
    // change the next.
    void SetUp() override {
        UiTest::SetUp();
        AniButton::DefaultSound.clear();
        AniButton::IsClick = false;
    }
    template <typename B>
    B* AddButton(const std::string& name, float x, int* clicks) {
        // The position is an offset from the screen centre, 200: x = 100 gives -100 and x = 300
        // gives 100.
        engine::GameObject* object = AddElement(name, screen, {x - 200, 0});
        object->AddComponent<engine::Image>();
        B* button = object->AddComponent<B>();
        // The listener keeps the pointer, so the counter must outlive the button's last click; the
        // tests pass fixture members.
        button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }
    void Click(float x) {
        Pointer(Kind::Down, {x, 200});
        Pointer(Kind::Up, {x, 200});
    }
    int leftClicks = 0;
    int rightClicks = 0;
};

// Both clicks land before the next Step. The first one wins, and the second loses its sound as
// well as its click.
TEST_F(AniButtonTest, OneClickPerFrameAcrossAllButtons) {
    AniButton* left = AddButton<AniButton>("Left", 100, &leftClicks);
    AniButton* right = AddButton<AniButton>("Right", 300, &rightClicks);
    left->SoundEffect = "left";
    right->SoundEffect = "right";
    Step();
    Click(100);
    Click(300);
    Step();
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 0);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"sound:left"}));
    Click(300);  // the next frame lets a click through again
    Step();
    EXPECT_EQ(rightClicks, 1);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"sound:right"}));
}

TEST_F(AniButtonTest, SoundFallsBackToTheDefaultAndAHostileNameStaysText) {
    AniButton* button = AddButton<AniButton>("Left", 100, &leftClicks);
    struct Case {
        const char* own;
        const char* fallback;
        std::vector<std::string> calls;
    };
    // Each row gives the button's own name, the default and the expected calls. A name of only
    // spaces or tabs counts as empty, and when both are blank nothing is called. The last two rows
    // hold quotes, a backslash, a line break and closing brackets, which would end a Lua string
    // early if pasted into source; they must arrive unchanged.
    const Case cases[] = {
        {"tap", "pop", {"sound:tap"}},
        {"", "pop", {"sound:pop"}},
        {" \t", "pop", {"sound:pop"}},
        {"", "  ", {}},
        {"", "", {}},
        {"x') os.exit(3) --", "", {"sound:x') os.exit(3) --"}},
        {"a\\'b\nc]]", "", {"sound:a\\'b\nc]]"}},
    };
    // The counter is never reset, so it climbs by one per row and ends at 7.
    int expectedClicks = 0;
    for (const Case& c : cases) {
        button->SoundEffect = c.own;
        AniButton::SetDefaultSound(c.fallback);
        Step();
        Click(100);
        Step();
        EXPECT_EQ(leftClicks, ++expectedClicks) << c.own;  // the click fires with or without a sound
        EXPECT_EQ(TakeCalls(), c.calls) << c.own;
    }
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
}

TEST_F(AniButtonTest, PointerInsideIsTrackedOnlyForTintAndSpriteSwap) {
    AniButton* button = AddButton<AniButton>("Left", 100, &leftClicks);
    for (const auto transition :
         {engine::Selectable::Transition::ColorTint, engine::Selectable::Transition::SpriteSwap,
          engine::Selectable::Transition::Animation, engine::Selectable::Transition::None}) {
        button->transition = transition;
        // The flag is cleared by hand so that a true value below can only come from this round's
        // move.
        button->IsPointerInside = false;
        Pointer(Kind::Move, {100, 200});
        Step();
        const bool tracks = transition == engine::Selectable::Transition::ColorTint ||
                            transition == engine::Selectable::Transition::SpriteSwap;
        EXPECT_EQ(button->IsPointerInside, tracks) << static_cast<int>(transition);
        // (5, 5) is off the button, so the flag must be false afterwards for all four transitions.
        Pointer(Kind::Move, {5, 5});
        Step();
        EXPECT_FALSE(button->IsPointerInside);
    }
}

// LockedButton is shared by all AniButton2 objects. While one button holds it, another's press
// leaves that button's mButtonState at 0 and doesn't take the lock over; releasing the holder
// clears both its state and the lock.
TEST_F(AniButtonTest, ASecondButtonCannotBePressedWhileTheFirstHoldsTheLock) {
    AniButton2* left = AddButton<AniButton2>("Left", 100, &leftClicks);
    AniButton2* right = AddButton<AniButton2>("Right", 300, &rightClicks);
    Step();
    Pointer(Kind::Down, {100, 200});
    Step();
    EXPECT_EQ(AniButton2::LockedButton(), left);
    EXPECT_EQ(left->mButtonState, 2);
    // A second finger: the event system sees one pointer, so the other press goes straight
    // to the handler, as a second touch would.
    engine::PointerEventData touch(engine::EventSystem::current());
    right->OnPointerDown(touch);
    EXPECT_EQ(right->mButtonState, 0);
    EXPECT_EQ(AniButton2::LockedButton(), left);
    Pointer(Kind::Up, {100, 200});
    Step();
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(left->mButtonState, 0);
    EXPECT_EQ(AniButton2::LockedButton(), nullptr);
    Click(300);
    Step();
    EXPECT_EQ(rightClicks, 1);
}

TEST_F(AniButtonTest, ANavigationMoveDuringThePressSwallowsTheClick) {
    AniButton2* button = AddButton<AniButton2>("Left", 100, &leftClicks);
    Step();
    Pointer(Kind::Down, {100, 200});
    Step();
    // The move below is meant for the selected object, so the press must have selected this button
    // first; otherwise the rest would prove nothing.
    ASSERT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), button->gameObject());
    engine::EventSystem::current()->Move(engine::MoveDirection::Left);
    EXPECT_EQ(button->mButtonState, 0);
    // The release comes over the button, as in a normal click, but the move has already put the
    // state back to 0, so it doesn't count.
    Pointer(Kind::Up, {100, 200});
    Step();
    EXPECT_EQ(leftClicks, 0);
    Click(100);  // an ordinary press afterwards clicks
    Step();
    EXPECT_EQ(leftClicks, 1);
}

TEST_F(AniButtonTest, PressAndReleaseSetTheAnimatorTriggersAndDisablingFreesTheLock) {
    AniButton2* button = AddButton<AniButton2>("Left", 100, &leftClicks);
    auto* animator = button->gameObject()->AddComponent<engine::Animator>();
    button->transition = engine::Selectable::Transition::Animation;
    Step();
    Pointer(Kind::Down, {100, 200});
    Step();
    EXPECT_TRUE(animator->IsTriggerSet("Pressed"));
    EXPECT_FALSE(animator->IsTriggerSet("Normal"));  // the base transition is off
    // The button is disabled while still pressed and no release follows, so disabling alone has to
    // free the lock.
    button->gameObject()->SetActive(false);
    EXPECT_EQ(AniButton2::LockedButton(), nullptr);
    button->gameObject()->SetActive(true);
    // State and trigger are put back by hand, so the checks below can only pass through the new
    // press and release.
    button->mButtonState = 0;
    animator->ResetTrigger("Pressed");
    Click(100);
    Step();
    EXPECT_TRUE(animator->IsTriggerSet("Pressed"));
    EXPECT_TRUE(animator->IsTriggerSet("Selected"));
    EXPECT_EQ(leftClicks, 1);
}

TEST_F(AniButtonTest, ButtonSoundGivesTheButtonItsSoundWhenItStarts) {
    AniButton* button = AddButton<AniButton>("Left", 100, &leftClicks);
    button->gameObject()->AddComponent<ButtonSound>()->SoundName = "chime";
    // SoundName has to be set before this Step, as the name is handed over when the component
    // starts.
    Step();
    EXPECT_EQ(button->SoundEffect, "chime");
}

}  // namespace
}  // namespace zef
