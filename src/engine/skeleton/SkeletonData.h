#pragma once
// Skeleton data as far as the host plays it: named animations with their durations and
// timeline events (a name with an integer, a number and a text, at a time). Shared by the
// renderers that play it, like an asset. Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace zef::engine {

struct SkeletonEvent {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct SkeletonAnimationClip {
    std::string name;
    float duration = 0;
    struct TimedEvent {
        float time;
        SkeletonEvent event;
    };
    std::vector<TimedEvent> events;  // in time order
};

class SkeletonData {
  public:
    std::string name;

    // Adds or replaces the animation of that name.
    void AddAnimation(std::string animationName, float duration);
    // Throws std::invalid_argument when there is no animation of that name.
    void AddEvent(std::string_view animationName, float time, SkeletonEvent event);
    // Null when there is none.
    const SkeletonAnimationClip* FindAnimation(std::string_view animationName) const;
    const std::vector<SkeletonAnimationClip>& animations() const { return mAnimations; }

  private:
    std::vector<SkeletonAnimationClip> mAnimations;
};

}  // namespace zef::engine
