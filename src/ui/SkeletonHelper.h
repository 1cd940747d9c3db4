#pragma once
// Skeleton animation helpers for the scripts: listen to completions, ask for an animation,
// play one on track 0 with a one-shot completion call, and play or queue animations on an
// interface-layer skeleton with a completion callback on that entry alone.
#include <functional>
#include <memory>
#include <string>

#include "engine/skeleton/SkeletonRenderers.h"

namespace zef {

using TrackCallback = std::function<void(std::shared_ptr<engine::TrackEntry>)>;

class SkeletonHelper {
  public:
    // Each subscribes `handler` to every completion of the renderer's animation state;
    // nothing for a missing renderer (or one without skeleton data).
    static void AddCompleteListener(engine::SkeletonAnimation* renderer, TrackCallback handler);
    static void AddGrapicsCompleteListener(engine::SkeletonGraphic* renderer, TrackCallback handler);
    static bool HasAnimName(engine::SkeletonAnimation* renderer, const std::string& name);
    // Sets the animation on track 0; for a one-shot animation, `func` is called at the first
    // completion that follows, on any track. Logs and gives false on failure; forceReplay is
    // accepted and has no effect.
    static bool PlaySkeletonAnim(engine::SkeletonAnimation* renderer, const std::string& name, bool isLoop,
                                 std::function<void()> func, bool forceReplay);
};

class SkeletonAnimationHelper {
  public:
    // Both do nothing when the object has no SkeletonGraphic.
    static void Play(engine::GameObject* object, int track, const std::string& name, bool loop,
                     TrackCallback complete);
    static void Add(engine::GameObject* object, int track, const std::string& name, bool loop, float delay,
                    TrackCallback complete);
};

}  // namespace zef
