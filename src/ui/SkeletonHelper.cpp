/*
 * Starts skeleton animations and reports completions through callbacks. A subscription on an
 * AnimationState hears every track, while one on a TrackEntry hears that entry alone.
 * PlaySkeletonAnim uses the first kind and drops it at the first completion;
 * SkeletonAnimationHelper uses the second. Null renderers and empty callbacks are filtered out
 * before anything is subscribed.
 */
#include "ui/SkeletonHelper.h"

#include <exception>

#include "engine/log/EngineLog.h"
#include "engine/object/GameObject.h"
#include "util/Format.h"

namespace zef {
namespace {

void Subscribe(engine::AnimationState* state, TrackCallback handler) {
    // Calling an empty std::function throws std::bad_function_call, so one is refused before the
    // event can store it.
    if (state == nullptr || !handler) return;
    state->Complete.Add(
        [handler = std::move(handler)](engine::TrackEntry& entry) { handler(entry.shared_from_this()); });
}

// Calls `complete` when this entry (only) completes.
void OnEntryComplete(const std::shared_ptr<engine::TrackEntry>& entry, TrackCallback complete) {
    if (!complete) return;
    entry->Complete.Add(
        [complete = std::move(complete)](engine::TrackEntry& done) { complete(done.shared_from_this()); });
}

}  // namespace

void SkeletonHelper::AddCompleteListener(engine::SkeletonAnimation* renderer, TrackCallback handler) {
    if (renderer != nullptr) Subscribe(renderer->AnimationStateOf(), std::move(handler));
}

void SkeletonHelper::AddGrapicsCompleteListener(engine::SkeletonGraphic* renderer, TrackCallback handler) {
    if (renderer != nullptr) Subscribe(renderer->AnimationStateOf(), std::move(handler));
}

bool SkeletonHelper::HasAnimName(engine::SkeletonAnimation* renderer, const std::string& name) {
    try {
        // Missing data is thrown and caught just below, so it ends as a warning and false; a name
        // that is merely absent gives false without a log line.
        if (renderer == nullptr || renderer->skeletonData() == nullptr) {
            throw std::invalid_argument("the renderer has no skeleton data");
        }
        return renderer->skeletonData()->FindAnimation(name) != nullptr;
    } catch (const std::exception& error) {
        engine::EngineLog::Warning(Format("PlaySkeletonAnim Error: {0}", error.what()));
        return false;
    }
}

bool SkeletonHelper::PlaySkeletonAnim(engine::SkeletonAnimation* renderer, const std::string& name,
                                      bool isLoop, std::function<void()> func, bool forceReplay) {
    (void)forceReplay;
    if (renderer == nullptr) {
        engine::EngineLog::Error("PlaySkeletonAnim skeletonAnimation can not be null");
        return false;
    }
    try {
        engine::AnimationState* state = renderer->AnimationStateOf();
        if (state == nullptr || state->data()->FindAnimation(name) == nullptr) {
            engine::EngineLog::Warning(Format("PlaySkeletonAnim animName = {0} not found", name));
            return false;
        }
        // The name was checked first, so an unknown one leaves the track as it was. Since func is
        // subscribed afterwards, a throw here leaves no subscription behind.
        state->SetAnimation(0, name, isLoop);
        if (!isLoop && func) {
            // The id is known only once Add has returned, after the closure was built; the shared
            // box lets the closure read it later.
            auto id = std::make_shared<engine::Multicast<engine::TrackEntry&>::Id>();
            // Weak, because the closure is stored in this state's own Complete event: a shared_ptr
            // there would make the state keep itself alive.
            std::weak_ptr<engine::AnimationState> weakState = renderer->sharedState();
            *id = state->Complete.Add([weakState, id, func = std::move(func)](engine::TrackEntry&) {
                if (auto held = weakState.lock()) held->Complete.Remove(*id);
                func();
            });
        }
        return true;
    } catch (const std::exception& error) {
        engine::EngineLog::Error(Format("PlaySkeletonAnim Error: {0}", error.what()));
        return false;
    }
}

void SkeletonAnimationHelper::Play(engine::GameObject* object, int track, const std::string& name, bool loop,
                                   TrackCallback complete) {
    auto* graphic = object ? object->GetComponent<engine::SkeletonGraphic>() : nullptr;
    // Unlike in PlaySkeletonAnim, a missing component or state is passed over without a log line,
    // and the name is not checked here.
    if (graphic == nullptr || graphic->AnimationStateOf() == nullptr) return;
    OnEntryComplete(graphic->AnimationStateOf()->SetAnimation(track, name, loop), std::move(complete));
}

void SkeletonAnimationHelper::Add(engine::GameObject* object, int track, const std::string& name, bool loop,
                                  float delay, TrackCallback complete) {
    auto* graphic = object ? object->GetComponent<engine::SkeletonGraphic>() : nullptr;
    if (graphic == nullptr || graphic->AnimationStateOf() == nullptr) return;
    OnEntryComplete(graphic->AnimationStateOf()->AddAnimation(track, name, loop, delay), std::move(complete));
}

}  // namespace zef
