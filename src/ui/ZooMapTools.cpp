/*
 * Gives access to a marker's target while it lives, and measures the drawn area of an object tree
 * by merging renderer bounds.
 */
#include "ui/ZooMapTools.h"

#include "engine/render/Renderer.h"

namespace zef {

// Null once the object is gone or no longer alive. The pointer does not keep the object alive, so
// ask again rather than store it.
engine::GameObject* ZooMapParkComp::target() const {
    auto object = mTarget.lock();
    return object != nullptr && object->IsAlive() ? object.get() : nullptr;
}

engine::Rect ZooMapTools::GetDrawRect(engine::GameObject* obj) {
    if (obj == nullptr) return {};
    constexpr float kMinimumSide = 6.18f;
    const auto sprites = obj->GetComponentsInChildren<engine::SpriteRenderer>(true);
    engine::Bounds box;
    // Starts from a real renderer, so the default box does not count towards the area.
    if (!sprites.empty()) box = sprites.front()->bounds();
    for (const auto* sprite : sprites) box.Encapsulate(sprite->bounds());
    const auto meshes = obj->GetComponentsInChildren<engine::MeshRenderer>(false);
    if (!meshes.empty() && sprites.empty()) box = meshes.front()->bounds();
    for (const auto* mesh : meshes) {
        box.Encapsulate(mesh->bounds());
        // The square is centred on the box as grown so far, this mesh included.
        const engine::Vector3 half{kMinimumSide / 2, kMinimumSide / 2, 0};
        box.Encapsulate(engine::Bounds{box.center, half});
    }
    const engine::Vector3 low = box.min();
    const engine::Vector3 size = box.size();
    return {low.x, low.y, size.x, size.y};
}

}  // namespace zef
