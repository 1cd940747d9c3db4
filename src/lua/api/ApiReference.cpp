/*
 * Turns the binding registry into a Reference made of names and values, with no C++ types left in
 * it. ReadReference first collects the names of all enumeration types, since a signature may use
 * one registered after its class, then reads class by class: ReadClass makes a TypeNamer for the
 * class's namespace, and every function and property spells its types through it. Namespaces,
 * classes and enumerations outside classes come out sorted by full name, while members keep their
 * order of registration.
 */
#include "lua/api/ApiReference.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <typeindex>

#include "lua/bind/Binding.h"

namespace zef::lua::api {
namespace {

using bind::TypeRef;

// "Engine" and "KeyCode" give "Host.Engine.KeyCode"; an empty namespace gives "Host.KeyCode". An
// empty name leaves the closing dot, which TypeNamer relies on for its prefix.
std::string HostName(std::string_view nameSpace, std::string_view name) {
    std::string full = "Host";
    if (!nameSpace.empty()) full.append(".").append(nameSpace);
    return full.append(".").append(name);
}

// Every name of each enumeration type: one type may be shown in several namespaces.
using EnumNames = std::multimap<std::type_index, std::string>;

// Enumerations inside classes go in first. A multimap keeps equal keys in order of insertion, so
// they also come first when EnumName falls back to the first name of a type.
EnumNames ReadEnumNames(const BindingRegistry& registry) {
    EnumNames names;
    for (const auto& info : registry.Classes()) {
        for (const auto& item : info->enums) names.emplace(item.type, HostName(info->FullName(), item.name));
    }
    for (const auto& item : registry.Enums()) names.emplace(item.info.type, HostName(item.nameSpace, item.info.name));
    return names;
}

// Names the types of signatures: exported classes and enumerations by their full names; an
// enumeration shown in several namespaces by its name in the namespace of the member's class.
class TypeNamer {
  public:
    // The closing dot of the prefix keeps "Host.Engine." from matching a neighbour such as
    // "Host.EngineTools.Mode". An empty namespace gives "Host.", which matches every name.
    TypeNamer(const BindingRegistry& registry, const EnumNames& enums, std::string_view nameSpace)
        : mRegistry(registry), mEnums(enums), mNameSpace(HostName(nameSpace, "")) {}

    // Works inward through nested types: an optional array of strings asks for the array, which
    // asks for the string, and comes back as "string[]?". Optional, Array and Map must carry their
    // inner type in `items`, as front() on an empty vector is undefined.
    std::string Name(const TypeRef& type) const {
        using K = TypeRef::Kind;
        switch (type.kind) {
            case K::Nil: return "nil";
            case K::Boolean: return "boolean";
            case K::Integer: return "integer";
            case K::Number: return "number";
            case K::String: return "string";
            case K::Table: return "table";
            case K::Any: return "any";
            case K::Object: return ObjectName(type.type);
            case K::Enum: return EnumName(type.type);
            case K::Optional: return Name(type.items.front()) + "?";
            case K::Array: return Grouped(type.items.front()) + "[]";
            case K::Map: return "table<string, " + Name(type.items.front()) + ">";
            case K::Function: return CallbackName(type);
        }
        return "any";
    }

    std::vector<std::string> Names(const std::vector<TypeRef>& types) const {
        std::vector<std::string> names;
        for (const auto& type : types) names.push_back(Name(type));
        return names;
    }

  private:
    std::string ObjectName(std::type_index type) const {
        const bind::ClassInfo* info = mRegistry.Find(type);
        // A class that was never registered has no name under Host, so it shows as "any".
        return info == nullptr ? "any" : HostName(info->nameSpace, info->name);
    }
    std::string EnumName(std::type_index type) const {
        const auto [first, last] = mEnums.equal_range(type);
        if (first == last) return "integer";
        for (auto found = first; found != last; ++found) {
            // The first name under the prefix wins, in a deeper namespace or inside a class too.
            if (found->second.starts_with(mNameSpace)) return found->second;
        }
        return first->second;
    }
    // "fun(...)" and optionals need brackets before "[]".
    std::string Grouped(const TypeRef& type) const {
        const std::string name = Name(type);
        // Without brackets, an array of "fun(): string" would read as a function giving
        // "string[]". The bare word "function" has no such ending and stays as it is.
        const bool compound = type.kind == TypeRef::Kind::Optional ||
                              (type.kind == TypeRef::Kind::Function && name != "function");
        return compound ? "(" + name + ")" : name;
    }
    // A plain Lua function has no recorded signature; a host callback has one.
    std::string CallbackName(const TypeRef& type) const {
        if (type.items.empty() && type.results.empty()) return "function";
        std::string name = "fun(";
        for (std::size_t i = 0; i < type.items.size(); ++i) {
            if (i > 0) name += ", ";
            name += "arg" + std::to_string(i + 1) + ": " + Name(type.items[i]);
        }
        name += ")";
        const auto results = Names(type.results);
        // The colon stands only before the first result: a boolean parameter with integer and
        // string results gives "fun(arg1: boolean): integer, string", and no results leave nothing
        // after the bracket.
        for (std::size_t i = 0; i < results.size(); ++i) name += (i == 0 ? ": " : ", ") + results[i];
        return name;
    }

    // Both references are borrowed, so the registry and the enumeration names must outlive the
    // namer.
    const BindingRegistry& mRegistry;
    const EnumNames& mEnums;
    std::string mNameSpace;  // "Host.NS." of the class being read
};

Function ReadFunction(const bind::FunctionEntry& entry, const TypeNamer& namer) {
    Function function{entry.name, {}, namer.Names(entry.signature.results), entry.notes.summary};
    for (std::size_t i = 0; i < entry.signature.params.size(); ++i) {
        const auto& param = entry.signature.params[i];
        // The number is the position among all parameters: an unnamed one after a named one is
        // "arg2".
        std::string name = param.name.empty() ? "arg" + std::to_string(i + 1) : param.name;
        function.params.push_back({std::move(name), namer.Name(param.type)});
    }
    return function;
}

std::vector<Function> ReadFunctions(const std::vector<bind::FunctionEntry>& entries, const TypeNamer& namer) {
    std::vector<Function> functions;
    for (const auto& entry : entries) functions.push_back(ReadFunction(entry, namer));
    return functions;
}

std::vector<Property> ReadProperties(const std::vector<bind::PropertyEntry>& entries, const TypeNamer& namer) {
    std::vector<Property> properties;
    for (const auto& entry : entries) {
        // A property counts as writable exactly when a setter was registered.
        properties.push_back({entry.name, namer.Name(entry.type), entry.setter != nullptr, entry.notes.summary});
    }
    return properties;
}

Enumeration ReadEnum(std::string fullName, const bind::EnumInfo& info) {
    return Enumeration{std::move(fullName), info.values};
}

Class ReadClass(const bind::ClassInfo& info, const BindingRegistry& registry, const EnumNames& enums) {
    const TypeNamer namer(registry, enums, info.nameSpace);
    Class item;
    item.fullName = HostName(info.nameSpace, info.name);
    // `base` is a link between descriptions, filled in by LinkBases; while it is null the class is
    // shown without a base.
    if (info.base != nullptr) item.base = HostName(info.base->nameSpace, info.base->name);
    item.statics = ReadFunctions(info.statics, namer);
    item.methods = ReadFunctions(info.methods, namer);
    item.staticProperties = ReadProperties(info.staticProperties, namer);
    item.properties = ReadProperties(info.properties, namer);
    for (const auto& entry : info.enums) item.enums.push_back(ReadEnum(item.fullName + "." + entry.name, entry));
    return item;
}

// "Host.A.B" gives "Host.A" and "Host.A.B".
void AddNamespaces(std::string_view nameSpace, std::set<std::string>& namespaces) {
    if (nameSpace.empty()) return;
    // For "A.B" the first pass finds the dot at 1 and adds "Host.A"; the second finds none, so
    // substr takes the whole text, adds "Host.A.B" and the loop ends. The set drops namespaces
    // already added by other classes.
    for (std::size_t dot = 0; dot != std::string_view::npos;) {
        dot = nameSpace.find('.', dot + 1);
        namespaces.insert("Host." + std::string(nameSpace.substr(0, dot)));
    }
}

template <typename T>
void SortByName(std::vector<T>& items) {
    std::sort(items.begin(), items.end(), [](const T& a, const T& b) { return a.fullName < b.fullName; });
}

}  // namespace

Reference ReadReference(const BindingRegistry& registry) {
    const EnumNames enums = ReadEnumNames(registry);
    Reference reference;
    std::set<std::string> namespaces;
    for (const auto& info : registry.Classes()) {
        AddNamespaces(info->nameSpace, namespaces);
        reference.classes.push_back(ReadClass(*info, registry, enums));
    }
    for (const auto& item : registry.Enums()) {
        AddNamespaces(item.nameSpace, namespaces);
        reference.enums.push_back(ReadEnum(HostName(item.nameSpace, item.info.name), item.info));
    }
    // The set is in string order, where a prefix precedes longer names, so an outer namespace
    // comes before those inside it.
    reference.namespaces.assign(namespaces.begin(), namespaces.end());
    SortByName(reference.classes);
    SortByName(reference.enums);
    return reference;
}

}  // namespace zef::lua::api
