#pragma once
// The base of everything the world owns: scene objects and their components.
// An object is owned by shared pointers inside the world; everyone else keeps a weak pointer
// (`WeakOf`) or a raw pointer for the length of a call. `IsAlive()` turns false the moment
// the object is destroyed, even when the destruction itself waits for the end of the frame;
// `IsDestroyed()` turns true once it has been carried out (OnDestroy has run).
#include <cstdint>
#include <memory>
#include <string>

namespace zef::engine {

class Object : public std::enable_shared_from_this<Object> {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique within the process, never reused.
    std::int64_t GetInstanceID() const { return mInstanceId; }
    virtual const std::string& name() const { return mName; }
    virtual void SetName(std::string name) { mName = std::move(name); }

    bool IsAlive() const { return mAlive; }
    bool IsDestroyed() const { return mDestroyed; }

  protected:
    explicit Object(std::string name = {});

  private:
    friend class World;

    // The flags first: destroying a subtree walks them on every object, so they share a cache
    // line with the object's start.
    bool mAlive = true;
    bool mDestroyed = false;
    std::int64_t mInstanceId;
    std::string mName;
};

// A weak handle typed as the object itself; empty for null.
template <typename T>
std::weak_ptr<T> WeakOf(T* object) {
    if (object == nullptr) return {};
    return std::static_pointer_cast<T>(object->shared_from_this());
}

}  // namespace zef::engine
