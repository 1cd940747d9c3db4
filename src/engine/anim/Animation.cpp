/*
 * Plays one clip at a time out of a list: Play picks the clip, Start may do so automatically, and
 * Update moves the ClipPlayback on by the frame's time.
 */
#include "engine/anim/Animation.h"

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"

namespace zef::engine {

void Animation::AddClip(std::shared_ptr<AnimationClip> added) {
    // Null must stay out of the list, since the name lookups dereference each entry.
    if (added == nullptr) return;
    std::erase_if(mClips, [&](const auto& existing) { return existing->name == added->name; });
    if (clip == nullptr) clip = added;
    mClips.push_back(std::move(added));
}

// Searches added clips only; a default assigned straight to `clip` is not found by name.
std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
    for (const auto& candidate : mClips) {
        if (candidate->name == name) return candidate;
    }
    return nullptr;
}

bool Animation::Play() {
    if (clip == nullptr) return false;
    mPlayback.Start(clip);
    return true;
}

bool Animation::Play(std::string_view name) {
    std::shared_ptr<AnimationClip> found = GetClip(name);
    if (found == nullptr) return false;
    mPlayback.Start(std::move(found));
    return true;
}

bool Animation::IsPlaying(std::string_view name) const {
    return mPlayback.playing() && mPlayback.clip()->name == name;
}

void Animation::Sample(float dt) {
    // An event handler may destroy this component during the step, so the check goes through a
    // weak pointer instead of `this`.
    std::weak_ptr<Object> self = weak_from_this();
    mPlayback.Step(dt, *gameObject(), [&] {
        auto alive = self.lock();
        return alive != nullptr && alive->IsAlive();
    });
}

void Animation::Start() {
    if (playAutomatically && !isPlaying()) Play();
}

void Animation::Update() {
    if (isPlaying()) Sample(Time::deltaTime());
}

}  // namespace zef::engine
