#pragma once
// The world: owns every scene object (root objects directly, the rest through their parents)
// and drives their components' lifecycle. The player calls its frame passes; everyone else
// creates, finds and destroys objects through it. Main thread only.
//
// Destruction: `Destroy` marks the object (and its children and components) not alive at
// once and carries the destruction out at the end of the frame; `DestroyImmediate` carries it
// out now. Carrying it out calls, children first, on each object: OnDisable of its live
// components, then OnDestroy of its awoken components, in the order they were added. The
// memory of an object destroyed during a frame or a callback is released when that frame or
// callback is over, so a component may destroy itself from its own hook.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/GameObject.h"

namespace zef::engine {

class RoutineScheduler;

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // How deep objects may nest (a root is at depth 1): the hierarchy is walked recursively,
    // so a runaway script gets an error instead of overflowing the stack.
    static constexpr int kMaxHierarchyDepth = 1000;

    // A new active object at the root or as the last child of `parent`. Throws
    // std::invalid_argument when `parent` is not alive, belongs to another world or is
    // already at kMaxHierarchyDepth.
    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);

    // Both take a scene object or a component; null and already destroyed objects are ignored.
    void Destroy(Object* object);
    void DestroyImmediate(Object* object);

    // The object's root (the object itself when it is a root) survives `LoadScene`.
    void DontDestroyOnLoad(GameObject* object);
    // Destroys now every root object not marked to survive, with everything under it.
    void LoadScene(std::string sceneName);
    const std::string& sceneName() const { return mSceneName; }
    // Destroys now every object, survivors included.
    void DestroyAll();

    // An active object of that name, depth-first from the roots; a name with "/" is a path
    // (see FindByPath) whose objects must all be active.
    GameObject* Find(std::string_view nameOrPath) const;
    // "a/b/c": the root object a, its child b, b's child c; active or not. An empty part
    // gives null; one leading "/" is allowed.
    GameObject* FindByPath(std::string_view path) const;

    // Live components on active objects (any object with `includeInactive`), in the order
    // they were added.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* component : mComponents) {
            if (auto* match = dynamic_cast<T*>(component); match && IsFindable(*component, includeInactive)) {
                return match;
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> matches;
        for (Component* component : mComponents) {
            if (auto* match = dynamic_cast<T*>(component); match && IsFindable(*component, includeInactive)) {
                matches.push_back(match);
            }
        }
        return matches;
    }
    // Live root objects in creation order.
    std::vector<GameObject*> RootObjects() const;

    // The routines of this world's components.
    RoutineScheduler& routines() { return *mRoutines; }

    // Changes whenever an object is created, destroyed, moved, activated or deactivated, or a
    // component is added, destroyed, enabled or disabled: what was found by walking the
    // hierarchy (a canvas's elements) is still valid while it stays the same.
    std::uint64_t hierarchyVersion() const { return mHierarchyVersion; }

  private:
    friend class GameObject;
    friend class Component;
    friend class Player;

    // While one is open, destroyed objects are kept in memory (see the class comment).
    class DispatchScope {
      public:
        explicit DispatchScope(World& world) : mWorld(world) { ++mWorld.mDispatchDepth; }
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

      private:
        World& mWorld;
    };

    enum FrameHook { kFixedUpdate, kUpdate, kLateUpdate, kOnGUI, kFrameHookCount };

    // Frame passes, called by the player inside a DispatchScope.
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunOnGUI();
    void RunEndOfFrame();
    void BroadcastPause(bool paused);

    template <FrameHook hook, void (Component::*callback)()>
    void RunFrameHook();
    void RebuildFrameHookLists();

    void AttachComponent(GameObject& object, std::shared_ptr<Component> component);
    void RefreshHierarchy(GameObject& object);
    void RefreshComponent(Component& component);
    void Reparent(GameObject& object, GameObject* parent);
    std::shared_ptr<GameObject> Detach(GameObject& object);
    void MarkNotAlive(GameObject& object);
    void DestroyObjectNow(GameObject& object);
    // Destroys the object and its subtree, already marked not alive, but leaves it listed under its parent (or among
    // the roots): whoever destroys many siblings takes them out in one pass.
    void TearDown(GameObject& object);
    // Moves the destroyed entries of `objects` to the graveyard.
    void HandToGraveyard(std::vector<std::shared_ptr<GameObject>>& objects);
    void DestroyComponentNow(Component& component);
    void Unregister(Component& component);
    // Drops the holes of mComponents once they are half of it.
    void CompactComponents();
    void ReleaseGraveyard();
    GameObject* WalkPath(std::string_view path, bool activeOnly) const;
    static bool IsFindable(const Component& component, bool includeInactive);

    void NoteHierarchyChanged() { ++mHierarchyVersion; }

    std::unique_ptr<RoutineScheduler> mRoutines;
    std::uint64_t mHierarchyVersion = 0;
    std::vector<std::shared_ptr<GameObject>> mRoots;
    // Every attached, not yet destroyed component, in the order they were added; null where
    // one was destroyed since the last compaction.
    std::vector<Component*> mComponents;
    std::size_t mComponentHoles = 0;
    std::array<std::vector<Component*>, kFrameHookCount> mFrameHookLists;
    bool mFrameHookListsDirty = false;
    bool mStartsPending = false;
    std::vector<std::weak_ptr<Object>> mPendingDestroy;
    std::vector<std::shared_ptr<Object>> mGraveyard;
    int mDispatchDepth = 0;
    std::string mSceneName;
};

}  // namespace zef::engine
