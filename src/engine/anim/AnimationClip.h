#pragma once
// An animation clip as far as the host needs it: a name, a length in seconds, whether it
// loops, and its animation events (at a time, the handler of that name is called on the
// animated object's components with the event's parameters). Clips are shared: events added
// to a clip apply to every component that plays it.
#include <functional>
#include <string>
#include <vector>

namespace zef::engine {

class GameObject;

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

class AnimationClip {
  public:
    AnimationClip() = default;
    AnimationClip(std::string clipName, float clipLength, bool loops = false)
        : name(std::move(clipName)), length(clipLength), loop(loops) {}

    std::string name;
    float length = 0;
    bool loop = false;

    const std::vector<AnimationEvent>& events() const { return mEvents; }
    // Keeps the events in time order (equal times in the order added).
    void AddEvent(AnimationEvent event);

  private:
    std::vector<AnimationEvent> mEvents;
};

// Animation events are delivered through one dispatcher, which the script layer installs to
// call the handler by name on the object's components (without one, events are dropped).
using AnimationEventDispatcher = std::function<void(GameObject& target, const AnimationEvent& event)>;
void SetAnimationEventDispatcher(AnimationEventDispatcher dispatcher);
void DispatchAnimationEvent(GameObject& target, const AnimationEvent& event);

}  // namespace zef::engine
