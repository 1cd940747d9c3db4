#pragma once
// What a bound member takes and gives, as the scripts see it. The binding builder records it
// from the C++ signature of every function it binds (bind/Signature.h), so the API reference
// (`zefhost api`) is generated from the same code the scripts call and cannot drift from it.
// Exported classes and enumerations are kept by type and named when the reference is
// written, once every class is registered.
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace zef::lua::bind {

struct TypeRef {
    enum class Kind { Nil, Boolean, Integer, Number, String, Object, Enum, Optional, Array, Map, Function, Table, Any };
    Kind kind = Kind::Any;
    std::type_index type = typeid(void);  // Object and Enum: the C++ type
    std::vector<TypeRef> items;           // Optional, Array, Map: the item; Function: parameters
    std::vector<TypeRef> results;         // Function: results
};

struct ParamInfo {
    std::string name;  // "" until the registration names it
    TypeRef type;
};

struct Signature {
    std::vector<ParamInfo> params;
    std::vector<TypeRef> results;
    // The function takes the Lua state and reads further arguments itself; their names
    // (and "..." for a variable number) come from the registration, typed "any".
    bool readsArguments = false;
};

// What the registration says of a member beyond its signature.
struct MemberNotes {
    std::string summary;  // one line; "" when the name says it all
};

}  // namespace zef::lua::bind
