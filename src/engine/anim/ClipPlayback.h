#pragma once
// The clock of one playing clip, shared by the clip-list animation and the animator: it
// advances by a frame's time, fires the events the time passed over (the ones at time 0
// included on the first step), then sets what the clip's curves give at the new time. A
// non-looping clip stops at its end, in its last pose; a looping one wraps.
// An event handler may stop the playback or destroy the object: stepping stops then.
#include <functional>
#include <memory>

#include "engine/anim/AnimationClip.h"

namespace zef::engine {

class ClipPlayback {
  public:
    void Start(std::shared_ptr<AnimationClip> clip);
    void Stop() { mClip.reset(); }
    bool playing() const { return mClip != nullptr; }
    const std::shared_ptr<AnimationClip>& clip() const { return mClip; }
    float time() const { return mTime; }

    // `stillValid` is asked after every event (the object is alive, this playback was not
    // replaced); stepping ends when it says no.
    void Step(float dt, GameObject& target, const std::function<bool()>& stillValid);

  private:
    // Fires the events in (from, to]; false when stepping must end.
    bool FireBetween(float from, float to, GameObject& target, const std::function<bool()>& stillValid);

    std::shared_ptr<AnimationClip> mClip;
    float mTime = 0;
    bool mFresh = false;
    unsigned mGeneration = 0;
};

}  // namespace zef::engine
