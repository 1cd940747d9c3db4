#pragma once
// A tween of a plain number: each step hands the value between `from` and `to` at the eased
// fraction to a setter, so anything a script can set (an opacity, a bar, a volume) can be
// tweened. It belongs to `target` (null for none): it ends quietly once that is destroyed, and
// Tweens::Kill(target) stops it.
#include <functional>

#include "engine/tween/Tween.h"

namespace zef::engine {

class ValueTween : public Tween {
  public:
    ValueTween(Object* target, float from, float to, float duration, std::function<void(float)> setter);

  protected:
    void Apply(float easedFraction) override;

  private:
    float mFrom;
    float mTo;
    std::function<void(float)> mSetter;
};

}  // namespace zef::engine
