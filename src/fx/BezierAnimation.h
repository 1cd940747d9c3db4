#pragma once
// A cubic Bézier curve held by four scene objects (start, two controls, end), and a component
// that moves its own object along such a curve with a path tween.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/SceneRef.h"
#include "engine/anim/AnimationCurve.h"

namespace zef {

// Its points are reference positions: when the game runs, its own object is switched off at
// start. It does nothing per frame.
class BezierAnimation : public engine::Behaviour {
  public:
    engine::AnimationCurve timeCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::SceneRef<engine::Transform> beginPoint;
    engine::SceneRef<engine::Transform> beginControl;
    engine::SceneRef<engine::Transform> endPoint;
    engine::SceneRef<engine::Transform> endControl;
    float Time = 1;  // seconds of one pass

    // De Casteljau at `t` (not clamped) over the current world positions. Throws
    // std::logic_error when one of the four objects is missing.
    engine::Vector3 GetBezier(float t) const;
    // The start, `count` - 2 points between, the end.
    std::vector<engine::Vector3> GetBeziers(int count) const;

    void Start() override;
};

class BezierAnimationDemo : public engine::Behaviour {
  public:
    bool IsLoop = true;
    engine::SceneRef<BezierAnimation> bezierAnimation;

    // Starts the path tween along the curve (40 points, resolution 10, eased by its curve).
    void OnEnable() override;
    // Stops the tweens of the own object without completing them.
    void OnDisable() override;
};

}  // namespace zef
