/*
 * Blends linearly between two numbers and passes the result to a callback on every Apply; timing
 * and easing come from Tween.
 */
#include "engine/tween/ValueTween.h"

namespace zef::engine {

ValueTween::ValueTween(Object* target, float from, float to, float duration, std::function<void(float)> setter)
    : Tween(target, duration), mFrom(from), mTo(to), mSetter(std::move(setter)) {}

void ValueTween::Apply(float easedFraction) {
    mSetter(mFrom + (mTo - mFrom) * easedFraction);
}

}  // namespace zef::engine
