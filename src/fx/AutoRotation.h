#pragma once
// Components that keep decorations spinning without script help.
#include "engine/object/Component.h"
#include "engine/object/Geometry.h"

namespace zef {

// Turns its object by `EulerAngleSpeed` degrees per second about the parent's axes.
class AutoRotation : public engine::Behaviour {
  public:
    engine::Vector3 EulerAngleSpeed;
    bool running = true;

    void Update() override;
};

// Turns its object by the speeds (degrees per second) about its own local axes.
class RotateObject : public engine::Behaviour {
  public:
    int xSpeed = 0;
    int ySpeed = 0;
    int zSpeed = 0;

    void Update() override;
};

// After `delayTime`, turns its object about its local z axis to `rotationNum` degrees over
// `time` seconds, linearly, starting over forever (with the defaults, one turn every 6 s in
// the negative sense). Nothing runs for a negative delay or a time of 0 or less.
class ForeverRotation : public engine::Behaviour {
  public:
    float delayTime = 0;
    float time = 6;
    int rotationNum = -360;

    void Start() override;
};

}  // namespace zef
