/*
 * Pushes one float into a material each frame through the shared Sweep, with the image material
 * looked up once in Start and then kept, so an image added later is not picked up.
 */
#include "fx/MoveLightControl.h"

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/render/MaterialOwner.h"

namespace zef {

void LightSweep::Sweep(engine::Material* material, float t) const {
    // The material is null when no live image was found at start or mat was never set; the sweep
    // then does nothing.
    if (material == nullptr) return;
    if (m_type == type1::curve) {
        if (curve) material->SetFloat("_Offset", curve->Evaluate(t));
    } else if (m_type == type1::animation) {
        material->SetFloat("_Offset", ani);
    }
}

std::shared_ptr<engine::Material> LightSweep::ImageMaterial() const {
    for (const auto& component : gameObject()->components()) {
        auto* image = dynamic_cast<engine::MaterialOwner*>(component.get());
        if (image != nullptr && component->IsAlive()) return image->GetMaterial();
    }
    return nullptr;
}

void MoveLightControl4::Start() { mMaterial = ImageMaterial(); }

void MoveLightControl4::Update() {
    time += engine::Time::deltaTime();
    Sweep(mMaterial.get(), time);
}

void MoveLightControlB1::Start() { mMaterial = ImageMaterial(); }

void MoveLightControlB1::Update() { Sweep(mMaterial.get(), engine::Time::time()); }

void MoveLightB1::Update() { Sweep(mat.get(), engine::Time::time()); }

}  // namespace zef
