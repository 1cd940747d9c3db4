/*
 * Plays clips on numbered tracks and reports their timed events and finished laps. Each track slot
 * holds the head of a chain of entries linked through mNext. Update advances every head, Notify
 * raises what falls inside the time just covered, and a queued entry replaces the head once its
 * delay has passed. Listeners may change tracks while they are being called, so tracks are
 * addressed by index and playback of an entry stops as soon as it is no longer the head.
 */
#include "engine/skeleton/AnimationState.h"

#include <stdexcept>
#include <string>

namespace zef::engine {

std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int trackIndex, std::string_view animationName,
                                                      bool loop) {
    if (trackIndex < 0 || trackIndex >= kMaxTracks) {
        throw std::invalid_argument("a track index is 0 to " + std::to_string(kMaxTracks - 1) + ", not " +
                                    std::to_string(trackIndex));
    }
    const SkeletonAnimationClip* clip = mData ? mData->FindAnimation(animationName) : nullptr;
    if (clip == nullptr) throw std::invalid_argument("Animation not found: " + std::string(animationName));
    auto entry = std::shared_ptr<TrackEntry>(new TrackEntry(*clip));
    entry->trackIndex = trackIndex;
    entry->loop = loop;
    // Growing the list here lets both callers index it with trackIndex directly; a bad index or
    // name has thrown by now, leaving the tracks untouched.
    if (mTracks.size() <= static_cast<std::size_t>(trackIndex))
        mTracks.resize(static_cast<std::size_t>(trackIndex) + 1);
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, std::string_view animationName,
                                                         bool loop) {
    std::shared_ptr<TrackEntry> entry = MakeEntry(trackIndex, animationName, loop);
    entry->mStarted = true;
    // Replacing the head also takes the entries queued behind the old one off the track.
    mTracks[static_cast<std::size_t>(trackIndex)] = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int trackIndex, std::string_view animationName,
                                                         bool loop, float delay) {
    std::shared_ptr<TrackEntry> entry = MakeEntry(trackIndex, animationName, loop);
    std::shared_ptr<TrackEntry>& slot = mTracks[static_cast<std::size_t>(trackIndex)];
    if (slot == nullptr) {
        entry->delay = delay > 0 ? delay : 0;
        slot = entry;
        return entry;
    }
    TrackEntry* last = slot.get();
    while (last->mNext != nullptr) last = last->mNext.get();
    // A positive delay counts from the previous entry's start; zero or less counts from the end of
    // its first lap. After a clip of duration 2, a delay of -0.5 becomes 1.5, so the new entry
    // starts 0.5 before that end.
    entry->delay = delay > 0 ? delay : last->mAnimation.duration + delay;
    last->mNext = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int trackIndex) const {
    if (trackIndex < 0 || static_cast<std::size_t>(trackIndex) >= mTracks.size()) return nullptr;
    const auto& entry = mTracks[static_cast<std::size_t>(trackIndex)];
    // An entry still waiting out its delay on an empty track is not current yet, so the result is
    // null.
    return entry != nullptr && entry->mStarted ? entry : nullptr;
}

void AnimationState::Update(float dt) {
    if (dt < 0) dt = 0;
    for (std::size_t index = 0; index < mTracks.size(); ++index) UpdateTrack(index, dt);
}

void AnimationState::UpdateTrack(std::size_t index, float dt) {
    // Held by value so the entry outlives a listener that replaces it on the track.
    std::shared_ptr<TrackEntry> entry = mTracks[index];
    if (entry == nullptr) return;
    if (!entry->mStarted) {
        // The first entry of an empty track waits out its delay.
        entry->delay -= dt;
        if (entry->delay > 0) return;
        // Time beyond the delay is played, not lost: a delay of 0.3 with a dt of 0.5 leaves -0.2,
        // so the clip starts with 0.2.
        dt = -entry->delay;
        entry->delay = 0;
        entry->mStarted = true;
    }
    const float duration = entry->mAnimation.duration;
    float from = entry->trackTime;
    const float to = from + dt;
    entry->trackTime = to;
    bool fresh = from == 0 && entry->mLaps == 0;
    if (duration <= 0) {
        // A clip without length completes a single lap, looping or not; the range from -1 to 0
        // lets its events at time 0 fire.
        if (entry->mLaps == 0 && !Notify(index, entry, -1, 0, true)) return;
    } else if (entry->loop || entry->mLaps == 0) {
        // Each lap end inside (from, to] completes a lap.
        while (true) {
            // Notify raises mLaps, which moves this end forward on each pass. A looping clip of
            // duration 2 going from 1.5 to 4.5 reports 1.5 to 2, then a full lap, then the start
            // of the third up to 0.5.
            const float lapEnd = static_cast<float>(entry->mLaps + 1) * duration;
            const float lapStart = lapEnd - duration;
            const float localFrom = fresh ? -1 : from - lapStart;
            fresh = false;
            if (to < lapEnd) {
                if (!Notify(index, entry, localFrom, to - lapStart, false)) return;
                break;
            }
            if (!Notify(index, entry, localFrom, duration, true)) return;
            from = lapEnd;
            fresh = entry->loop;  // the next lap's events at time 0 fire too
            // The single lap is over, but trackTime keeps growing on later updates so that a
            // queued entry's delay can still run out.
            if (!entry->loop) break;
        }
    }
    // A queued entry takes over once its delay (from this entry's start) has run out.
    const std::shared_ptr<TrackEntry> next = entry->mNext;
    if (next != nullptr && mTracks[index] == entry && entry->trackTime >= next->delay) {
        const float carried = entry->trackTime - next->delay;
        next->mStarted = true;
        mTracks[index] = next;
        // The next entry receives the overshoot in the same update: time 2.3 against a delay of 2
        // passes on 0.3. The recursion lets one long step run through several short entries.
        if (carried > 0) UpdateTrack(index, carried);
    }
}

// Returns false once a listener has put something else on the track, and the caller must then stop
// advancing this entry.
bool AnimationState::Notify(std::size_t index, const std::shared_ptr<TrackEntry>& entry, float from, float to,
                            bool lapEnds) {
    const auto replaced = [&] { return index >= mTracks.size() || mTracks[index] != entry; };
    for (const auto& timed : entry->mAnimation.events) {
        // The range excludes from and includes to, so adjoining steps do not repeat an event on
        // their border; a from of -1 admits events at time 0.
        if (timed.time <= from || timed.time > to) continue;
        entry->Event.Raise([&](const auto& listener) { listener(*entry, timed.event); });
        Event.Raise([&](const auto& listener) { listener(*entry, timed.event); });
        if (replaced()) return false;
    }
    if (!lapEnds) return true;
    entry->mLaps += 1;
    entry->Complete.Raise([&](const auto& listener) { listener(*entry); });
    Complete.Raise([&](const auto& listener) { listener(*entry); });
    return !replaced();
}

}  // namespace zef::engine
