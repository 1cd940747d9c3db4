/*
 * Runs a state machine over clips: each Sample first lets a set trigger change the state, then
 * steps the clip of the state it is in. Entering a state, by Play, by a transition or through
 * SetController, restarts its clip.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"

namespace zef::engine {

void AnimatorController::AddState(std::string stateName, std::shared_ptr<AnimationClip> clip) {
    states.push_back({std::move(stateName), std::move(clip)});
}

void AnimatorController::AddTransition(std::string from, std::string trigger, std::string to) {
    transitions.push_back({std::move(from), std::move(trigger), std::move(to)});
}

// The first state of that name wins. The pointer is into `states`, so adding a state may
// invalidate it.
const AnimatorController::State* AnimatorController::FindState(std::string_view stateName) const {
    for (const State& state : states) {
        if (state.name == stateName) return &state;
    }
    return nullptr;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (const State& state : states) {
        if (state.clip != nullptr && std::find(clips.begin(), clips.end(), state.clip) == clips.end()) {
            clips.push_back(state.clip);
        }
    }
    return clips;
}

// Triggers already set survive the change and can act on the new controller. A null or empty one
// leaves no current state.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    mController = std::move(controller);
    mState.clear();
    mPlayback.Stop();
    if (mController != nullptr && !mController->states.empty()) Play(mController->states.front().name);
}

bool Animator::Play(std::string_view stateName) {
    const AnimatorController::State* state = mController ? mController->FindState(stateName) : nullptr;
    if (state == nullptr) return false;
    mState = state->name;
    mPlayback.Start(state->clip);
    return true;
}

void Animator::TakeTransition() {
    if (mController == nullptr) return;
    // List order decides between matches, and one transition at most is taken per call; a second
    // set trigger waits for the next Sample. The trigger is spent even if Play finds no target
    // state.
    for (const auto& transition : mController->transitions) {
        if ((!transition.from.empty() && transition.from != mState) ||
            !mTriggers.contains(transition.trigger))
            continue;
        mTriggers.erase(transition.trigger);
        Play(transition.to);
        return;
    }
}

void Animator::Sample(float dt) {
    TakeTransition();
    std::weak_ptr<Object> self = weak_from_this();
    mPlayback.Step(dt, *gameObject(), [&] {
        auto alive = self.lock();
        // Order matters: enabled() reads this component, which is valid only once the lock has
        // succeeded.
        return alive != nullptr && alive->IsAlive() && enabled();
    });
}

// Runs even with nothing playing, as a trigger may start a clip.
void Animator::Update() {
    Sample(Time::deltaTime());
}

}  // namespace zef::engine
