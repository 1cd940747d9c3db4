/*
 * Keeps the clips in a plain list searched linearly by name, so an animation has to be added
 * before its events.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <stdexcept>

namespace zef::engine {

void SkeletonData::AddAnimation(std::string animationName, float duration) {
    // Replacing erases the old clip with its events and appends a new, empty one, so pointers from
    // FindAnimation must not be kept across this call.
    std::erase_if(mAnimations, [&](const auto& clip) { return clip.name == animationName; });
    mAnimations.push_back({std::move(animationName), duration, {}});
}

void SkeletonData::AddEvent(std::string_view animationName, float time, SkeletonEvent event) {
    auto clip = std::find_if(mAnimations.begin(), mAnimations.end(),
                             [&](const auto& c) { return c.name == animationName; });
    if (clip == mAnimations.end())
        throw std::invalid_argument("no animation named " + std::string(animationName));
    // Inserting after equal times keeps events in the order added: 0.5 into 0.2, 0.5, 0.9 lands
    // before 0.9.
    const auto at = std::upper_bound(clip->events.begin(), clip->events.end(), time,
                                     [](float t, const auto& e) { return t < e.time; });
    clip->events.insert(at, {time, std::move(event)});
}

const SkeletonAnimationClip* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const auto& clip : mAnimations) {
        if (clip.name == animationName) return &clip;
    }
    return nullptr;
}

}  // namespace zef::engine
