#pragma once
// A reference from one component to a scene object's transform or to another component,
// which turns null once the referenced object is destroyed (never dangling). Components keep
// their editor-set references to other scene things in this form.
#include <memory>
#include <type_traits>

#include "engine/object/GameObject.h"

namespace zef::engine {

template <typename T>
class SceneRef {
  public:
    SceneRef() = default;
    SceneRef(T* target) { Set(target); }  // NOLINT: assigned like a pointer

    T* get() const {
        const auto owner = mOwner.lock();
        return owner && owner->IsAlive() ? mTarget : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    void Set(T* target) {
        mTarget = target;
        if (target == nullptr) {
            mOwner.reset();
        } else if constexpr (std::is_base_of_v<Transform, T>) {
            mOwner = target->gameObject().weak_from_this();
        } else {
            mOwner = target->weak_from_this();
        }
    }
    SceneRef& operator=(T* target) {
        Set(target);
        return *this;
    }

  private:
    std::weak_ptr<Object> mOwner;
    T* mTarget = nullptr;
};

}  // namespace zef::engine
