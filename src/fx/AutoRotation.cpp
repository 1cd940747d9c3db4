/*
 * Three ways of keeping an object turning. Two components add a small rotation per frame, speed
 * times frame time, and differ in the side the step is multiplied from, and so in the axes they
 * turn about. The third has no per-frame work of its own: Start hands a delayed, endlessly
 * repeating turn to the tween system.
 */
#include "fx/AutoRotation.h"

#include <memory>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace zef {

using engine::Quaternion;

namespace {

// Below this squared length the engine treats a vector as zero.
constexpr float kZeroVectorTolerance = 9.9999994e-11f;

}  // namespace

void AutoRotation::Update() {
    const engine::Vector3 speed = EulerAngleSpeed;
    if (!running || speed.x * speed.x + speed.y * speed.y + speed.z * speed.z < kZeroVectorTolerance) return;
    const float dt = engine::Time::deltaTime();
    const Quaternion step = Quaternion::Euler(speed.x * dt, speed.y * dt, speed.z * dt);
    // With the step on the left the turn is about the parent's axes; RotateObject puts it on the
    // right for the object's own axes. Swapping the factors shows as soon as the object is tilted.
    transform().SetLocalRotation(step * transform().localRotation());
}

void RotateObject::Update() {
    const float dt = engine::Time::deltaTime();
    const Quaternion step = Quaternion::Euler(static_cast<float>(xSpeed) * dt, static_cast<float>(ySpeed) * dt,
                                              static_cast<float>(zSpeed) * dt);
    transform().SetLocalRotation(transform().localRotation() * step);
}

void ForeverRotation::Start() {
    if (!(delayTime >= 0 && time > 0)) return;
    engine::GameObject* own = gameObject();
    auto sequence = std::make_shared<engine::Sequence>(own);
    const float seconds = time;
    const float degrees = static_cast<float>(rotationNum);
    // Runs after the delay, when the object may be gone, so it is held weakly and checked. seconds
    // and degrees are copies: field changes made after Start do not reach the turn.
    sequence->AppendInterval(delayTime).AppendCallback([weakOwn = engine::WeakOf(own), seconds, degrees] {
        const auto target = weakOwn.lock();
        if (!target || !target->IsAlive()) return;
        auto turn = std::make_shared<engine::LocalRotateTween>(*target, engine::Vector3{0, 0, degrees}, seconds);
        turn->SetEase(engine::Ease::Linear).SetLoops(-1);
        engine::Tweens::Play(std::move(turn));
    });
    engine::Tweens::Play(std::move(sequence));
}

}  // namespace zef
