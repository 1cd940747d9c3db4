/*
 * Exports the registered classes and enumerations into one Lua state in two passes. The first
 * creates a metatable per class and stores it in the Lua registry under the ClassInfo address; the
 * second fills it, builds the class table and hangs that under the global Host. The helpers work
 * with absolute stack slots, and the Lua accessor factories stay below everything the passes push.
 * Closures borrow raw pointers to binding data, so the BindingRegistry entries have to outlive
 * them.
 */
#include "lua/bind/Export.h"

#include <string>
#include <string_view>
#include <vector>

#include "lua/bind/Binding.h"
#include "lua/bind/HostObject.h"
#include "lua/bind/detail/Keys.h"

namespace zef::lua::bind {
namespace {

// Member lookup in Lua rather than a C __index: the JIT compiles it, and methods resolve
// through a plain table (the metatable's __index is that table when there are no properties).
constexpr std::string_view kAccessors = R"(
local error, rawset, tostring, next = error, rawset, tostring, next
local function instanceIndex(methods, getters)
    if next(getters) == nil then return methods end
    return function(self, key)
        local method = methods[key]
        if method ~= nil then return method end
        local getter = getters[key]
        if getter ~= nil then return getter(self) end
        return nil
    end
end
local function instanceNewIndex(setters, getters, className)
    return function(self, key, value)
        local setter = setters[key]
        if setter ~= nil then setter(self, value) return end
        if getters[key] ~= nil then
            error("property '" .. tostring(key) .. "' of " .. className .. " is read-only", 2)
        end
        error(className .. " has no property '" .. tostring(key) .. "'", 2)
    end
end
local function staticIndex(getters)
    return function(class, key)
        local getter = getters[key]
        if getter ~= nil then return getter() end
        return nil
    end
end
local function staticNewIndex(setters, getters, className)
    return function(class, key, value)
        local setter = setters[key]
        if setter ~= nil then setter(value) return end
        if getters[key] ~= nil then
            error("property '" .. tostring(key) .. "' of " .. className .. " is read-only", 2)
        end
        rawset(class, key, value)
    end
end
return instanceIndex, instanceNewIndex, staticIndex, staticNewIndex
)";

// Stack slots of the accessor factories while exporting.
struct Factories {
    int instanceIndex, instanceNewIndex, staticIndex, staticNewIndex;
};

void PushMetatable(lua_State* L, const ClassInfo& info) {
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(&info));
    lua_rawget(L, LUA_REGISTRYINDEX);
}

int DescribeObject(lua_State* L) {
    auto* box = static_cast<HostBox*>(lua_touserdata(L, 1));
    std::string label = box->label;
    // A Weak object may be gone by now, so its text comes from the label stored in the box; a
    // Shared one is asked for its current label. An empty result prints as "object".
    if (box->info->holding == Holding::Shared && box->info->label != nullptr)
        label = box->info->label(box->object);
    lua_pushfstring(L, "%s: %s", box->info->FullName().c_str(), label.empty() ? "object" : label.c_str());
    return 1;
}

// The classes from the root base down to `info`, so a derived entry overrides its base's.
std::vector<const ClassInfo*> Lineage(const ClassInfo& info) {
    std::vector<const ClassInfo*> chain;
    // If C derives from B and B from A, the chain grows from C to B, C and then to A, B, C.
    for (const ClassInfo* link = &info; link != nullptr; link = link->base) chain.insert(chain.begin(), link);
    return chain;
}

// A closure of `function` with its data and the class metatable as upvalues.
void PushMethodClosure(lua_State* L, lua_CFunction function, const std::shared_ptr<void>& data,
                       int metatable) {
    lua_pushlightuserdata(L, data.get());
    lua_pushvalue(L, metatable);
    lua_pushcclosure(L, function, 2);
}

// Pops the value on top of the stack into the table. The table index must be absolute, because the
// pushed key would shift a relative one.
void SetField(lua_State* L, int table, const std::string& name) {
    lua_pushlstring(L, name.data(), name.size());
    lua_insert(L, -2);
    lua_rawset(L, table);
}

void CreateMetatable(lua_State* L, const ClassInfo& info) {
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(&info));
    lua_newtable(L);
    // This entry is how ToBox tells our boxes from userdata of other libraries.
    lua_pushlightuserdata(L, keys::Key(keys::kClassInfo));
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(&info));
    lua_rawset(L, -3);
    lua_pushcfunction(L, &CollectHostBox);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, &DescribeObject);
    lua_setfield(L, -2, "__tostring");
    // Scripts cannot read or replace the metatable (and with it __gc).
    lua_pushboolean(L, 0);
    // The C API ignores this field, so ToBox and GetSelf still reach the real metatable.
    lua_setfield(L, -2, "__metatable");
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// Copies inherited members into the class's own tables, so a lookup never walks the base classes.
// Leaves the stack as it was on entry.
void FillMetatable(lua_State* L, const ClassInfo& info, const Factories& factories) {
    PushMetatable(L, info);
    const int metatable = lua_gettop(L);
    lua_newtable(L);
    const int methods = lua_gettop(L);
    lua_newtable(L);
    const int getters = lua_gettop(L);
    lua_newtable(L);
    const int setters = lua_gettop(L);
    for (const ClassInfo* link : Lineage(info)) {
        for (const auto& method : link->methods) {
            // Each descendant gets its own closure with its own metatable as upvalue 2. Sharing
            // the base's closure would make the quick comparison in GetSelf fail for inherited
            // methods and send them through the full check.
            PushMethodClosure(L, method.function, method.data, metatable);
            SetField(L, methods, method.name);
        }
        for (const auto& property : link->properties) {
            PushMethodClosure(L, property.getter, property.getterData, metatable);
            SetField(L, getters, property.name);
            // Without a setter nothing is added here, and a name found in getters but not in
            // setters is reported as read-only.
            if (property.setter != nullptr) {
                PushMethodClosure(L, property.setter, property.setterData, metatable);
                SetField(L, setters, property.name);
            }
        }
    }
    const std::string className = info.FullName();
    lua_pushvalue(L, factories.instanceIndex);
    lua_pushvalue(L, methods);
    lua_pushvalue(L, getters);
    // The factory looks at getters during this call to choose between the plain table and a
    // function, so the getters must be complete by now.
    lua_call(L, 2, 1);
    lua_setfield(L, metatable, "__index");
    lua_pushvalue(L, factories.instanceNewIndex);
    lua_pushvalue(L, setters);
    lua_pushvalue(L, getters);
    lua_pushlstring(L, className.data(), className.size());
    lua_call(L, 3, 1);
    lua_setfield(L, metatable, "__newindex");
    lua_settop(L, metatable - 1);
}

void PushEnum(lua_State* L, const EnumInfo& info) {
    lua_createtable(L, 0, static_cast<int>(info.values.size()));
    for (const auto& [member, value] : info.values) {
        lua_pushnumber(L, value);
        lua_setfield(L, -2, member.c_str());
    }
}

// Host.<a>.<b>... for a dotted namespace, made on the way; leaves the table on top.
void PushNamespace(lua_State* L, int host, const std::string& nameSpace) {
    lua_pushvalue(L, host);
    std::string_view rest = nameSpace;
    while (!rest.empty()) {
        const std::size_t dot = rest.find('.');
        const std::string part(rest.substr(0, dot));
        // For "A.B" the first turn takes "A" and leaves "B"; the second takes "B" and leaves
        // nothing, which ends the loop. An empty namespace skips the loop and yields Host itself.
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
        lua_getfield(L, -1, part.c_str());
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushvalue(L, -1);
            lua_setfield(L, -3, part.c_str());
        }
        lua_remove(L, -2);
    }
}

// Unlike FillMetatable this uses the class's own entries alone, without those of its bases. The
// closures carry one upvalue, since there is no self to check.
void PushClassTable(lua_State* L, const ClassInfo& info, const Factories& factories) {
    lua_newtable(L);
    const int table = lua_gettop(L);
    for (const auto& function : info.statics) {
        lua_pushlightuserdata(L, function.data.get());
        lua_pushcclosure(L, function.function, 1);
        SetField(L, table, function.name);
    }
    for (const auto& enumeration : info.enums) {
        PushEnum(L, enumeration);
        SetField(L, table, enumeration.name);
    }
    if (info.staticProperties.empty()) return;
    lua_newtable(L);
    const int getters = lua_gettop(L);
    lua_newtable(L);
    const int setters = lua_gettop(L);
    for (const auto& property : info.staticProperties) {
        lua_pushlightuserdata(L, property.getterData.get());
        lua_pushcclosure(L, property.getter, 1);
        SetField(L, getters, property.name);
        if (property.setter != nullptr) {
            lua_pushlightuserdata(L, property.setterData.get());
            lua_pushcclosure(L, property.setter, 1);
            SetField(L, setters, property.name);
        }
    }
    lua_newtable(L);
    const int metatable = lua_gettop(L);
    lua_pushvalue(L, factories.staticIndex);
    lua_pushvalue(L, getters);
    lua_call(L, 1, 1);
    // Lua consults __index and __newindex only for keys missing from the table, so static
    // functions and enumerations are found without a call. A property stored in the table itself
    // would bypass its accessors.
    lua_setfield(L, metatable, "__index");
    const std::string className = info.FullName();
    lua_pushvalue(L, factories.staticNewIndex);
    lua_pushvalue(L, setters);
    lua_pushvalue(L, getters);
    lua_pushlstring(L, className.data(), className.size());
    lua_call(L, 3, 1);
    lua_setfield(L, metatable, "__newindex");
    lua_setmetatable(L, table);
    lua_settop(L, table);
}

// The class table on top of the stack stands for `info` in both directions, so types travel
// as class tables (bind/HostObject.h).
void RecordClassTable(lua_State* L, int classTables, const ClassInfo& info) {
    // Pushing a type looks it up by ClassInfo address, reading one looks it up by table. The class
    // table stays on top for the caller to store.
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(&info));
    lua_pushvalue(L, -2);
    lua_rawset(L, classTables);
    lua_pushvalue(L, -1);
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(&info));
    lua_rawset(L, classTables);
}

}  // namespace

void ExportRegistry(lua_State* L) {
    BindingRegistry& registry = BindingRegistry::Instance();
    registry.LinkBases();

    // Weak values let a box be collected once scripts drop it; strong ones would keep it until the
    // state closes.
    lua_pushlightuserdata(L, keys::Key(keys::kObjectCache));
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);

    // Mode "t" accepts source text and refuses bytecode. A load failure is raised with the message
    // already on the stack.
    if (luaL_loadbufferx(L, kAccessors.data(), kAccessors.size(), "=accessors", "t") != 0) lua_error(L);
    lua_call(L, 0, 4);
    const int top = lua_gettop(L);
    // The results lie in return order: with an empty stack on entry, top is 4 and the slots are 1,
    // 2, 3 and 4.
    const Factories factories{top - 3, top - 2, top - 1, top};

    lua_newtable(L);
    const int host = lua_gettop(L);
    for (const auto& info : registry.Classes()) CreateMetatable(L, *info);
    lua_newtable(L);
    const int classTables = lua_gettop(L);
    // The registry reference keeps this table alive for the type conversions after it leaves the
    // stack.
    lua_pushlightuserdata(L, keys::Key(keys::kClassTables));
    lua_pushvalue(L, classTables);
    lua_rawset(L, LUA_REGISTRYINDEX);
    for (const auto& info : registry.Classes()) {
        FillMetatable(L, *info, factories);
        PushNamespace(L, host, info->nameSpace);
        PushClassTable(L, *info, factories);
        RecordClassTable(L, classTables, *info);
        lua_setfield(L, -2, info->name.c_str());
        lua_pop(L, 1);
    }
    lua_remove(L, classTables);
    for (const auto& enumeration : registry.Enums()) {
        PushNamespace(L, host, enumeration.nameSpace);
        PushEnum(L, enumeration.info);
        lua_setfield(L, -2, enumeration.info.name.c_str());
        lua_pop(L, 1);
    }
    lua_setglobal(L, "Host");
    // Removes the factories, so the stack is as high as on entry.
    lua_settop(L, top - 4);
}

}  // namespace zef::lua::bind
