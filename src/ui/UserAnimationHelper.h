#pragma once
// Start, completion and frame notifications of clip animations for the scripts.
// UserAnimationFrameEvent is the receiver on the animated object: its handlers are named by
// the animation events the helper adds to the clips ("onStart" at time 0, "onComplete" at
// the clip's end, with the clip's name), and by frame, effect and particle events that the
// content puts on clips. A clip gets each added event once, for good: it applies to every
// later play of that clip.
#include <map>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "lua/LuaRef.h"

namespace zef {

using StringCallback = lua::LuaCallback<void(std::string)>;

class UserAnimationFrameEvent : public engine::Behaviour {
  public:
    StringCallback onCompleteCallback;
    StringCallback onStartCallback;
    std::map<std::string, StringCallback> completeCallbackMap;
    std::map<std::string, StringCallback> onStartCallbackMap;
    StringCallback onFrameEventCallback;
    StringCallback onPlayEffectCallback;
    StringCallback onPlayParticleCallback;

    // An empty callback removes the clip's entry.
    void setCompleteCallback(const std::string& clipName, StringCallback callback);
    void setStartCallback(const std::string& clipName, StringCallback callback);

    void onComplete(const std::string& clipName);
    void onStart(const std::string& clipName);
    void onFrameEvent(const std::string& data);
    void onPlayEffect(const std::string& data);
    void onPlayParticle(const std::string& data);
};

class UserAnimationHelper {
  public:
    // Each does nothing for a missing component.
    static void Play(engine::Animation* animation, const std::string& clipName,
                     StringCallback completeCallback, StringCallback frameCallback);
    static void PlayTakeStart(engine::Animation* animation, const std::string& clipName,
                              StringCallback firstFrameCallback, StringCallback completeCallback,
                              StringCallback frameCallback);
    static void PlayAnimator(engine::Animator* animator, const std::string& clipName,
                             StringCallback completeCallback, StringCallback frameCallback);
    static void addCompleteEvent(engine::Animation* animation);
    static void addCompleteEvent(engine::Animator* animator);
    static void addFirstFrameEvent(engine::Animation* animation);
    static void Stop(engine::Animation* animation);
    static void Stop(engine::Animator* animator);

  private:
    static UserAnimationFrameEvent& Receiver(engine::Component& animated);
};

}  // namespace zef
