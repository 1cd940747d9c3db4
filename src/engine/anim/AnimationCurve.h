#pragma once
// A curve of keys with tangents, evaluated by cubic Hermite interpolation between neighbouring
// keys (a key leaving or the next arriving with an infinite tangent holds its value until the
// next key) and held at the first and last key's value outside them. Light sweeps read a value from
// one; tweens ease by one; input forwarders keep named ones. Plain data.
#include <vector>

namespace zef::engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // From (timeStart, valueStart) to (timeEnd, valueEnd), flat at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 without keys; the only key's value with one.
    float Evaluate(float time) const;
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return mKeys; }
    int length() const { return static_cast<int>(mKeys.size()); }

  private:
    std::vector<Keyframe> mKeys;
};

}  // namespace zef::engine
