/*
 * Samples a cubic curve held by four scene objects and moves another object along it. GetBezier
 * blends the four current positions; GetBeziers calls it for the inner points and takes the two
 * ends directly. The demo component samples once when it is enabled and gives the list to a path
 * tween, so curve objects moved later do not alter the sampled points.
 */
#include "fx/BezierAnimation.h"

#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "fx/BezierLineTool.h"

namespace zef {

using engine::Vector3;

namespace {

Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector3 PositionOf(const engine::SceneRef<engine::Transform>& point, const char* name) {
    if (!point) throw std::logic_error(std::string("the Bezier curve has no ") + name);
    return point->position();
}

}  // namespace

Vector3 BezierAnimation::GetBezier(float t) const {
    const Vector3 p0 = PositionOf(beginPoint, "beginPoint"), p1 = PositionOf(beginControl, "beginControl");
    const Vector3 p2 = PositionOf(endControl, "endControl"), p3 = PositionOf(endPoint, "endPoint");
    // Three rounds of blending, from 4 points to 3, 2 and 1. With x = 0, 1, 2, 3 and t = 0.5:
    // first 0.5, 1.5, 2.5, then 1, 2, then 1.5.
    const Vector3 a = LerpUnclamped(p0, p1, t), b = LerpUnclamped(p1, p2, t), c = LerpUnclamped(p2, p3, t);
    const Vector3 d = LerpUnclamped(a, b, t), e = LerpUnclamped(b, c, t);
    return LerpUnclamped(d, e, t);
}

std::vector<Vector3> BezierAnimation::GetBeziers(int count) const {
    // A count of 2 or less, negative ones included, needs no check: the loop does not run and just
    // the two ends come back.
    if (count > 2) BezierLineTool::CheckSampleCount(count, "count");
    std::vector<Vector3> points{PositionOf(beginPoint, "beginPoint")};
    for (int i = 2; i <= count - 1; ++i) {
        // For count 4, i is 2 and 3, giving t = 1/3 and 2/3.
        points.push_back(GetBezier(static_cast<float>(i - 1) / static_cast<float>(count - 1)));
    }
    points.push_back(PositionOf(endPoint, "endPoint"));
    return points;
}

void BezierAnimation::Start() {
    if (engine::Application::isPlaying()) gameObject()->SetActive(false);
}

void BezierAnimationDemo::OnEnable() {
    const BezierAnimation* curve = bezierAnimation.get();
    if (curve == nullptr) return;
    engine::GameObject& own = *gameObject();
    own.transform().SetPosition(PositionOf(curve->beginPoint, "beginPoint"));
    auto tween = std::make_shared<engine::PathTween>(own, curve->GetBeziers(40), curve->Time, 10);
    tween->SetEase(curve->timeCurve).SetLoops(IsLoop ? -1 : 1);
    engine::Tweens::Play(std::move(tween));
}

void BezierAnimationDemo::OnDisable() { engine::Tweens::Kill(gameObject()); }

}  // namespace zef
