#include "engine/skeleton/SkeletonRenderers.h"

#include "engine/loop/Time.h"

namespace zef::engine {

void SkeletonPlayer::SetSkeletonData(std::shared_ptr<SkeletonData> data) {
    mData = std::move(data);
    mState = mData ? std::make_shared<AnimationState>(mData) : nullptr;
    mStarted = false;
    StartIfNeeded();
}

void SkeletonPlayer::StartIfNeeded() {
    if (mStarted || mState == nullptr) return;
    mStarted = true;
    if (!startingAnimation.empty() && mData->FindAnimation(startingAnimation) != nullptr) {
        mState->SetAnimation(0, startingAnimation, startingLoop);
    }
}

void SkeletonPlayer::Advance(float dt) {
    // Held by a local: a listener may give the renderer new data while the state notifies.
    std::shared_ptr<AnimationState> state = mState;
    if (state != nullptr) state->Update(dt * timeScale);
}

void SkeletonAnimation::Update() {
    Advance(Time::deltaTime());
}

void SkeletonGraphic::Update() {
    Advance(Time::deltaTime());
}

}  // namespace zef::engine
