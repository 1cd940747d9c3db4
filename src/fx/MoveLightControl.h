#pragma once
// Light sweeps: each writes the float "_Offset" of a material every frame, read from a curve
// at some time (mode `curve`, only when a curve is set) or from `ani`, a value an animation
// drives (mode `animation`). They differ in the material and the clock:
//   MoveLightControl4   the own object's UI image material; its own clock (`time`, the frame
//                       times summed since it started);
//   MoveLightControlB1  the own object's UI image material; the time since the game started;
//   MoveLightB1         its `mat`, when set; the time since the game started.
// The UI image is found at start as the own object's engine::MaterialOwner.
#include <memory>
#include <optional>

#include "engine/object/Component.h"
#include "engine/render/Material.h"
#include "engine/anim/AnimationCurve.h"

namespace zef {

enum class LightSweepMode : int { curve = 0, animation = 1 };

class LightSweep : public engine::Behaviour {
  public:
    using type1 = LightSweepMode;

    type1 m_type = type1::curve;
    std::optional<engine::AnimationCurve> curve;
    float ani = 0;

  protected:
    // Writes "_Offset" of `material` (when there is one) for the clock reading `t`.
    void Sweep(engine::Material* material, float t) const;
    // The material of the own object's UI image, or null.
    std::shared_ptr<engine::Material> ImageMaterial() const;
};

class MoveLightControl4 : public LightSweep {
  public:
    float time = 0;

    void Start() override;
    void Update() override;

  private:
    std::shared_ptr<engine::Material> mMaterial;
};

class MoveLightControlB1 : public LightSweep {
  public:
    void Start() override;
    void Update() override;

  private:
    std::shared_ptr<engine::Material> mMaterial;
};

class MoveLightB1 : public LightSweep {
  public:
    std::shared_ptr<engine::Material> mat;

    void Update() override;
};

}  // namespace zef
