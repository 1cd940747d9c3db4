#pragma once
// The script API as the scripts see it, read from the binding registry: every class under
// `Host` with its base, functions, properties and enumerations, types named as in the Lua
// language server's annotations ("integer", "string?", "Host.Engine.GameObject[]",
// "fun(ok: boolean)"). `zefhost api` writes it in the formats of ApiFormats.h.
#include <string>
#include <utility>
#include <vector>

namespace zef::lua {
class BindingRegistry;
}

namespace zef::lua::api {

struct Param {
    std::string name;  // "arg1", "arg2", ... where the registration gives none
    std::string type;
};

struct Function {
    std::string name;
    std::vector<Param> params;
    std::vector<std::string> results;
    std::string summary;
};

struct Property {
    std::string name;
    std::string type;
    bool writable = false;
    std::string summary;
};

struct Enumeration {
    std::string fullName;  // "Host.Engine.KeyCode"
    std::vector<std::pair<std::string, double>> values;
};

struct Class {
    std::string fullName;  // "Host.SolitaireSeed.SeedSystem"
    std::string base;      // full name, "" without one
    std::vector<Function> statics;
    std::vector<Function> methods;
    std::vector<Property> staticProperties;
    std::vector<Property> properties;
    std::vector<Enumeration> enums;
};

struct Reference {
    std::vector<std::string> namespaces;  // every table between Host and the classes, outer first
    std::vector<Class> classes;           // by full name
    std::vector<Enumeration> enums;       // enumerations outside classes, by full name
};

// Reads the registry (whose bases must be linked: BindingRegistry::LinkBases).
Reference ReadReference(const BindingRegistry& registry);

}  // namespace zef::lua::api
