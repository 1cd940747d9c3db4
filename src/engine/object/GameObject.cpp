#include "engine/object/GameObject.h"

#include "engine/object/World.h"

namespace zef::engine {

GameObject::GameObject(World& world, std::string name, CreateKey) : Object(std::move(name)), mWorld(world) {}

GameObject::~GameObject() {
    // Children first, then the components, while this object is still whole: a destroyed
    // subtree is freed through its top, and a destructor may look at its object.
    mChildren.clear();
    mComponents.clear();
}

RectTransform& GameObject::AddRectTransform() {
    if (RectTransform* existing = rectTransform()) return *existing;
    mWorld.NoteHierarchyChanged();  // whoever kept the old transform must look again
    auto rect = std::make_unique<RectTransform>(*this);
    rect->SetLocalPosition(mTransform->localPosition());
    rect->SetLocalRotation(mTransform->localRotation());
    rect->SetLocalScale(mTransform->localScale());
    mTransform = rect.get();
    mRectTransform = std::move(rect);
    return *mRectTransform;
}

void GameObject::SetActive(bool active) {
    if (mActiveSelf == active) return;
    mActiveSelf = active;
    mWorld.RefreshHierarchy(*this);
}

void GameObject::SetParent(GameObject* parent) {
    mWorld.Reparent(*this, parent);
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& child : mChildren) {
        if (child->IsAlive() && child->name() == name) return child.get();
    }
    return nullptr;
}

std::string GameObject::Path() const {
    return mParent ? mParent->Path() + "/" + name() : name();
}

void GameObject::AttachComponent(std::shared_ptr<Component> component) {
    mWorld.AttachComponent(*this, std::move(component));
}

}  // namespace zef::engine
