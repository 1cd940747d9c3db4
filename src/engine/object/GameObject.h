#pragma once
// A scene object: a name, an active flag, a place in the hierarchy, a transform and the
// components it owns. Made only by `World::CreateGameObject`; the world owns root objects,
// a parent owns its children, and an object owns its components (all as shared pointers).
// Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/ComponentList.h"
#include "engine/object/Transform.h"

namespace zef::engine {

class World;

class GameObject final : public Object {
    struct CreateKey {
        explicit CreateKey() = default;
    };

  public:
    GameObject(World& world, std::string name, CreateKey);
    ~GameObject() override;

    World& world() const { return mWorld; }
    Transform& transform() const { return *mTransform; }
    // The layout rectangle, when the object is a screen element; null otherwise.
    RectTransform* rectTransform() const { return mRectTransform.get(); }
    // Turns the transform into a RectTransform, keeping its local values, and gives it.
    RectTransform& AddRectTransform();

    bool activeSelf() const { return mActiveSelf; }
    // Active itself and every ancestor active.
    bool activeInHierarchy() const { return mActiveInHierarchy; }
    // Calls OnEnable / OnDisable (and Awake for the first activation) down the hierarchy.
    void SetActive(bool active);

    GameObject* parent() const { return mParent; }
    // Null makes it a root object. Throws std::invalid_argument when `parent` is this object,
    // one of its descendants, of another world, or not alive.
    void SetParent(GameObject* parent);
    const std::vector<std::shared_ptr<GameObject>>& children() const { return mChildren; }
    // The first live direct child of that name, or null.
    GameObject* FindChild(std::string_view name) const;
    // Names from the root down, joined by "/".
    std::string Path() const;

    // Makes a T, attaches it and, when the object is active, calls Awake then OnEnable.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    // Live components only, in the order they were added.
    template <typename T>
    T* GetComponent() const {
        for (const auto& component : mComponents) {
            if (auto* match = dynamic_cast<T*>(component.get()); match && match->IsAlive()) return match;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> matches;
        CollectComponents(matches);
        return matches;
    }
    // This object first, then its descendants depth-first; inactive objects are skipped
    // unless `includeInactive`.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !mActiveInHierarchy) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : mChildren) {
            if (!child->IsAlive()) continue;
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> matches;
        CollectComponentsInChildren(matches, includeInactive);
        return matches;
    }
    // Every component, dead ones included until their destruction is carried out. A destroyed
    // object keeps listing its components and children until its memory is released.
    const ComponentList& components() const { return mComponents; }

  private:
    friend class World;

    void AttachComponent(std::shared_ptr<Component> component);
    template <typename T>
    void CollectComponents(std::vector<T*>& matches) const {
        for (const auto& component : mComponents) {
            if (auto* match = dynamic_cast<T*>(component.get()); match && match->IsAlive())
                matches.push_back(match);
        }
    }
    template <typename T>
    void CollectComponentsInChildren(std::vector<T*>& matches, bool includeInactive) const {
        if (!includeInactive && !mActiveInHierarchy) return;
        CollectComponents(matches);
        for (const auto& child : mChildren) {
            if (child->IsAlive()) child->CollectComponentsInChildren(matches, includeInactive);
        }
    }

    World& mWorld;
    GameObject* mParent = nullptr;
    std::vector<std::shared_ptr<GameObject>> mChildren;
    ComponentList mComponents;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
    bool mSurvivesSceneLoad = false;
    // Held in the object, not allocated apart: most objects keep a plain transform all their
    // life. A screen element's RectTransform takes its place for good.
    Transform mPlainTransform{*this};
    std::unique_ptr<RectTransform> mRectTransform;
    Transform* mTransform = &mPlainTransform;
};

}  // namespace zef::engine
