/*
 * Gives scripts keyframes, curves and a set of static calls for starting and stopping tweens. Each
 * starter builds its tween, applies the optional settings through Configure and hands it to
 * Tweens::Play. No tween object is returned to the script, so later control goes by target: Kill
 * and CountOf take the object the tween was started with, while KillAll and Count cover all
 * tweens.
 */
#include "lua/exports/TweenExports.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTween.h"
#include "lua/exports/EngineExports.h"

namespace zef::lua {
namespace {

using namespace zef::engine;

// The options scripts may give a tween when they start it.
void Configure(Tween& tween, std::optional<int> loops, std::optional<AnimationCurve> ease,
               std::optional<std::function<void()>> onComplete) {
    // Only options the script gave are applied; an omitted one leaves the tween's own default in
    // place. The loop count is passed on unchecked. ease and onComplete are this function's own
    // copies, so they can be moved into the tween.
    if (loops) tween.SetLoops(*loops);
    if (ease) tween.SetEase(std::move(*ease));
    if (onComplete) tween.OnComplete(std::move(*onComplete));
}

}  // namespace

void RegisterTweenExports(BindingRegistry& registry) {
    registry.Class<Keyframe>("Engine", "Keyframe")
        .Static("New",
                [](float time, float value, std::optional<float> inTangent, std::optional<float> outTangent) {
                    // Omitted tangents become 0, which makes the curve flat at that key: New(1, 5)
                    // gives time 1, value 5 and both tangents 0.
                    return Keyframe{time, value, inTangent.value_or(0), outTangent.value_or(0)};
                })
        .Describe("", {"time", "value", "inTangent", "outTangent"})
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
    registry.Class<AnimationCurve>("Engine", "AnimationCurve")
        .Static("New",
                [](std::optional<std::vector<Keyframe>> keys) {
                    // Leaving out the list and passing an empty one end the same way, as a curve
                    // without keys, which evaluates to 0 until AddKey is used.
                    return AnimationCurve(keys ? std::move(*keys) : std::vector<Keyframe>{});
                })
        .Describe("", {"keys"})
        .Static("EaseInOut", &AnimationCurve::EaseInOut)
        .Describe("A curve from (timeStart, valueStart) to (timeEnd, valueEnd), flat at both ends",
                  {"timeStart", "valueStart", "timeEnd", "valueEnd"})
        .Static("Linear", &AnimationCurve::Linear)
        .Describe("A straight curve from (timeStart, valueStart) to (timeEnd, valueEnd)",
                  {"timeStart", "valueStart", "timeEnd", "valueEnd"})
        .Method("Evaluate", &AnimationCurve::Evaluate)
        .Describe("The curve's value at the time: 0 without keys", {"time"})
        .Method("AddKey", &AnimationCurve::AddKey)
        .Describe("", {"key"})
        .Property("keys", &AnimationCurve::keys)
        .Property("length", &AnimationCurve::length);
    registry.Class<Tweens>("Engine", "Tweens")
        .Static("Path",
                [](GameObject& target, std::vector<Vector3> path, float duration, std::optional<int> loops,
                   std::optional<AnimationCurve> ease, std::optional<std::function<void()>> onComplete) {
                    // The path is the lambda's own copy and is moved into the tween, so it must
                    // not be read after this line.
                    auto tween = std::make_shared<PathTween>(target, std::move(path), duration);
                    // Configure has to come before Play: the options are then in place when the
                    // tween starts, and the pointer is moved away on the next line, so tween must
                    // not be used after that.
                    Configure(*tween, loops, std::move(ease), std::move(onComplete));
                    Tweens::Play(std::move(tween));
                })
        .Describe("Moves target along the points over the duration",
                  {"target", "path", "duration", "loops", "ease", "onComplete"})
        .Static("LocalRotate",
                [](GameObject& target, Vector3 endEuler, float duration, std::optional<int> loops,
                   std::optional<AnimationCurve> ease, std::optional<std::function<void()>> onComplete) {
                    // A script gives only the end angles, with no starting ones; an endEuler of
                    // (0, 90, 0) asks for a local turn to 90 degrees about y.
                    auto tween = std::make_shared<LocalRotateTween>(target, endEuler, duration);
                    Configure(*tween, loops, std::move(ease), std::move(onComplete));
                    Tweens::Play(std::move(tween));
                })
        .Describe("Turns target to these local angles in degrees over the duration",
                  {"target", "endEuler", "duration", "loops", "ease", "onComplete"})
        .Static("Value",
                [](GameObject& target, float from, float to, float duration,
                   std::function<void(float)> setter, std::optional<int> loops,
                   std::optional<AnimationCurve> ease, std::optional<std::function<void()>> onComplete) {
                    // setter is the one callback a script cannot leave out. Calling an empty
                    // std::function throws std::bad_function_call, so it is refused here, where
                    // the script gets a clear message at the call that caused it and no tween is
                    // created.
                    if (!setter) throw std::invalid_argument("setter must not be nil");
                    // The target is passed by address to tie the tween to that object, which is
                    // how Kill and CountOf can find it; the values themselves go to setter.
                    auto tween = std::make_shared<ValueTween>(&target, from, to, duration, std::move(setter));
                    Configure(*tween, loops, std::move(ease), std::move(onComplete));
                    Tweens::Play(std::move(tween));
                })
        .Describe(
            "Hands setter every value from `from` to `to` over the duration; the tween belongs to target",
            {"target", "from", "to", "duration", "setter", "loops", "ease", "onComplete"})
        .Static("Kill",
                [](GameObject& target, std::optional<bool> complete) {
                    // Without complete the tweens simply stop where they are, since false is
                    // passed; a script must give true to have them put at their end state first.
                    return Tweens::Kill(&target, complete.value_or(false));
                })
        .Describe("Stops target's tweens (with complete, at their end state); gives how many",
                  {"target", "complete"})
        .Static("KillAll",
                [](std::optional<bool> complete) { return Tweens::KillAll(complete.value_or(false)); })
        .Describe("Stops every tween (with complete, at its end state); gives how many", {"complete"})
        .Static("Count", &Tweens::Count)
        .Static("CountOf", [](GameObject& target) { return Tweens::CountOf(&target); })
        .Describe("The number of target's running tweens", {"target"});
}

}  // namespace zef::lua
