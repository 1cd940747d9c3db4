// UserAnimationHelper with its receiver, SkeletonHelper, SkeletonAnimationHelper, AniEvents
// and SkeletonEvents, driven from Lua as the game's scripts drive them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/skeleton/SkeletonRenderers.h"
#include "ui/AniEvents.h"
#include "ui/UiTestKit.h"
#include "ui/UserAnimationHelper.h"

namespace zef {
namespace {

using engine::AnimationClip;

class AnimationHelpersTest : public testing::UiTest {
  protected:
    // note(tag) returns a callback that appends "tag:text" to the global calls table, which
    // TakeCalls reads. For example, note("first") called with "pop" records "first:pop". H is the
    // short name the scripts below use for UserAnimationHelper.
    void SetUp() override {
        UiTest::SetUp();
        object = player.world().CreateGameObject("Hero");
        Runtime().DoString(R"(
            H = Host.Zef.UserAnimationHelper
            function note(tag) return function(text) calls[#calls + 1] = tag .. ":" .. tostring(text) end end)");
    }
    // Must run before a test uses pop, spin or the Lua global anim. Automatic play is off, so no
    // clip event fires until the test plays something.
    engine::Animation* AddAnimation() {
        auto* animation = object->AddComponent<engine::Animation>();
        animation->playAutomatically = false;
        pop = std::make_shared<AnimationClip>("pop", 0.5f);
        spin = std::make_shared<AnimationClip>("spin", 0.25f);
        animation->AddClip(pop);
        animation->AddClip(spin);
        Runtime().Global().Set("anim", animation);
        return animation;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Step();
    }
    // Counts by handler name, which shows whether a helper added its event to a clip twice.
    static int CountEvents(const AnimationClip& clip, const std::string& handler) {
        int count = 0;
        for (const auto& event : clip.events()) count += event.functionName == handler ? 1 : 0;
        return count;
    }

    engine::GameObject* object = nullptr;
    // Shared with the Animation component, so events that the helper adds to a clip can be
    // inspected here, and events added here are seen by the component.
    std::shared_ptr<AnimationClip> pop, spin;
};

// The completion event stays on the clip between calls while the callback is stored apart from it.
// The second Play must therefore replace the callback without adding another event, or
// "second:pop" would be recorded twice.
TEST_F(AnimationHelpersTest, PlayAddsTheCompletionOnceAndTheLatestCallbackWins) {
    AddAnimation();
    Runtime().DoString(R"(
        H.Play(anim, "pop", note("first"), nil)
        H.Play(anim, "pop", note("second"), note("frame")))");
    EXPECT_EQ(CountEvents(*pop, "onComplete"), 1);
    EXPECT_EQ(CountEvents(*spin, "onComplete"), 1);  // every clip of the component
    // The completion is an ordinary clip event placed at the clip's length, 0.5 s, with the clip's
    // name as its text; that is where the "pop" in "second:pop" comes from.
    EXPECT_FLOAT_EQ(pop->events().back().time, 0.5f);
    EXPECT_EQ(pop->events().back().stringParameter, "pop");
    Frames(40);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"second:pop"}));
}

TEST_F(AnimationHelpersTest, ANoneCallbackFallsBackToTheDefaultAndFrameEventsReachTheirCallbacks) {
    AddAnimation();
    pop->AddEvent({0.1f, "onFrameEvent", "spark", 0, 0});
    pop->AddEvent({0.2f, "onPlayEffect", "boom", 0, 0});
    // The first Play comes before GetComponent because the helper provides the receiver component.
    // The second Play passes nil, which must drop "own" and leave the receiver's default to
    // answer. The expected order follows the clip: 0.1 s, 0.2 s, then the completion at 0.5 s.
    Runtime().DoString(R"(
        H.Play(anim, "pop", note("own"), nil)
        receiver = anim.gameObject:GetComponent("UserAnimationFrameEvent")
        receiver.onCompleteCallback = note("default")
        receiver.onPlayEffectCallback = note("effect")
        H.Play(anim, "pop", nil, note("frame")))");
    Frames(40);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"frame:spark", "effect:boom", "default:pop"}));
}

// As with the completion event, the start event goes on every clip of the component, not just the
// one played.
TEST_F(AnimationHelpersTest, PlayTakeStartCallsTheStartBeforeTheCompletion) {
    AddAnimation();
    Runtime().DoString(R"(H.PlayTakeStart(anim, "spin", note("start"), note("done"), nil))");
    EXPECT_EQ(CountEvents(*spin, "onStart"), 1);
    EXPECT_EQ(CountEvents(*pop, "onStart"), 1);
    Frames(30);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"start:spin", "done:spin"}));
    // Calling the add functions again must leave a single event per clip, and Stop must accept
    // nil.
    Runtime().DoString(R"(H.addFirstFrameEvent(anim) H.addCompleteEvent(anim) H.Stop(anim) H.Stop(nil))");
    EXPECT_EQ(CountEvents(*spin, "onStart"), 1);
}

TEST_F(AnimationHelpersTest, PlayAnimatorMakesTheCallbackTheDefaultForEveryClip) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("idle", std::make_shared<AnimationClip>("idle", 0.2f));
    controller->AddState("jump", std::make_shared<AnimationClip>("jump", 0.3f));
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(controller);
    Runtime().Global().Set("animator", animator);
    Runtime().DoString(R"(H.PlayAnimator(animator, "jump", note("cb"), nil))");
    Frames(30);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"cb:jump"}));
    // Played on the animator directly, without the helper. The callback given for "jump" still
    // answers, now with "idle", because it was stored as the default and not tied to one clip.
    animator->Play("idle");
    Frames(30);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"cb:idle"}));
    Runtime().DoString(R"(H.Stop(animator))");
    EXPECT_FALSE(animator->enabled());
}

// Adds two skeleton renderers on the same data: scene sits on the Hero object, graphic on a
// separate Badge object.
class SkeletonHelpersTest : public AnimationHelpersTest {
  protected:
    void SetUp() override {
        // The base set-up has to run first, since it creates the object that scene is added to.
        AnimationHelpersTest::SetUp();
        data = std::make_shared<engine::SkeletonData>();
        data->AddAnimation("walk", 0.25f);
        data->AddAnimation("wave", 0.25f);
        // Only "wave" carries a user event, "step" at 0.1 s.
        data->AddEvent("wave", 0.1f, {"step", 0, 0, {}});
        scene = object->AddComponent<engine::SkeletonAnimation>();
        scene->SetSkeletonData(data);
        graphic = player.world().CreateGameObject("Badge")->AddComponent<engine::SkeletonGraphic>();
        graphic->SetSkeletonData(data);
        // scene is the component itself but badge is the game object, so scripts that need the
        // graphic fetch it with GetComponent.
        Runtime().Global().Set("scene", scene);
        Runtime().Global().Set("badge", graphic->gameObject());
        Runtime().DoString("S = Host.Zef.SkeletonHelper A = Host.Zef.SkeletonAnimationHelper");
    }
    std::shared_ptr<engine::SkeletonData> data;
    engine::SkeletonAnimation* scene = nullptr;
    engine::SkeletonGraphic* graphic = nullptr;
};

// A looping play must never call back, however often the animation comes round. A one-shot calls
// back on its first completion and then lets go of the callback.
TEST_F(SkeletonHelpersTest, PlaySkeletonAnimCallsBackOnceForAOneShotAndNeverForALoop) {
    Runtime().DoString(
        R"(ok = S.PlaySkeletonAnim(scene, "walk", true, function() calls[#calls + 1] = "loop" end))");
    EXPECT_TRUE(Runtime().Global().Get<bool>("ok"));
    Frames(40);
    EXPECT_TRUE(TakeCalls().empty());
    Runtime().DoString(
        R"(S.PlaySkeletonAnim(scene, "wave", false, function() calls[#calls + 1] = "once" end, true))");
    Frames(40);
    // Started on the animation state directly, so a listener left behind by the helper would
    // record a second "once".
    scene->AnimationStateOf()->SetAnimation(0, "wave", false);  // a later completion: no second call
    Frames(40);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"once"}));
}

// An unknown animation and a nil renderer both give false and a log line instead of a Lua error,
// so the script runs on to its last line.
TEST_F(SkeletonHelpersTest, PlaySkeletonAnimAndHasAnimNameReportFailures) {
    Runtime().DoString(R"(
        missing = S.PlaySkeletonAnim(scene, "fly", false, nil)
        none = S.PlaySkeletonAnim(nil, "walk", false, nil)
        has, lacks = S.HasAnimName(scene, "walk"), S.HasAnimName(scene, "fly"))");
    EXPECT_FALSE(Runtime().Global().Get<bool>("missing"));
    EXPECT_FALSE(Runtime().Global().Get<bool>("none"));
    EXPECT_TRUE(Runtime().Global().Get<bool>("has"));
    EXPECT_FALSE(Runtime().Global().Get<bool>("lacks"));
    EXPECT_TRUE(log.Contains("PlaySkeletonAnim animName = fly not found"));
    EXPECT_TRUE(log.Contains("PlaySkeletonAnim skeletonAnimation can not be null"));
}

// These listeners belong to the renderer, not to one play. They hear animations started directly
// on the state, on track 2 as well as track 0. The nil renderer in the last call must be
// tolerated.
TEST_F(SkeletonHelpersTest, CompleteListenersHearEveryTrack) {
    Runtime().DoString(R"(
        S.AddCompleteListener(scene, function(entry) calls[#calls + 1] = "scene:" .. entry.animationName end)
        S.AddGrapicsCompleteListener(badge:GetComponent("SkeletonGraphic"),
                                     function(entry) calls[#calls + 1] = "ui:" .. entry.animationName end)
        S.AddCompleteListener(nil, function() end))");
    scene->AnimationStateOf()->SetAnimation(2, "walk", false);
    graphic->AnimationStateOf()->SetAnimation(0, "wave", false);
    Frames(20);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"scene:walk", "ui:wave"}));
}

TEST_F(SkeletonHelpersTest, AnimationHelperPlaysAndQueuesWithACallbackOnThatEntryOnly) {
    // The 0.5 delay counts from the end of "walk": 0.25 + 0.5 = 0.75 s. Each callback is tied to
    // its own entry, so "queued" stays silent when "walk" completes. The play on Hero has no
    // callback and must record nothing.
    Runtime().DoString(R"(
        A.Play(badge, 1, "walk", false, function(entry) calls[#calls + 1] = "played:" .. entry.animationName end)
        A.Add(badge, 1, "wave", false, 0.5, function(entry) calls[#calls + 1] = "queued:" .. entry.animationName end)
        A.Play(Host.Engine.GameObject.Find("Hero"), 0, "walk", false, nil))");
    Frames(20);  // walk ends at 0.25 s; wave starts at 0.75 s
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"played:walk"}));
    Frames(40);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"queued:wave"}));
}

TEST_F(SkeletonHelpersTest, TrackIndicesOutsideTheLimitAreClearErrors) {
    // pcall turns each rejected track into text, so one failure doesn't stop the loop. A track
    // that was wrongly accepted would show up as "played". The values lie just below the range,
    // just above it and far beyond it; 63 is then played outside pcall because it is valid.
    Runtime().DoString(R"(
        results = {}
        for _, track in ipairs({-1, 64, 10000000, 2147483647}) do
            local ok, err = pcall(A.Play, badge, track, "walk", false, nil)
            results[#results + 1] = ok and "played" or tostring(err)
        end
        A.Play(badge, 63, "walk", false, nil))");
    const auto results = Runtime().Global().Get<std::vector<std::string>>("results");
    const std::vector<std::string> expected = {"not -1", "a track index is 0 to 63, not 64", "not 10000000",
                                               "not 2147483647"};
    // Asserted, not just expected, because the loop below indexes results by the size of expected.
    ASSERT_EQ(results.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_THAT(results[i], ::testing::HasSubstr(expected[i]));
    EXPECT_NE(graphic->AnimationStateOf()->GetCurrent(63), nullptr) << "the last track plays";
}

TEST_F(AnimationHelpersTest, AniEventsHandsTheTextToListenersThenToTheScriptsAsText) {
    engine::Animation* animation = AddAnimation();
    auto* events = object->AddComponent<AniEvents>();
    pop->AddEvent({0.1f, "OnEvent", "abc", 0, 0});
    // The quote, bracket, backslash and line break must reach both receivers as plain text and not
    // be run as script.
    pop->AddEvent({0.2f, "OnEvent", "x'); os.exit(4) --\\\n", 0, 0});
    Runtime().Global().Set("events", events);
    // The callback is kept in a global because note returns a new function on every call; the
    // later removal has to pass the same one.
    Runtime().DoString(R"(
        listener = note("listener")
        events:AddEventCallback(listener))");
    animation->Play("pop");
    Frames(40);
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"listener:abc", "frame:abc", "listener:x'); os.exit(4) --\\\n",
                                        "frame:x'); os.exit(4) --\\\n"}));
    Runtime().DoString("events:removeEventCallback(listener)");
    EXPECT_TRUE(events->mCallback.isNone());
    animation->Play("pop");
    Frames(40);
    // Listeners are called before the scripts, so a listener still attached would put
    // "listener:abc" at the front.
    EXPECT_EQ(TakeCalls().front(), "frame:abc");
}

TEST_F(SkeletonHelpersTest, SkeletonEventsForwardUserEventsOfBothRenderers) {
    auto* events = object->AddComponent<SkeletonEvents>();
    // Without this frame there would be no subscription yet when "wave" plays, and its "step"
    // event would go unheard.
    Step();  // subscribes when it starts
    EXPECT_EQ(events->skeletonAnimation(), scene);
    scene->AnimationStateOf()->SetAnimation(0, "wave", false);
    Frames(20);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"frame:step"}));
}

}  // namespace
}  // namespace zef
