#pragma once
// Single instances of services that must be components (to get frame calls and run routines).
//
// MonoSingleton<T>::Instance() adopts a T already in the scene, or makes a scene object named
// after T that survives scene changes and adds a T to it; either way OnSingletonInit() runs
// once on the new instance. The instance is forgotten when its component is destroyed, so the
// next access makes a fresh one. Main thread only. While the engine is not playing (outside
// test mode) there is no instance: Instance() gives null.
//
// Test mode (MonoSingletonCreator::IsUnitTestMode) destroys at once instead of at the end of
// the frame and does not mark new objects to survive scene changes.
#include <memory>
#include <string>
#include <string_view>

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "util/Singleton.h"
#include "util/TypeName.h"

namespace zef {

// A service class may name the scene object path its component goes on by declaring
//   static constexpr std::string_view kMonoSingletonPath = "Managers/Audio";
template <typename T>
concept HasMonoSingletonPath = requires {
    { T::kMonoSingletonPath } -> std::convertible_to<std::string_view>;
};

class MonoSingletonCreator {
  public:
    static bool IsUnitTestMode() { return mIsUnitTestMode; }
    static void SetIsUnitTestMode(bool testMode) { mIsUnitTestMode = testMode; }

    template <typename T>
    static T* CreateMonoSingleton() {
        if (!mIsUnitTestMode && !EngineIsPlaying()) return nullptr;
        engine::World& world = CurrentWorld();
        if (T* existing = world.FindObjectOfType<T>()) {
            existing->OnSingletonInit();
            return existing;
        }
        T* instance = nullptr;
        if constexpr (HasMonoSingletonPath<T>) {
            instance = CreateComponentOnSceneObject<T>(T::kMonoSingletonPath, true);
        }
        if (instance == nullptr) {
            engine::GameObject* object = world.CreateGameObject(ShortTypeName<T>());
            if (!mIsUnitTestMode) world.DontDestroyOnLoad(object);
            instance = object->AddComponent<T>();
        }
        instance->OnSingletonInit();
        return instance;
    }

    // Finds the object at `path` ("a/b/c", from the scene's root objects), making the missing
    // parts when `build` is set. The first part made is marked to survive scene changes when
    // `dontDestroy` is set (outside test mode). Null for an empty path or a part not found.
    static engine::GameObject* FindSceneObject(std::string_view path, bool build, bool dontDestroy);

    // Destroys at once the object and then each of its ancestors, innermost first.
    static void DestroyWithAncestors(engine::GameObject* object);
    static void DestroyAtEndOfFrame(engine::GameObject* object);

  private:
    template <typename T>
    static T* CreateComponentOnSceneObject(std::string_view path, bool dontDestroy) {
        engine::GameObject* object = FindSceneObject(path, true, dontDestroy);
        if (object == nullptr) {
            object = CurrentWorld().CreateGameObject("Singleton of " + ShortTypeName<T>());
            if (dontDestroy && !mIsUnitTestMode) CurrentWorld().DontDestroyOnLoad(object);
        }
        return object->AddComponent<T>();
    }

    static engine::GameObject* FindSceneObject(engine::GameObject* root,
                                               const std::vector<std::string>& parts, std::size_t index,
                                               bool build, bool dontDestroy);
    static bool EngineIsPlaying();
    static engine::World& CurrentWorld();

    static inline bool mIsUnitTestMode = false;
};

template <typename T>
class MonoSingleton : public engine::Component, public ISingleton {
  public:
    static T* Instance() {
        if (auto current = mInstance.lock(); !current || current->IsDestroyed()) {
            mInstance = engine::WeakOf(MonoSingletonCreator::CreateMonoSingleton<T>());
        }
        return mInstance.lock().get();
    }

    void OnSingletonInit() override {}

    // Outside test mode the scene object goes at the end of the frame (and the instance with
    // it); in test mode the object and its ancestors go at once.
    virtual void Dispose() {
        if (MonoSingletonCreator::IsUnitTestMode()) {
            MonoSingletonCreator::DestroyWithAncestors(gameObject());
            mInstance.reset();
        } else {
            MonoSingletonCreator::DestroyAtEndOfFrame(gameObject());
        }
    }

  protected:
    void OnDestroy() override {
        if (mInstance.lock().get() == this) mInstance.reset();
    }
    // Lets the next Instance() make a new instance even while the current one lives on.
    static void ForgetInstance() { mInstance.reset(); }

  private:
    static inline std::weak_ptr<T> mInstance;
};

// The same lazy component instance for a class that cannot derive from MonoSingleton; T is a
// component implementing ISingleton.
template <typename T>
class MonoSingletonProperty {
  public:
    static T* Instance() {
        if (auto current = mInstance.lock(); !current || current->IsDestroyed()) {
            mInstance = engine::WeakOf(MonoSingletonCreator::CreateMonoSingleton<T>());
        }
        return mInstance.lock().get();
    }
    static void Dispose() {
        if (auto instance = mInstance.lock()) {
            if (MonoSingletonCreator::IsUnitTestMode()) {
                MonoSingletonCreator::DestroyWithAncestors(instance->gameObject());
            } else {
                MonoSingletonCreator::DestroyAtEndOfFrame(instance->gameObject());
            }
        }
        mInstance.reset();
    }

  private:
    static inline std::weak_ptr<T> mInstance;
};

}  // namespace zef
