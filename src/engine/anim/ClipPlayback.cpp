/*
 * Moves a playback through its clip's time-ordered events and poses the target. Each step covers
 * the stretch of time since the last one, lap by lap if the clip loops, firing events first and
 * sampling curves last. Events go to one process-wide dispatcher and are dropped while none is
 * set.
 */
#include "engine/anim/ClipPlayback.h"

#include <algorithm>
#include <limits>

namespace zef::engine {
namespace {

AnimationEventDispatcher& Dispatcher() {
    static AnimationEventDispatcher dispatcher;
    return dispatcher;
}

}  // namespace

void AnimationClip::AddEvent(AnimationEvent event) {
    // Finds the place after events of the same time, so those fire in the order they were added.
    const auto at = std::upper_bound(mEvents.begin(), mEvents.end(), event.time,
                                     [](float time, const AnimationEvent& e) { return time < e.time; });
    mEvents.insert(at, std::move(event));
}

void SetAnimationEventDispatcher(AnimationEventDispatcher dispatcher) {
    Dispatcher() = std::move(dispatcher);
}

void DispatchAnimationEvent(GameObject& target, const AnimationEvent& event) {
    if (Dispatcher()) Dispatcher()(target, event);
}

void ClipPlayback::Start(std::shared_ptr<AnimationClip> clip) {
    mClip = std::move(clip);
    mTime = 0;
    mFresh = true;
    // Lets FireBetween notice a handler that started a clip again, even the same one.
    ++mGeneration;
}

bool ClipPlayback::FireBetween(float from, float to, GameObject& target,
                               const std::function<bool()>& stillValid) {
    const unsigned generation = mGeneration;
    // Copied: a handler may add events to the clip while it is being played.
    const std::vector<AnimationEvent> events = mClip->events();
    for (const AnimationEvent& event : events) {
        // The start is left out and the end included, so an event at exactly 1.0 fires in the step
        // to 1.0 and not again in the next.
        if (event.time <= from || event.time > to) continue;
        DispatchAnimationEvent(target, event);
        // stillValid must be asked first: when the handler destroyed this playback, reading its
        // members would be invalid. The null test catches Stop, which leaves the generation as it
        // was.
        if (!stillValid() || generation != mGeneration || mClip == nullptr) return false;
    }
    return true;
}

void ClipPlayback::Step(float dt, GameObject& target, const std::function<bool()>& stillValid) {
    if (mClip == nullptr) return;
    float from = mFresh ? -std::numeric_limits<float>::infinity() : mTime;
    mFresh = false;
    float to = mTime + std::max(dt, 0.0f);
    const float length = mClip->length;
    // With length 2, time 1.5 and dt 3, the target is 4.5: this fires (1.5, 2], then a whole lap,
    // and leaves 0.5 for the call after the loop.
    while (mClip != nullptr && to >= length) {
        if (!FireBetween(from, length, target, stillValid)) return;
        // A looping clip of length 0 ends too, since subtracting its length would never bring the
        // loop to a stop.
        if (!mClip->loop || length <= 0) {
            mTime = length;
            SampleCurves(*mClip, length, target);  // a clip that ends leaves its last pose
            mClip.reset();
            return;
        }
        // The next lap starts with the events at time 0 again.
        to -= length;
        from = -std::numeric_limits<float>::infinity();
    }
    if (!FireBetween(from, to, target, stillValid)) return;
    mTime = to;
    SampleCurves(*mClip, mTime, target);
}

}  // namespace zef::engine
