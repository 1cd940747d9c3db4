#pragma once
// Light-userdata keys of the binding layer's entries in the Lua registry and in class
// metatables (the addresses of these objects are the keys).
namespace zef::lua::bind::keys {

// In a class metatable: the ClassInfo it belongs to (marks the userdata as a host box).
inline const char kClassInfo = 0;
// In the registry: the weak-valued table of boxes keyed by object identity.
inline const char kObjectCache = 0;
// In the registry: each exported class's table by its ClassInfo, and the ClassInfo by table.
inline const char kClassTables = 0;

inline void* Key(const char& key) {
    return const_cast<char*>(&key);
}

}  // namespace zef::lua::bind::keys
