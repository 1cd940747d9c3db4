/*
 * Runs tweens on time handed in through Step, which uses up the delay, calls Begin once and then
 * moves the loop time with Seek, which eases it into a fraction for Apply. A finished last loop
 * goes through Finish, which runs the completion callback. Sequence replaces Seek, so its own loop
 * time steps the tweens and callbacks laid out along it.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zef::engine {

float ApplyEase(Ease ease, float t) {
    constexpr float kHalfPi = 1.5707963705062866f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(2 * kHalfPi * t) - 1);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2);
        // The halves meet at 0.5 when t is 0.5; t = 0.75 gives -1 + 2.5 * 0.75 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    }
    return t;
}

// The raw pointer is kept beside the weak one to tell a tween made without a target from one whose
// target is gone, as both have an empty weak pointer.
Tween::Tween(Object* target, float duration)
    : mTarget(target ? target->weak_from_this() : std::weak_ptr<Object>()),
      mTargetId(target),
      mDuration(std::max(0.0f, duration)) {}

Tween& Tween::SetEase(Ease ease) {
    mEase = ease;
    // Eased prefers a curve, so a leftover one would hide the new ease.
    mCurve.reset();
    return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
    mCurve = std::move(curve);
    return *this;
}

Tween& Tween::SetLoops(int loops) {
    mLoops = loops == 0 ? 1 : loops;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    mDelay = std::max(0.0f, seconds);
    mDelayLeft = mDelay;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    mOnComplete = std::move(callback);
    return *this;
}

Object* Tween::target() const {
    auto target = mTarget.lock();
    return target && target->IsAlive() ? target.get() : nullptr;
}

float Tween::Eased(float fraction) const {
    if (mCurve) return mCurve->Evaluate(fraction);
    return mEase == Ease::Linear ? fraction : ApplyEase(mEase, fraction);
}

// A zero duration counts as the end, which also avoids dividing by zero.
void Tween::Seek(float seconds) { Apply(Eased(mDuration > 0 ? seconds / mDuration : 1.0f)); }

void Tween::Kill(bool complete) {
    if (mKilled) return;
    if (complete) {
        // Killed to completion during its delay, a tween has no start values yet, and Apply may
        // need them.
        if (!mBegun) {
            mBegun = true;
            Begin();
        }
        Seek(mDuration);
        Finish();
    }
    mKilled = true;
}

// Both flags are set before the callback runs, so a Kill from inside it returns at once.
void Tween::Finish() {
    mComplete = true;
    mKilled = true;
    if (mOnComplete) {
        auto callback = std::move(mOnComplete);
        callback();
    }
}

bool Tween::Step(float dt) {
    if (mKilled) return false;
    // Objects are destroyed on this thread only, so a target not yet released stays so here.
    if (mTargetId != nullptr && (mTarget.expired() || !mTargetId->IsAlive())) {
        mKilled = true;
        return false;
    }
    if (mDelayLeft > 0) {
        mDelayLeft -= dt;
        if (mDelayLeft > 0) return true;
        // Time beyond the delay goes to the first loop: 0.1 s left and a 0.25 s frame give it 0.15
        // s.
        dt = -mDelayLeft;
        mDelayLeft = 0;
    }
    if (!mBegun) {
        mBegun = true;
        Begin();
    }
    // With a duration of 1, 0.9 elapsed and a step of 1.3 make 2.2: two loops end and 0.2 remains.
    mElapsed += dt;
    // A long frame may finish several loops; each restarts from the start values.
    while (mElapsed >= mDuration) {
        Seek(mDuration);
        // Apply can run outside code that kills this tween; it then ends without completing.
        if (mKilled) return false;
        ++mCompletedLoops;
        if (mLoops >= 0 && mCompletedLoops >= mLoops) {
            Finish();
            return false;
        }
        if (mDuration <= 0) return true;  // an endless loop of nothing: one per frame
        mElapsed -= mDuration;
        Restart();
    }
    Seek(mElapsed);
    return !mKilled;
}

// mBegun stays set, so Begin does not capture new start values on the next run.
void Tween::Rewind() {
    mElapsed = 0;
    mCompletedLoops = 0;
    mKilled = false;
    mComplete = false;
}

// After an interval of 0.5, a part of length 2 starts at 0.5 and the duration becomes 2.5.
void Sequence::Add(Part part) {
    part.start = duration();
    SetDuration(duration() + part.length);
    mParts.push_back(std::move(part));
}

Sequence& Sequence::AppendInterval(float seconds) {
    Add({0, std::max(0.0f, seconds), nullptr, nullptr});
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    Add({0, 0, std::move(callback), nullptr});
    return *this;
}

Sequence& Sequence::Append(std::shared_ptr<Tween> tween) {
    if (!tween) throw std::invalid_argument("a sequence cannot append a missing tween");
    if (tween->loops() < 0) throw std::invalid_argument("a tween inside a sequence cannot loop forever");
    const float length = tween->duration() * static_cast<float>(tween->loops());
    Add({0, length, nullptr, std::move(tween)});
    return *this;
}

void Sequence::Seek(float seconds) {
    for (Part& part : mParts) {
        if (part.done || seconds < part.start) continue;
        if (part.callback) {
            part.done = true;
            part.callback();
        } else if (part.tween) {
            const float local = std::min(seconds - part.start, part.length);
            // Step takes a difference, not a position: with 0.1 already run and local at 0.2, the
            // tween advances by 0.1.
            part.done = !part.tween->Step(local - part.progress);
            part.progress = local;
            // Sums of frame times may fall a hair short of the part's length: end it exactly.
            if (!part.done && local >= part.length) {
                part.tween->Kill(true);
                part.done = true;
            }
        } else {
            part.done = seconds >= part.start + part.length;
        }
    }
}

void Sequence::Restart() {
    for (Part& part : mParts) {
        part.done = false;
        part.progress = 0;
        if (part.tween) part.tween->Rewind();
    }
}

}  // namespace zef::engine
