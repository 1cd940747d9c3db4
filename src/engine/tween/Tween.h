#pragma once
// A tween: a change of something over time, stepped by the tween runner (Tweens.h) once per
// frame with the frame's scaled time. It waits its delay, then runs its duration once per loop
// (a negative loop count loops forever, each loop restarting from the start values), eased by
// an Ease or by an AnimationCurve over 0..1, and completes. Killing it stops it where it is
// (or, asked to complete, jumps to its end first). Tweens are shared objects held by the runner
// while they run; the configuration setters return the tween for chaining. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/object/Object.h"
#include "engine/anim/AnimationCurve.h"

namespace zef::engine {

enum class Ease { Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad };

// `fraction` 0..1 to eased 0..1.
float ApplyEase(Ease ease, float fraction);

class Tween {
  public:
    // `target` is the object the tween changes (null for none): a tween of a destroyed target
    // is killed quietly, and Tweens::Kill(target) finds it.
    Tween(Object* target, float duration);
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    Tween& SetEase(AnimationCurve curve);
    // -1 (or any negative count) loops forever; 0 counts as 1.
    Tween& SetLoops(int loops);
    Tween& SetDelay(float seconds);
    Tween& OnComplete(std::function<void()> callback);

    Object* target() const;
    bool HasTarget(const Object* object) const { return mTargetId == object; }
    float duration() const { return mDuration; }
    int loops() const { return mLoops; }
    int completedLoops() const { return mCompletedLoops; }
    bool isActive() const { return !mKilled; }
    bool isComplete() const { return mComplete; }

    // Stops the tween; with `complete`, first sets its end state and calls its completion.
    void Kill(bool complete = false);
    // Advances by `dt` seconds; false once the tween is over (completed or killed). Errors of
    // the tween's own work propagate; the runner catches them.
    bool Step(float dt);

  protected:
    // Captures the start values; called once, when the delay is over.
    virtual void Begin() {}
    // Sets the state at `easedFraction` of one loop.
    virtual void Apply(float easedFraction) = 0;
    // Moves the loop time to `seconds` (0..duration). Tweens made of other tweens replace it.
    virtual void Seek(float seconds);
    // Called at the start of every loop after the first.
    virtual void Restart() {}
    float Eased(float fraction) const;
    void SetDuration(float seconds) { mDuration = seconds; }

  private:
    friend class Sequence;

    void Finish();
    // Back to the start of the first loop, keeping the start values (sequences loop so).
    void Rewind();

    std::weak_ptr<Object> mTarget;
    const Object* mTargetId;
    float mDuration;
    float mDelay = 0;
    float mElapsed = 0;  // within the current loop, after the delay
    float mDelayLeft = 0;
    int mLoops = 1;
    int mCompletedLoops = 0;
    Ease mEase = Ease::Linear;
    std::optional<AnimationCurve> mCurve;
    std::function<void()> mOnComplete;
    bool mBegun = false;
    bool mKilled = false;
    bool mComplete = false;
};

// Steps laid out in time: intervals, callbacks and finite tweens one after the other. Its
// duration is the sum of its parts, fixed when it starts running.
class Sequence : public Tween {
  public:
    // `target`, when given, is what the sequence works on: Tweens::Kill(target) stops it.
    explicit Sequence(Object* target = nullptr) : Tween(target, 0) {}

    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    // The tween runs inside the sequence (never on its own); its loops must be finite.
    Sequence& Append(std::shared_ptr<Tween> tween);

  protected:
    void Apply(float) override {}
    void Seek(float seconds) override;
    void Restart() override;

  private:
    struct Part {
        float start;
        float length;
        std::function<void()> callback;
        std::shared_ptr<Tween> tween;
        float progress = 0;  // seconds of the part already run
        bool done = false;
    };
    void Add(Part part);

    std::vector<Part> mParts;
};

}  // namespace zef::engine
