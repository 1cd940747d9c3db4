#pragma once
// Host objects in Lua. Each one is a userdata box whose metatable belongs to its exported
// class; a runtime keeps one box per host object (a weak-valued cache keyed by the object's
// address), so the same object is the same Lua value every time it is handed over.
//
// Classes held `Shared` (plain host objects) travel as shared ownership: the box keeps the
// object alive until the Lua value is collected. A raw pointer or reference to a shared class
// that is not owned by a shared pointer is handed over without ownership: only do that for
// objects that outlive every runtime (single instances). Classes held `Weak` (scene objects
// and components, found automatically by their `IsAlive()`) travel as weak handles: every
// use checks the object still lives and otherwise raises "attempt to use a destroyed
// GameObject 'name'".
#include <lua.hpp>

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "lua/bind/ClassInfo.h"
#include "lua/bind/Convert.h"

namespace zef::lua::bind {

struct HostBox {
    const ClassInfo* info;
    void* object;  // typed as info's class
    std::shared_ptr<void> strong;
    std::weak_ptr<void> weak;
    std::string label;  // the object's name when the box was made, for the "destroyed" error
};

// The exported class of exactly this type, or null.
const ClassInfo* FindClass(std::type_index type);

template <typename T>
const ClassInfo& InfoOf() {
    // Registration happens before runtimes exist and is never undone, so a found
    // description can be kept.
    static const ClassInfo* cached = nullptr;
    if (cached == nullptr) cached = FindClass(typeid(T));
    if (cached == nullptr)
        throw ConversionError(std::string("host type ") + typeid(T).name() + " is not exported");
    return *cached;
}

// `owner` keeps the object for Shared classes (empty: not owned) and is the weak handle's
// source for Weak ones.
void PushObject(lua_State* L, const ClassInfo& info, void* object, const std::shared_ptr<void>& owner);
// The object at `index` as a pointer to `target`'s class; null for nil. `keep` receives what
// keeps the object alive for the length of the call (weak handles always; shared ones when
// `wantOwner`).
void* GetObject(lua_State* L, int index, const ClassInfo& target, std::shared_ptr<void>& keep,
                bool wantOwner = false);
// The same for a method's self (index 1), with the fast check against the metatable in
// upvalue 2 of the running closure.
void* GetSelf(lua_State* L, const ClassInfo& target, std::shared_ptr<void>& keep);
// The __gc of every class metatable.
int CollectHostBox(lua_State* L);

template <typename T>
concept WeakHandled = requires(const T& object) {
    { object.IsAlive() } -> std::convertible_to<bool>;
    object.weak_from_this();
};

// Scene objects count as gone once their destruction is carried out (their OnDestroy may
// still use them); objects without that step once they are not alive.
template <typename T>
bool IsGone(const T& object) {
    if constexpr (requires { object.IsDestroyed(); }) {
        return object.IsDestroyed();
    } else {
        return !object.IsAlive();
    }
}

template <typename T>
std::string LabelOf(const T& object) {
    if constexpr (requires { std::string(object.name()); }) {
        return std::string(object.name());
    } else {
        return {};
    }
}

// Turns (info, object) of a polymorphic class into the most derived exported class.
void ResolveDynamicClass(const ClassInfo*& info, void*& object);

template <typename T>
std::shared_ptr<void> OwnerOf(T* object) {
    if constexpr (requires { object->weak_from_this(); }) {
        return std::const_pointer_cast<void>(
            std::static_pointer_cast<const void>(object->weak_from_this().lock()));
    } else {
        return {};
    }
}

template <typename T>
void PushShared(lua_State* L, const std::shared_ptr<T>& object) {
    if (!object) {
        lua_pushnil(L);
        return;
    }
    using Plain = std::remove_const_t<T>;
    PushObject(L, InfoOf<Plain>(), const_cast<Plain*>(object.get()), std::const_pointer_cast<Plain>(object));
}

template <typename T>
void PushRaw(lua_State* L, T* object) {
    if (object == nullptr) {
        lua_pushnil(L);
        return;
    }
    using Plain = std::remove_const_t<T>;
    Plain* plain = const_cast<Plain*>(object);
    PushObject(L, InfoOf<Plain>(), plain, OwnerOf(plain));
}

// What a bound call keeps of a host object argument.
template <typename T>
struct HostRef {
    std::shared_ptr<void> keep;
    T* object = nullptr;
    operator T*() const { return object; }
    operator T&() const { return *object; }
};

// Host objects by value: copied into a new shared object on the way to Lua, copied out of
// the Lua object on the way back.
template <typename T>
struct Converter {
    static constexpr bool kHostObject = true;
    using Stored = T;
    static void Push(lua_State* L, const T& value) { PushShared(L, std::make_shared<T>(value)); }
    static T Get(lua_State* L, int index) {
        std::shared_ptr<void> keep;
        void* object = GetObject(L, index, InfoOf<T>(), keep);
        if (object == nullptr) ThrowExpected(L, index, InfoOf<T>().name.c_str());
        return *static_cast<T*>(object);
    }
};

template <typename T>
struct Converter<T*> {
    using Stored = HostRef<T>;
    static void Push(lua_State* L, T* object) { PushRaw(L, object); }
    static HostRef<T> Get(lua_State* L, int index) {
        using Plain = std::remove_const_t<T>;
        HostRef<T> ref;
        ref.object = static_cast<T*>(GetObject(L, index, InfoOf<Plain>(), ref.keep));
        return ref;
    }
};

template <typename T>
struct Converter<std::shared_ptr<T>> {
    using Stored = std::shared_ptr<T>;
    static void Push(lua_State* L, const std::shared_ptr<T>& object) { PushShared(L, object); }
    static std::shared_ptr<T> Get(lua_State* L, int index) {
        using Plain = std::remove_const_t<T>;
        std::shared_ptr<void> keep;
        auto* object = static_cast<T*>(GetObject(L, index, InfoOf<Plain>(), keep, true));
        if (object == nullptr) return nullptr;
        return std::shared_ptr<T>(keep, object);
    }
};

template <typename T>
concept HostObjectType = requires {
    Converter<T>::kHostObject;
};

// A type travels as the class table of its exported class (Host.Engine.TextAsset). Pushing a
// type that is not exported gives nil; reading anything but a class table is an error.
template <>
struct Converter<std::type_index> {
    using Stored = std::type_index;
    static void Push(lua_State* L, std::type_index type);
    static std::type_index Get(lua_State* L, int index);
};

}  // namespace zef::lua::bind
