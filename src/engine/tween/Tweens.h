#pragma once
// The running tweens of the current player's world, and the calls that start and kill them.
// A hidden scene object "[Tweens]" (kept across scene loads) carries the runner component,
// made on first use; its Update steps every running tween once per frame with the frame's
// scaled time, in the order they were started (a tween started during the step runs from the
// next frame). An exception out of a tween's work is logged as a warning starting with
// kTweenCaughtErrorPrefix (TweenLog.h) and kills that tween; the other tweens go on.
// Without a current player there are no tweens: starting one throws std::logic_error, the
// kills do nothing. Main thread only.
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/tween/Tween.h"

namespace zef::engine {

class TweenRunner : public Component {
  public:
    void Update() override;
    void OnDestroy() override;

    void Add(std::shared_ptr<Tween> tween) { mTweens.push_back(std::move(tween)); }
    const std::vector<std::shared_ptr<Tween>>& tweens() const { return mTweens; }
    // Steps every tween by `dt` seconds and drops the finished ones.
    void StepAll(float dt);

  private:
    std::vector<std::shared_ptr<Tween>> mTweens;
    bool mStepping = false;
};

class Tweens {
  public:
    // Runs `tween` from the next frame step on and gives it back.
    template <typename T>
    static std::shared_ptr<T> Play(std::shared_ptr<T> tween) {
        Start(tween);
        return tween;
    }
    // Kills the running tweens of `target` (none for null); gives how many.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    // Running tweens in all, or of `target`.
    static int Count();
    static int CountOf(const Object* target);

  private:
    static void Start(std::shared_ptr<Tween> tween);
    static TweenRunner* FindRunner();
};

}  // namespace zef::engine
