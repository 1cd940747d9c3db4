#pragma once
// Turn animation events into game events: each event's text goes to the listeners added
// with AddEventCallback, then to the scripts as
// EventManager:dispatchEvent(EventType.EVENT_ANIMATION_FRAME, TEXT), the text quoted as a
// Lua string. AniEvents receives clip events (handler "OnEvent"); SkeletonEvents listens,
// from its start, to the user events of the skeleton renderers on its object.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonRenderers.h"
#include "ui/UserAnimationHelper.h"

namespace zef {

// The listeners of both components: none until the first is added, none again once the last
// is removed.
class EventCallbacks {
  public:
    void Add(StringCallback callback);
    // Removes the last entry holding this function.
    void Remove(const StringCallback& callback);
    bool isNone() const { return !mCallbacks.has_value(); }
    void Call(const std::string& text) const;

  private:
    std::optional<std::vector<StringCallback>> mCallbacks;
};

class AniEvents : public engine::Behaviour {
  public:
    EventCallbacks mCallback;

    void OnEvent(const std::string& eventData);
    void AddEventCallback(StringCallback callback) { mCallback.Add(std::move(callback)); }
    void removeEventCallback(const StringCallback& callback) { mCallback.Remove(callback); }
};

class SkeletonEvents : public engine::Behaviour {
  public:
    EventCallbacks mCallback;

    engine::SkeletonGraphic* skeletonGraphic() const;
    engine::SkeletonAnimation* skeletonAnimation() const;

    void OnEvent(engine::TrackEntry& trackEntry, const engine::SkeletonEvent& event);
    void AddEventCallback(StringCallback callback) { mCallback.Add(std::move(callback)); }
    void removeEventCallback(const StringCallback& callback) { mCallback.Remove(callback); }

    void Start() override;

  private:
    void Watch(const std::shared_ptr<engine::AnimationState>& state);

    std::weak_ptr<engine::SkeletonGraphic> mGraphic;
    std::weak_ptr<engine::SkeletonAnimation> mAnimation;
};

// Hands `text` to the scripts as an animation-frame game event.
void DispatchAnimationFrameEvent(const std::string& text);

}  // namespace zef
