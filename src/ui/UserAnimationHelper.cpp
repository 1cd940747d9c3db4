/*
 * Plays animation clips and passes the events on them to script callbacks. A play call gets or
 * creates the receiver component on the animated object, puts the missing events on its clips,
 * stores the callbacks and only then starts playback. An event that fires names a receiver method,
 * which looks up the callback by clip name and falls back to the general one. The receiver holds
 * one set of callbacks per object, so successive plays share and overwrite it.
 */
#include "ui/UserAnimationHelper.h"

#include <algorithm>

#include "engine/object/GameObject.h"

namespace zef {
namespace {

// An empty callback erases the entry instead of being stored: an empty entry would still be found
// by CallFor and would hide the fallback.
void Store(std::map<std::string, StringCallback>& map, const std::string& clipName, StringCallback callback) {
    if (callback) {
        map[clipName] = std::move(callback);
    } else {
        map.erase(clipName);
    }
}

void CallFor(const std::map<std::string, StringCallback>& map, const StringCallback& fallback,
             const std::string& clipName) {
    // A clip's own entry replaces the fallback; the two are never both called for one event.
    const auto entry = map.find(clipName);
    // Copied: the callback may replace its own entry.
    const StringCallback callback = entry != map.end() ? entry->second : fallback;
    if (callback) callback(clipName);
}

// The copy serves the same end as in CallFor: a callback that starts another play assigns the very
// field it was called from.
void Call(const StringCallback& callback, const std::string& data) {
    const StringCallback copy = callback;
    if (copy) copy(data);
}

// Adds an event calling `handler` with the clip's name at `time`, unless the clip has one.
void AddOnce(engine::AnimationClip& clip, const char* handler, float time) {
    const auto& events = clip.events();
    // Only the handler name is compared, not the time, so an event with this handler that the clip
    // already carries also counts. This keeps repeated plays from stacking events and calling back
    // several times per run.
    if (std::any_of(events.begin(), events.end(), [&](const auto& e) { return e.functionName == handler; }))
        return;
    // The event carries clip.name, and that string becomes the key looked up in the callback maps.
    // A callback stored under any other name is reached only through the fallback.
    clip.AddEvent({time, handler, clip.name, 0, 0});
}

}  // namespace

void UserAnimationFrameEvent::setCompleteCallback(const std::string& clipName, StringCallback callback) {
    Store(completeCallbackMap, clipName, std::move(callback));
}

void UserAnimationFrameEvent::setStartCallback(const std::string& clipName, StringCallback callback) {
    Store(onStartCallbackMap, clipName, std::move(callback));
}

// Reached by its name as text: it must stay equal to the "onComplete" handed to AddOnce, just as
// onStart must match its own.
void UserAnimationFrameEvent::onComplete(const std::string& clipName) {
    CallFor(completeCallbackMap, onCompleteCallback, clipName);
}

void UserAnimationFrameEvent::onStart(const std::string& clipName) {
    CallFor(onStartCallbackMap, onStartCallback, clipName);
}

void UserAnimationFrameEvent::onFrameEvent(const std::string& data) {
    Call(onFrameEventCallback, data);
}
void UserAnimationFrameEvent::onPlayEffect(const std::string& data) {
    Call(onPlayEffectCallback, data);
}
void UserAnimationFrameEvent::onPlayParticle(const std::string& data) {
    Call(onPlayParticleCallback, data);
}

// Reuses the component that is already there, so callbacks stored for other clips of the same
// object survive. The component passed in must be attached to an object.
UserAnimationFrameEvent& UserAnimationHelper::Receiver(engine::Component& animated) {
    engine::GameObject& object = *animated.gameObject();
    if (auto* receiver = object.GetComponent<UserAnimationFrameEvent>()) return *receiver;
    return *object.AddComponent<UserAnimationFrameEvent>();
}

void UserAnimationHelper::addCompleteEvent(engine::Animation* animation) {
    if (animation == nullptr) return;
    Receiver(*animation);
    // Every clip gets the event, not just the one about to play, so a clip started later by other
    // means reports its end too.
    for (const auto& clip : animation->clips()) AddOnce(*clip, "onComplete", clip->length);
}

void UserAnimationHelper::addCompleteEvent(engine::Animator* animator) {
    if (animator == nullptr) return;
    Receiver(*animator);
    // Without a controller there are no clips to mark, but the receiver has been created by now
    // and can still take callbacks.
    if (animator->runtimeAnimatorController() == nullptr) return;
    for (const auto& clip : animator->runtimeAnimatorController()->animationClips()) {
        AddOnce(*clip, "onComplete", clip->length);
    }
}

void UserAnimationHelper::addFirstFrameEvent(engine::Animation* animation) {
    if (animation == nullptr) return;
    Receiver(*animation);
    for (const auto& clip : animation->clips()) AddOnce(*clip, "onStart", 0);
}

void UserAnimationHelper::Play(engine::Animation* animation, const std::string& clipName,
                               StringCallback completeCallback, StringCallback frameCallback) {
    if (animation == nullptr) return;
    UserAnimationFrameEvent& receiver = Receiver(*animation);
    addCompleteEvent(animation);
    // An empty callback here clears the one left by an earlier play of this clip.
    receiver.setCompleteCallback(clipName, std::move(completeCallback));
    // Held once per object, not per clip: each play replaces the frame callback of the one before,
    // even with an empty one.
    receiver.onFrameEventCallback = std::move(frameCallback);
    animation->Play(clipName);
}

void UserAnimationHelper::PlayTakeStart(engine::Animation* animation, const std::string& clipName,
                                        StringCallback firstFrameCallback, StringCallback completeCallback,
                                        StringCallback frameCallback) {
    if (animation == nullptr) return;
    UserAnimationFrameEvent& receiver = Receiver(*animation);
    addFirstFrameEvent(animation);
    addCompleteEvent(animation);
    // The callbacks are in place before Play, so that the event at time 0 finds them.
    receiver.setStartCallback(clipName, std::move(firstFrameCallback));
    receiver.setCompleteCallback(clipName, std::move(completeCallback));
    receiver.onFrameEventCallback = std::move(frameCallback);
    animation->Play(clipName);
}

void UserAnimationHelper::PlayAnimator(engine::Animator* animator, const std::string& clipName,
                                       StringCallback completeCallback, StringCallback frameCallback) {
    if (animator == nullptr) return;
    UserAnimationFrameEvent& receiver = Receiver(*animator);
    addCompleteEvent(animator);
    // Copied here and moved on the next line; in the opposite order the map would be given an
    // emptied callback.
    receiver.setCompleteCallback(clipName, completeCallback);
    // Also set as the fallback, because clipName is what the animator is asked to play while the
    // event reports the clip's own name. Where the two differ, the map lookup misses and this one
    // is called. It equally answers for any other clip of the object that has no entry.
    receiver.onCompleteCallback = std::move(completeCallback);
    receiver.onFrameEventCallback = std::move(frameCallback);
    animator->Play(clipName);
}

void UserAnimationHelper::Stop(engine::Animation* animation) {
    if (animation != nullptr) animation->Stop();
}

void UserAnimationHelper::Stop(engine::Animator* animator) {
    if (animator != nullptr) animator->SetEnabled(false);
}

}  // namespace zef
