#pragma once
// The description of one exported class, made once by the binding builder (bind/Binding.h)
// and kept by the process-wide BindingRegistry for the life of the process. Every runtime
// exports it into its `Host` table; reflection (bind/Reflect.h) reads the same properties.
#include <lua.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "lua/bind/ReflectValue.h"
#include "lua/bind/SignatureTypes.h"

namespace zef::engine {
class Component;
class GameObject;
}  // namespace zef::engine

namespace zef::lua::bind {

struct ClassInfo;

// A bound function: the generated lua_CFunction and the callable it calls, which reaches the
// function as a light userdata upvalue (`data` lives as long as the description).
struct FunctionEntry {
    std::string name;
    lua_CFunction function = nullptr;
    std::shared_ptr<void> data;
    int arguments = 0;  // Lua arguments it reads, an instance function's object included
    Signature signature;
    MemberNotes notes;
};

// A property or field: Lua accessors (getter(self) / setter(self, value); for static
// properties getter() / setter(value); nullptr when absent) with their callables, and, when
// its type allows, reflection accessors on the raw object.
struct PropertyEntry {
    std::string name;
    lua_CFunction getter = nullptr;
    lua_CFunction setter = nullptr;
    std::shared_ptr<void> getterData;
    std::shared_ptr<void> setterData;
    std::function<ReflectValue(void* object)> reflectGet;
    std::function<void(void* object, const ReflectValue& value)> reflectSet;
    TypeRef type;
    MemberNotes notes;
};

// A handler that the engine calls by name on an object with one text (an animation event
// naming "onComplete" reaches the component whose class describes that handler).
struct MessageEntry {
    std::string name;
    std::function<void(void* object, const std::string& parameter)> call;
};

struct EnumInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<std::pair<std::string, double>> values;
};

// How host objects of the class are held by Lua.
enum class Holding {
    Shared,  // shared ownership: the Lua object keeps the host object alive
    Weak,    // scene objects and components: a weak handle, checked at every use
};

struct ClassInfo {
    std::string nameSpace;  // "" for the top level of `Host`
    std::string name;
    std::type_index type = typeid(void);
    Holding holding = Holding::Shared;

    // Base class: found by type when the runtime exports the registry.
    std::optional<std::type_index> baseType;
    const ClassInfo* base = nullptr;
    void* (*toBase)(void* object) = nullptr;    // this class's pointer to the base's
    void* (*fromBase)(void* object) = nullptr;  // the base's pointer to this class's

    // Polymorphic classes: the dynamic type and the address of the complete object, so one
    // host object gets one Lua object whatever type it was handed over as.
    const std::type_info* (*dynamicType)(void* object) = nullptr;
    const void* (*identity)(void* object) = nullptr;
    // Weak handles: true once the object is destroyed even if its memory is still held;
    // the label names it in the "destroyed" error.
    bool (*isGone)(void* object) = nullptr;
    std::string (*label)(void* object) = nullptr;
    // Objects holding large buffers outside the Lua heap: the bytes one holds. The collector
    // is told when a Lua object is made for one, so such garbage is collected in proportion.
    std::function<std::size_t(const void* object)> heldBytes;
    // Weak handles of objects owned by another object (a transform by its scene object):
    // the owner's weak pointer stands in for the object's own.
    std::weak_ptr<void> (*weakOwner)(void* object) = nullptr;

    // Components that scripts and templates may add by the exported name
    // (ClassBuilder::AddableByName): adds one to the object.
    engine::Component* (*addComponent)(engine::GameObject& object) = nullptr;

    std::vector<FunctionEntry> statics;
    std::vector<FunctionEntry> methods;
    std::vector<PropertyEntry> properties;
    std::vector<PropertyEntry> staticProperties;
    std::vector<EnumInfo> enums;
    std::vector<MessageEntry> messages;

    std::string FullName() const { return nameSpace.empty() ? name : nameSpace + "." + name; }
    bool IsA(const ClassInfo* other) const {
        for (const ClassInfo* info = this; info != nullptr; info = info->base) {
            if (info == other) return true;
        }
        return false;
    }
    // `object` of this class as a pointer to `ancestor` (which IsA must have accepted).
    void* UpcastTo(const ClassInfo* ancestor, void* object) const {
        for (const ClassInfo* info = this; info != ancestor; info = info->base) object = info->toBase(object);
        return object;
    }
    // `object` of `ancestor` as a pointer to this class (its dynamic type must be this one).
    void* DowncastFrom(const ClassInfo* ancestor, void* object) const {
        if (this == ancestor) return object;
        return fromBase(base->DowncastFrom(ancestor, object));
    }
    // This class's handler of that name, else its nearest base's; null when none.
    const MessageEntry* FindMessage(std::string_view messageName) const {
        for (const ClassInfo* info = this; info != nullptr; info = info->base) {
            for (const auto& message : info->messages) {
                if (message.name == messageName) return &message;
            }
        }
        return nullptr;
    }
    const PropertyEntry* FindProperty(std::string_view propertyName) const {
        for (const ClassInfo* info = this; info != nullptr; info = info->base) {
            for (const auto& property : info->properties) {
                if (property.name == propertyName) return &property;
            }
        }
        return nullptr;
    }
};

}  // namespace zef::lua::bind
