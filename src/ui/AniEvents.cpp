/*
 * Passes the text of animation events on, first to the listeners of the component that got it and
 * then to the scripts. Both components share EventCallbacks for the first step and
 * DispatchAnimationFrameEvent for the second. SkeletonEvents has to subscribe by itself: Start
 * finds the renderers, and Watch hooks their animation states. Renderers and subscriptions are
 * held through weak references, so neither side keeps the other alive.
 */
#include "ui/AniEvents.h"

#include "engine/object/GameObject.h"
#include "ui/ScriptChunk.h"

namespace zef {

void DispatchAnimationFrameEvent(const std::string& text) {
    RunScriptChunk("EventManager:dispatchEvent(EventType.EVENT_ANIMATION_FRAME, ", text, ")");
}

void EventCallbacks::Add(StringCallback callback) {
    if (!mCallbacks) mCallbacks.emplace();
    mCallbacks->push_back(std::move(callback));
}

void EventCallbacks::Remove(const StringCallback& callback) {
    if (!mCallbacks) return;
    // Searched from the end, so that of equal entries the latest goes: removing A from A, B, A
    // leaves A, B.
    for (auto it = mCallbacks->rbegin(); it != mCallbacks->rend(); ++it) {
        if (it->Function() == callback.Function()) {
            // erase takes a forward iterator, and base() points one element past `it`, hence the
            // step first. The erase invalidates `it`, so the loop must stop here.
            mCallbacks->erase(std::next(it).base());
            break;
        }
    }
    if (mCallbacks->empty()) mCallbacks.reset();
}

void EventCallbacks::Call(const std::string& text) const {
    if (!mCallbacks) return;
    // Copied: a listener may add or remove listeners.
    const std::vector<StringCallback> callbacks = *mCallbacks;
    for (const auto& callback : callbacks) {
        if (callback) callback(text);
    }
}

void AniEvents::OnEvent(const std::string& eventData) {
    mCallback.Call(eventData);
    DispatchAnimationFrameEvent(eventData);
}

engine::SkeletonGraphic* SkeletonEvents::skeletonGraphic() const {
    auto graphic = mGraphic.lock();
    return graphic != nullptr && graphic->IsAlive() ? graphic.get() : nullptr;
}

engine::SkeletonAnimation* SkeletonEvents::skeletonAnimation() const {
    auto animation = mAnimation.lock();
    return animation != nullptr && animation->IsAlive() ? animation.get() : nullptr;
}

void SkeletonEvents::OnEvent(engine::TrackEntry&, const engine::SkeletonEvent& event) {
    mCallback.Call(event.name);
    DispatchAnimationFrameEvent(event.name);
}

void SkeletonEvents::Watch(const std::shared_ptr<engine::AnimationState>& state) {
    if (state == nullptr) return;
    std::weak_ptr<engine::Object> self = weak_from_this();
    // The state may outlive this component, so the handler captures a weak pointer and does
    // nothing once the component is gone.
    state->Event.Add([self](engine::TrackEntry& entry, const engine::SkeletonEvent& event) {
        auto alive = self.lock();
        if (alive != nullptr && alive->IsAlive())
            static_cast<SkeletonEvents*>(alive.get())->OnEvent(entry, event);
    });
}

void SkeletonEvents::Start() {
    auto* graphic = gameObject()->GetComponent<engine::SkeletonGraphic>();
    auto* animation = gameObject()->GetComponent<engine::SkeletonAnimation>();
    mGraphic = WeakOf(graphic);
    mAnimation = WeakOf(animation);
    if (graphic != nullptr) Watch(graphic->sharedState());
    if (animation != nullptr) Watch(animation->sharedState());
}

}  // namespace zef
