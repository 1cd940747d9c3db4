#pragma once
// The binding builder: each subsystem describes the classes it shows to scripts, once, in a
// registration function of its own folder, and the shell calls those functions at start-up
// (static libraries drop unreferenced static registrars, so registration is explicit). Every
// LuaRuntime made afterwards exports all registered classes under the global `Host` table,
// by namespace: `Host.SolitaireSeed.SeedSystem.GetSeed(0, 1, 0)`, `Host.ResManager.Instance`.
// The same description serves reflection by property name (bind/Reflect.h).
//
//     void RegisterSeedExports(zef::lua::BindingRegistry& registry) {
//         registry.Class<SeedSystem>("SolitaireSeed", "SeedSystem")
//             .Static("GetSeed", &SeedSystem::GetSeed)  // SeedSystem.GetSeed(0, 1, 0)
//             .StaticProperty("Instance", [] { return SeedSystem::Instance(); })
//             .Method("PlaySeed", &SeedSystem::PlaySeed)  // system:PlaySeed(seed)
//             .Method("Describe", [](const SeedSystem& s, int n) { return s.Describe(n); })
//             .Property("version", &SeedSystem::version, &SeedSystem::SetVersion)
//             .Field("retries", &SeedSystem::retries)  // a public data member
//             .Enum<DrawMode>("DrawMode", {{"One", DrawMode::One}, {"Three", DrawMode::Three}})
//             .Static("Fetch", [](std::string url, std::function<void(bool, std::string)> done) {
//                 SeedSystem::Fetch(url, std::move(done));  // done: a Lua function
//             });
//         registry.Class<SeedSource>("SolitaireSeed", "SeedSource").Base<SeedBase>();
//     }
//
// Arguments and results convert by type (bind/Convert.h, bind/Invoke.h): numbers, bool,
// strings, std::optional, std::vector, std::map<std::string, T>, enumerations, exported
// classes (std::shared_ptr<T>, T*, T&; by value: copied), std::function callbacks filled from
// Lua functions, LuaTable / LuaFunction, several results as a std::tuple, non-const `X&`
// parameters as extra results. A C++ exception thrown by a bound function becomes a Lua error
// with its message. Registration is for the main thread at start-up, before runtimes exist.
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lua/LuaLiteral.h"
#include "lua/bind/ClassInfo.h"
#include "lua/bind/Invoke.h"
#include "lua/bind/ReflectConvert.h"
#include "lua/bind/Signature.h"

namespace zef::lua {

template <typename T>
class ClassBuilder;

class BindingRegistry {
  public:
    // The registry every runtime exports.
    static BindingRegistry& Instance();

    // Starts the description of T, shown as Host.<nameSpace>.<name> (an empty namespace puts
    // it at the top of Host; a dotted one nests). Throws std::logic_error when T or the name
    // is already registered.
    template <typename T>
    ClassBuilder<T> Class(std::string nameSpace, std::string name);

    // Goes on with the description of T, registered before: a library above T's adds the
    // members that need its own classes. Throws std::logic_error when T is not registered.
    template <typename T>
    ClassBuilder<T> Extend();

    // An enumeration outside any class: Host.<nameSpace>.<name> = {Member = number, ...}.
    template <typename E>
    void Enum(std::string nameSpace, std::string name,
              std::initializer_list<std::pair<std::string_view, E>> values);

    template <typename T>
    bool Contains() const {
        return Find(typeid(T)) != nullptr;
    }
    const bind::ClassInfo* Find(std::type_index type) const;
    const bind::ClassInfo* Find(std::string_view fullName) const;
    // The enumeration registered for `type`, at namespace level or in a class; null if none.
    const bind::EnumInfo* FindEnum(std::type_index type) const;

    struct NamespaceEnum {
        std::string nameSpace;
        bind::EnumInfo info;
    };
    const std::vector<std::unique_ptr<bind::ClassInfo>>& Classes() const { return mClasses; }
    const std::vector<NamespaceEnum>& Enums() const { return mEnums; }

    // Finds every class's base description; throws std::logic_error for a base that is not
    // registered. Runtimes call it before exporting.
    void LinkBases();

  private:
    bind::ClassInfo& Add(std::unique_ptr<bind::ClassInfo> info);

    std::vector<std::unique_ptr<bind::ClassInfo>> mClasses;
    std::unordered_map<std::type_index, bind::ClassInfo*> mByType;
    std::vector<NamespaceEnum> mEnums;
};

namespace bind {

template <typename E>
EnumInfo MakeEnum(std::string name, std::initializer_list<std::pair<std::string_view, E>> values) {
    EnumInfo info{std::move(name), typeid(E), {}};
    for (const auto& [member, value] : values) {
        info.values.emplace_back(std::string(member),
                                 static_cast<double>(static_cast<std::underlying_type_t<E>>(value)));
    }
    return info;
}

template <typename F, bool kMethod>
FunctionEntry MakeFunction(std::string name, std::string fullName, lua_CFunction function, F callable) {
    constexpr int arguments = ArgumentCount(static_cast<typename FunctionTraits<F>::Args*>(nullptr));
    auto bound = std::make_shared<Bound<F>>(Bound<F>{std::move(callable), std::move(fullName)});
    return FunctionEntry{std::move(name), function, std::move(bound), arguments, SignatureOf<F, kMethod>(), {}};
}

// The type a getter gives, as the scripts see it.
template <typename G>
TypeRef GetterType() {
    return DescribeType<typename FunctionTraits<G>::Result>();
}

// Picks one overload of an overloaded member or function, so it binds by pointer like any
// other: .Method("SetColor", bind::Overload<void(std::string_view, Color)>(&Material::SetColor)).
// A const member names its type with const: bind::Overload<Color() const>(&Material::color).
template <typename Signature, typename C>
constexpr auto Overload(Signature C::*member) {
    return member;
}
template <typename Signature>
constexpr auto Overload(Signature* function) {
    return function;
}

}  // namespace bind

template <typename T>
class ClassBuilder {
  public:
    explicit ClassBuilder(bind::ClassInfo& info) : mInfo(info) {}

    template <typename B>
    ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>,
                      "Base<B>: B must be a base class of T");
        mInfo.baseType = typeid(B);
        mInfo.toBase = [](void* object) -> void* { return static_cast<B*>(static_cast<T*>(object)); };
        mInfo.fromBase = [](void* object) -> void* { return static_cast<T*>(static_cast<B*>(object)); };
        return *this;
    }

    // Host.NS.Class.name(...): a function pointer or a callable.
    template <typename F>
    ClassBuilder& Static(std::string name, F function) {
        mInfo.statics.push_back(MakeStatic(std::move(name), std::move(function)));
        mLast = Last::Static;
        return *this;
    }

    // object:name(...): a member function, or a callable whose first parameter is T& / T*.
    template <typename F>
    ClassBuilder& Method(std::string name, F function) {
        mInfo.methods.push_back(MakeMethod(std::move(name), bind::AsMethod<T>(function)));
        mLast = Last::Method;
        return *this;
    }

    // A handler the engine calls by name with one text (animation events): a member
    // function, or a callable taking (T&, const std::string&).
    template <typename F>
    ClassBuilder& Message(std::string name, F function) {
        auto handler = bind::AsMethod<T>(function);
        mInfo.messages.push_back({std::move(name), [handler](void* object, const std::string& parameter) {
                                      handler(*static_cast<T*>(object), parameter);
                                  }});
        return *this;
    }

    // object.name: read through `getter(self)`, written through `setter(self, value)`.
    template <typename G>
    ClassBuilder& Property(std::string name, G getter) {
        return AddProperty(std::move(name), bind::AsMethod<T>(getter), nullptr);
    }
    template <typename G, typename S>
    ClassBuilder& Property(std::string name, G getter, S setter) {
        return AddProperty(std::move(name), bind::AsMethod<T>(getter), bind::AsMethod<T>(setter));
    }

    // object.name for a public data member, read and written.
    template <typename V>
    ClassBuilder& Field(std::string name, V T::*field) {
        return AddProperty(
            std::move(name), [field](const T& self) -> const V& { return self.*field; },
            [field](T& self, V value) { self.*field = std::move(value); });
    }
    // object.name for a public const data member, read-only.
    template <typename V>
    ClassBuilder& Field(std::string name, const V T::*field) {
        return AddProperty(
            std::move(name), [field](const T& self) -> const V& { return self.*field; }, nullptr);
    }

    // Host.NS.Class.name: read through `getter()`, written (when given) through `setter(value)`.
    template <typename G>
    ClassBuilder& StaticProperty(std::string name, G getter) {
        auto& property = mInfo.staticProperties.emplace_back();
        property.name = std::move(name);
        property.type = bind::GetterType<G>();
        SetStaticGetter(property, std::move(getter));
        mLast = Last::StaticProperty;
        return *this;
    }
    template <typename G, typename S>
    ClassBuilder& StaticProperty(std::string name, G getter, S setter) {
        StaticProperty(name, std::move(getter));
        auto& property = mInfo.staticProperties.back();
        auto entry = MakeStatic(name, std::move(setter));
        property.setter = entry.function;
        property.setterData = std::move(entry.data);
        return *this;
    }

    // Host.NS.Class.name = {Member = number, ...}.
    template <typename E>
    ClassBuilder& Enum(std::string name, std::initializer_list<std::pair<std::string_view, E>> values) {
        mInfo.enums.push_back(bind::MakeEnum(std::move(name), values));
        return *this;
    }

    // Host.NS.Class.New(args...) makes a shared T from those arguments.
    // The bytes an object holds outside the Lua heap (a request body, a buffer): see
    // ClassInfo::heldBytes.
    template <typename F>
    ClassBuilder& HeldBytes(F bytes) {
        mInfo.heldBytes = [bytes](const void* object) -> std::size_t { return bytes(*static_cast<const T*>(object)); };
        return *this;
    }

    template <typename... A>
    ClassBuilder& Constructor() {
        return Static("New", [](A... args) { return std::make_shared<T>(std::forward<A>(args)...); });
    }

    // Notes on the member described last, for the API reference where its name and types do
    // not say it all: a one-line summary and, for a function, the names of its parameters.
    // Throws std::logic_error with no member yet, with more names than parameters, or with a
    // name Lua cannot use ("..." stands for the further arguments, so only last).
    ClassBuilder& Describe(std::string summary, std::initializer_list<std::string_view> paramNames = {}) {
        bind::MemberNotes* notes = nullptr;
        bind::Signature* signature = nullptr;
        switch (mLast) {
            case Last::None:
                throw std::logic_error("Describe before any member of " + mInfo.FullName());
            case Last::Static:
                notes = &mInfo.statics.back().notes;
                signature = &mInfo.statics.back().signature;
                break;
            case Last::Method:
                notes = &mInfo.methods.back().notes;
                signature = &mInfo.methods.back().signature;
                break;
            case Last::Property:
                notes = &mInfo.properties.back().notes;
                break;
            case Last::StaticProperty:
                notes = &mInfo.staticProperties.back().notes;
                break;
        }
        notes->summary = std::move(summary);
        NameParams(signature, paramNames);
        return *this;
    }

    // Scripts (gameObject:AddComponent("Name")) and templates may add a T, a default-constructible
    // component, by its exported name. O only defers the use of the scene object's type to the
    // registration, which knows it.
    template <typename O = engine::GameObject>
    ClassBuilder& AddableByName() {
        mInfo.addComponent = [](O& object) -> engine::Component* { return object.template AddComponent<T>(); };
        return *this;
    }

    // Objects of T belong to another object (a transform to its scene object): Lua holds them
    // as weak handles through `owner(object)`, which must give a world-owned object.
    template <typename F>
    ClassBuilder& OwnedBy(F) {
        static_assert(std::is_empty_v<F>, "OwnedBy takes a callable without captures");
        mInfo.holding = bind::Holding::Weak;
        mInfo.weakOwner = [](void* object) -> std::weak_ptr<void> {
            auto* ownerObject = F{}(*static_cast<T*>(object));
            if (ownerObject == nullptr) return {};
            return ownerObject->weak_from_this();
        };
        mInfo.isGone = [](void* object) {
            auto* ownerObject = F{}(*static_cast<T*>(object));
            return ownerObject == nullptr || bind::IsGone(*ownerObject);
        };
        mInfo.label = [](void* object) -> std::string {
            auto* ownerObject = F{}(*static_cast<T*>(object));
            return ownerObject == nullptr ? std::string() : bind::LabelOf(*ownerObject);
        };
        return *this;
    }

  private:
    enum class Last { None, Static, Method, Property, StaticProperty };

    std::string FullName(const std::string& name) const { return mInfo.FullName() + "." + name; }

    // Names the parameters in order; a function that reads its own arguments from the Lua
    // state gets the names beyond its typed parameters as untyped ones.
    void NameParams(bind::Signature* signature, std::initializer_list<std::string_view> names) const {
        if (names.size() == 0) return;
        if (signature == nullptr || (names.size() > signature->params.size() && !signature->readsArguments)) {
            throw std::logic_error("Describe names more parameters than " + mInfo.FullName() + " has");
        }
        std::size_t position = 0;
        for (std::string_view name : names) {
            const bool further = name == "..." && position + 1 == names.size();
            if (!further && !IsLuaName(name)) {
                throw std::logic_error("Describe gives " + mInfo.FullName() + " the parameter name '" +
                                       std::string(name) + "', which Lua cannot use there");
            }
            if (position == signature->params.size()) signature->params.push_back({"", bind::TypeRef{}});
            signature->params[position++].name = std::string(name);
        }
    }

    template <typename F>
    bind::FunctionEntry MakeStatic(std::string name, F function) {
        std::string fullName = FullName(name);
        return bind::MakeFunction<F, false>(std::move(name), std::move(fullName), &bind::CallStatic<F>,
                                            std::move(function));
    }
    template <typename F>
    bind::FunctionEntry MakeMethod(std::string name, F function) {
        std::string fullName = FullName(name);
        return bind::MakeFunction<F, true>(std::move(name), std::move(fullName), &bind::CallMethod<F>,
                                           std::move(function));
    }

    template <typename G, typename S>
    ClassBuilder& AddProperty(std::string name, G getter, S setter) {
        bind::PropertyEntry property;
        property.name = name;
        property.type = bind::GetterType<G>();
        bind::AddReflection<T>(property, getter, setter);
        auto get = MakeMethod(name, std::move(getter));
        property.getter = get.function;
        property.getterData = std::move(get.data);
        if constexpr (!std::is_null_pointer_v<S>) {
            auto set = MakeMethod(name, std::move(setter));
            property.setter = set.function;
            property.setterData = std::move(set.data);
        }
        mInfo.properties.push_back(std::move(property));
        mLast = Last::Property;
        return *this;
    }

    template <typename G>
    void SetStaticGetter(bind::PropertyEntry& property, G getter) {
        auto get = MakeStatic(property.name, std::move(getter));
        property.getter = get.function;
        property.getterData = std::move(get.data);
    }

    bind::ClassInfo& mInfo;
    Last mLast = Last::None;
};

template <typename T>
ClassBuilder<T> BindingRegistry::Class(std::string nameSpace, std::string name) {
    static_assert(std::is_class_v<T>, "only classes can be exported");
    auto info = std::make_unique<bind::ClassInfo>();
    info->nameSpace = std::move(nameSpace);
    info->name = std::move(name);
    info->type = typeid(T);
    if constexpr (std::is_polymorphic_v<T>) {
        info->dynamicType = [](void* object) -> const std::type_info* {
            return &typeid(*static_cast<T*>(object));
        };
        info->identity = [](void* object) -> const void* {
            return dynamic_cast<const void*>(static_cast<T*>(object));
        };
    }
    if constexpr (bind::WeakHandled<T>) {
        info->holding = bind::Holding::Weak;
        info->isGone = [](void* object) { return bind::IsGone(*static_cast<T*>(object)); };
        info->label = [](void* object) { return bind::LabelOf(*static_cast<T*>(object)); };
    }
    return ClassBuilder<T>(Add(std::move(info)));
}

template <typename T>
ClassBuilder<T> BindingRegistry::Extend() {
    const auto found = mByType.find(typeid(T));
    if (found == mByType.end()) {
        throw std::logic_error(std::string("Extend: class ") + typeid(T).name() + " is not registered for Lua");
    }
    return ClassBuilder<T>(*found->second);
}

template <typename E>
void BindingRegistry::Enum(std::string nameSpace, std::string name,
                           std::initializer_list<std::pair<std::string_view, E>> values) {
    mEnums.push_back(NamespaceEnum{std::move(nameSpace), bind::MakeEnum(std::move(name), values)});
}

}  // namespace zef::lua
