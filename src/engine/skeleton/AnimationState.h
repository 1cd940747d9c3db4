#pragma once
// The animation state of a skeleton: numbered tracks, each playing one track entry (an
// animation, looping or not) with further entries queued after it. Update advances every
// track: an entry's events fire as its time passes them, its completion fires at the end of
// each lap (every lap for a looping entry, once for a one-shot one, which then holds its
// last pose), and a queued entry takes over once its delay has run out. Notifications go to
// the entry's own listeners, then to the state's (all tracks). Listeners may set or add
// animations; a track replaced while it is notifying stops notifying.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/log/Multicast.h"
#include "engine/skeleton/SkeletonData.h"

namespace zef::engine {

class TrackEntry : public std::enable_shared_from_this<TrackEntry> {
  public:
    int trackIndex = 0;
    bool loop = false;
    // Seconds from the start of the previous entry (or, on an empty track, from now) before
    // this one starts.
    float delay = 0;
    float trackTime = 0;

    const SkeletonAnimationClip& animation() const { return mAnimation; }
    const std::string& animationName() const { return mAnimation.name; }
    // True once the first lap is over.
    bool isComplete() const { return mLaps > 0; }
    const std::shared_ptr<TrackEntry>& next() const { return mNext; }

    Multicast<TrackEntry&> Complete;
    Multicast<TrackEntry&, const SkeletonEvent&> Event;

  private:
    friend class AnimationState;
    explicit TrackEntry(SkeletonAnimationClip animation) : mAnimation(std::move(animation)) {}

    SkeletonAnimationClip mAnimation;
    int mLaps = 0;
    bool mStarted = false;
    std::shared_ptr<TrackEntry> mNext;
};

class AnimationState {
  public:
    // Track indices run from 0 to kMaxTracks - 1: every track is stepped each frame, so an
    // index far out would cost memory and time on every frame for nothing.
    static constexpr int kMaxTracks = 64;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : mData(std::move(data)) {}

    const std::shared_ptr<const SkeletonData>& data() const { return mData; }
    // Replaces what plays on the track (and drops what was queued). Throws
    // std::invalid_argument when the skeleton has no such animation or the index is outside
    // 0 to kMaxTracks - 1.
    std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, std::string_view animationName, bool loop);
    // Queues after the track's last entry. A delay of 0 or less counts from the previous
    // entry's end (its duration plus the delay). Throws like SetAnimation.
    std::shared_ptr<TrackEntry> AddAnimation(int trackIndex, std::string_view animationName, bool loop,
                                             float delay);
    // The entry playing on the track, or null.
    std::shared_ptr<TrackEntry> GetCurrent(int trackIndex) const;
    void ClearTracks() { mTracks.clear(); }

    void Update(float dt);

    Multicast<TrackEntry&> Complete;
    Multicast<TrackEntry&, const SkeletonEvent&> Event;

  private:
    std::shared_ptr<TrackEntry> MakeEntry(int trackIndex, std::string_view animationName, bool loop);
    void UpdateTrack(std::size_t index, float dt);
    // Fires the events of the entry's current lap in (from, to] and, when `lapEnds`, its
    // completion; false when the track was replaced meanwhile.
    bool Notify(std::size_t index, const std::shared_ptr<TrackEntry>& entry, float from, float to,
                bool lapEnds);

    std::shared_ptr<const SkeletonData> mData;
    std::vector<std::shared_ptr<TrackEntry>> mTracks;
};

}  // namespace zef::engine
