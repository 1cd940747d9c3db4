#pragma once
// A component: behaviour attached to one scene object, which owns it. The world calls its
// lifecycle hooks:
//   Awake      once, when it is added to an active object or its object first becomes active;
//   OnEnable   each time it becomes enabled on an active object (right after Awake the first time);
//   Start      once, before its first FixedUpdate or Update;
//   FixedUpdate, Update, LateUpdate, OnGUI   every frame (fixed steps at fixedDeltaTime);
//   OnDisable  each time it stops being enabled and active, and before OnDestroy;
//   OnDestroy  once, when it is destroyed (only if Awake ran);
//   OnApplicationPause(paused)   when the player is paused or resumed.
// An exception out of a hook is logged and the frame goes on. Overrides of the per-frame hooks
// must not call the base version: the base version tells the world the hook is unused, so
// idle components cost nothing per frame.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/object/Object.h"
#include "engine/routine/RoutineHandle.h"

namespace zef::engine {

class GameObject;
class Routine;
class Transform;

class Component : public Object {
  public:
    Component() = default;

    // The owning scene object; null only before the component is added.
    GameObject* gameObject() const { return mGameObject; }
    Transform& transform() const;

    // A component carries its object's name.
    const std::string& name() const override;
    void SetName(std::string name) override;

    // Enabled (always, except for a disabled Behaviour), alive and on an active object.
    bool isActiveAndEnabled() const { return mLive && IsAlive(); }

    // Routines (engine/routine/Routine.h) run while the object is active; deactivating or
    // destroying the object stops them. Starting one runs it up to its first suspension.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { NoteUnusedHook(kFixedUpdateHook); }
    virtual void Update() { NoteUnusedHook(kUpdateHook); }
    virtual void LateUpdate() { NoteUnusedHook(kLateUpdateHook); }
    virtual void OnGUI() { NoteUnusedHook(kOnGUIHook); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }

  protected:
    // For Behaviour: the world is told so it can call OnEnable / OnDisable.
    void SetEnabledFlag(bool enabled);
    bool enabledFlag() const { return mEnabled; }

  private:
    friend class World;
    friend class GameObject;

    static constexpr std::uint8_t kFixedUpdateHook = 1;
    static constexpr std::uint8_t kUpdateHook = 2;
    static constexpr std::uint8_t kLateUpdateHook = 4;
    static constexpr std::uint8_t kOnGUIHook = 8;

    void NoteUnusedHook(std::uint8_t hook);

    GameObject* mGameObject = nullptr;
    std::uint8_t mUnusedHooks = 0;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mLive = false;  // OnEnable has run and OnDisable has not
    bool mStarted = false;
    std::size_t mRegistryIndex = 0;  // its place in the world's component list
};

// A component that can be switched off: while disabled it gets no frame hooks.
class Behaviour : public Component {
  public:
    bool enabled() const { return enabledFlag(); }
    void SetEnabled(bool enabled) { SetEnabledFlag(enabled); }
};

}  // namespace zef::engine
