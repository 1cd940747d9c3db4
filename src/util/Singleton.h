#pragma once
// Single instances of plain service objects, made on first use.
//
// A service derives from Singleton<T>, declares its parameterless constructor non-public and
// befriends SingletonCreator, so nobody else can make a second instance:
//
//   class BuildConfig : public Singleton<BuildConfig> {
//       friend class SingletonCreator;
//       BuildConfig() = default;
//   };
//
// Instance() makes the object under the class's lock and calls OnSingletonInit() once;
// Dispose() forgets it (holders of the old shared pointer keep it alive).
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "util/TypeName.h"

namespace zef {

class ISingleton {
  public:
    virtual ~ISingleton() = default;
    virtual void OnSingletonInit() = 0;
};

class SingletonCreator {
  public:
    // Raises "Non-Public Constructor() not found! in <type>" when T can be made by anyone,
    // because then the instance would not be single.
    template <typename T>
    static std::shared_ptr<T> CreateSingleton() {
        if constexpr (std::is_default_constructible_v<T>) {
            throw std::runtime_error("Non-Public Constructor() not found! in " + TypeName<T>());
        } else {
            std::shared_ptr<T> instance(new T());
            instance->OnSingletonInit();
            return instance;
        }
    }
};

template <typename T>
class Singleton : public ISingleton {
  public:
    static std::shared_ptr<T> Instance() {
        std::lock_guard<std::mutex> guard(mLock);
        if (!mInstance) mInstance = SingletonCreator::CreateSingleton<T>();
        return mInstance;
    }

    virtual void Dispose() {
        std::lock_guard<std::mutex> guard(mLock);
        mInstance.reset();
    }
    void OnSingletonInit() override {}

  protected:
    Singleton() = default;

  private:
    static inline std::shared_ptr<T> mInstance;
    static inline std::mutex mLock;
};

// The same lazy instance for a class that cannot derive from Singleton; T implements
// ISingleton and befriends SingletonCreator.
template <typename T>
class SingletonProperty {
  public:
    static std::shared_ptr<T> Instance() {
        std::lock_guard<std::mutex> guard(mLock);
        if (!mInstance) mInstance = SingletonCreator::CreateSingleton<T>();
        return mInstance;
    }
    static void Dispose() {
        std::lock_guard<std::mutex> guard(mLock);
        mInstance.reset();
    }

  private:
    static inline std::shared_ptr<T> mInstance;
    static inline std::mutex mLock;
};

}  // namespace zef
