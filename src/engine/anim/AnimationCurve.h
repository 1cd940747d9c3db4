#pragma once
// A curve of keys (time, value, in and out tangents) evaluated with cubic Hermite
// interpolation between keys and held flat beyond the first and last key.
#include <vector>

namespace zef::engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    const std::vector<Keyframe>& keys() const { return mKeys; }
    int length() const { return static_cast<int>(mKeys.size()); }
    // Inserts in time order; gives its index.
    int AddKey(float time, float value);
    // 0 for a curve without keys.
    float Evaluate(float time) const;

  private:
    std::vector<Keyframe> mKeys;
};

}  // namespace zef::engine
