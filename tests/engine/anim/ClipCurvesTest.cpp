// Animation clips' property curves: read from their file, evaluated on the animated object
// and its children by the clip-list animation and the animator.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/loop/Player.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/ui/Image.h"

namespace zef::engine {
namespace {

// The test framework builds the fixture anew for each test, so the objects of one test live in a
// world that the next doesn't see.
class ClipCurvesTest : public ::testing::Test {
  protected:
    Player player;
};

// A button's press: it shrinks and darkens, its icon turns and fades, all in 0.2 s.
constexpr const char* kPress = R"({
  "curves": [
    {"property": "scale.x", "keys": [[0, 1], [0.2, 0.8]]},
    {"property": "scale.y", "interpolation": "ease", "keys": [[0, 1], [0.2, 0.8]]},
    {"property": "position.x", "interpolation": "constant", "keys": [[0, 0], [0.1, 5]]},
    {"path": "Icon", "property": "rotation.z", "keys": [[0, 0], [0.2, 90]]},
    {"path": "Icon", "property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 0.2, "value": 0}]},
    {"path": "Missing/Child", "property": "scale.x", "keys": [[0, 3]]}
  ],
  "events": [{"time": 0.05, "functionName": "OnPressed"}]
})";

TEST_F(ClipCurvesTest, ClipsMoveTheirObjectAndItsChildrenByTheirCurves) {
    const auto clip = AnimationClip::FromJson("press", kPress);
    // The file gives no length, so it comes from the keys: 0.2 s, not the 0.1 s where the position
    // curve ends or the 0.05 s of the event.
    EXPECT_FLOAT_EQ(clip->length, 0.2f) << "the latest key";
    EXPECT_EQ(clip->events().size(), 1u);
    GameObject* button = player.world().CreateGameObject("Button");
    GameObject* icon = player.world().CreateGameObject("Icon", button);
    // Gives the icon a position that no curve of the clip touches, so a later check can show that
    // it was left alone.
    icon->AddRectTransform().anchoredPosition = {3, 4};
    auto* image = icon->AddComponent<Image>();
    image->color = {1, 0, 0, 1};
    auto* animation = button->AddComponent<Animation>();
    // Leaves it to the Play call below to start the clip.
    animation->playAutomatically = false;
    animation->AddClip(clip);
    // A clip is played by its name, here the one passed to FromJson.
    ASSERT_TRUE(animation->Play("press"));

    // 0.05 s of 0.2 s is a quarter of the way, so the linear scale is 1 + 0.25 * (0.8 - 1) = 0.95.
    // The curve for Missing/Child finds no object, and the others must apply all the same.
    animation->Sample(0.05f);
    EXPECT_NEAR(button->transform().localScale().x, 0.95f, 1e-5) << "linear";
    // The eased share at t = 0.25 is 3t² - 2t³ = 0.1875 - 0.03125 = 0.15625, which puts the scale
    // at 0.96875 where the linear curve is already at 0.95.
    EXPECT_NEAR(button->transform().localScale().y, 1 - 0.2f * 0.15625f, 1e-5) << "eased: slower at the start";
    EXPECT_FLOAT_EQ(button->transform().localPosition().x, 0) << "constant: held until the next key";
    // The rotation is read off a turned x axis: after 22.5 degrees about z its y part is
    // sin(22.5°), about 0.383. Comparing quaternions directly would be ambiguous, as q and -q are
    // the same rotation.
    const Vector3 turned = icon->transform().localRotation().Rotate({1, 0, 0});
    EXPECT_NEAR(turned.y, std::sin(22.5f * 3.14159265f / 180), 1e-5) << "a quarter of 90 degrees about z";
    EXPECT_NEAR(image->color.a, 0.75f, 1e-5);
    EXPECT_FLOAT_EQ(image->color.r, 1) << "other channels stay";
    EXPECT_EQ(icon->rectTransform()->anchoredPosition, (Vector2{3, 4})) << "no position curve on the icon";

    animation->Sample(0.1f);
    // The key at 0.1 s has been reached, so the value jumps from 0 to 5 with nothing in between.
    EXPECT_FLOAT_EQ(button->transform().localPosition().x, 5);
    // One second is far past the end, and the clip doesn't loop. Playback stops, but the last keys
    // are still applied, so the scale rests at 0.8 and not at the value of an earlier sample.
    animation->Sample(1.0f);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_NEAR(button->transform().localScale().x, 0.8f, 1e-5) << "the clip ends in its last pose";
    EXPECT_NEAR(image->color.a, 0, 1e-5);
}

// The animator evaluates the clip of the state it is in every frame, and a screen element's
// position curve moves its anchored position (the layout would undo a local one).
TEST_F(ClipCurvesTest, TheAnimatorEvaluatesItsStatesClipEveryFrame) {
    GameObject* panel = player.world().CreateGameObject("Panel");
    panel->AddRectTransform();
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", AnimationClip::FromJson("idle", R"({"curves": [{"property": "position.y", "keys": [[0, 0]]}]})"));
    controller->AddState("Up", AnimationClip::FromJson("up", R"({"curves": [{"property": "position.y", "keys": [[0, 0], [1, 60]]}]})"));
    // An empty source state means any state, so the trigger works from Idle without naming it.
    controller->AddTransition("", "Go", "Up");
    auto* animator = panel->AddComponent<Animator>();
    animator->SetController(controller);
    animator->SetTrigger("Go");
    // 30 frames of 1/60 s are half of the one-second curve from 0 to 60, so y should be near 30. A
    // frame moves it by 1, and the tolerance of 1.5 leaves room for a transition that costs about
    // a frame.
    for (int frame = 0; frame < 30; ++frame) player.Step(1.0 / 60);
    EXPECT_EQ(animator->currentStateName(), "Up");
    EXPECT_NEAR(panel->rectTransform()->anchoredPosition.y, 30, 1.5);
}

TEST_F(ClipCurvesTest, BadClipFilesAreRefusedNamingTheMember) {
    // Pairs of a file's text and a part of the expected message. Faults inside a list carry their
    // path: curves[0].keys[0][1] is the value of the first key of the first curve.
    const std::pair<const char*, const char*> cases[] = {
        {"[1]", "animation clip 'bad': expected an object"},
        {"{", "not valid JSON"},
        {R"({"curves": [{"property": "size.x", "keys": [[0, 1]]}]})", "curves[0].property: unknown property \"size.x\""},
        {R"({"curves": [{"keys": [[0, 1]]}]})", "curves[0]: a curve needs a \"property\""},
        {R"({"curves": [{"property": "alpha", "keys": []}]})", "curves[0].keys: a curve needs at least one key"},
        {R"({"curves": [{"property": "alpha", "keys": [[0]]}]})", "curves[0].keys[0]: expected [time, value]"},
        {R"({"curves": [{"property": "alpha", "keys": [[0, "x"]]}]})", "curves[0].keys[0][1]: expected a number"},
        {R"({"curves": [{"property": "alpha", "interpolation": "cubic", "keys": [[0, 1]]}]})", "expected \"linear\", \"ease\" or \"constant\""},
        {R"({"length": -1})", ".length: expected 0 or more seconds"},
        {R"({"loop": 1})", ".loop: expected true or false"},
        {R"({"events": [{"time": 0}]})", "events[0]: an event needs a \"time\" and a \"functionName\""},
    };
    // A text that is accepted reaches ADD_FAILURE, which reports it and goes on, so one bad case
    // doesn't hide those after it.
    for (const auto& [text, message] : cases) {
        try {
            AnimationClip::FromJson("bad", text);
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace zef::engine
