/*
 * Passes host objects between C++ and Lua as userdata boxes. PushObject settles the object's
 * dynamic class, owner and identity, then reuses the cached box or makes one. On the way back
 * GetObject and GetSelf find the box, resolve it to a live object and adjust the pointer to the
 * requested class. Both directions rely on registry entries that ExportRegistry sets up first:
 * metatables by ClassInfo address, the object cache and the class tables.
 */
#include "lua/bind/HostObject.h"

#include <algorithm>
#include <climits>
#include <new>

#include "lua/bind/detail/Keys.h"

namespace zef::lua::bind {
namespace {

// The box at `index` when it is one of ours, else null.
HostBox* ToBox(lua_State* L, int index) {
    auto* box = static_cast<HostBox*>(lua_touserdata(L, index));
    // lua_touserdata also returns a pointer for light userdata, which holds no box. A failed
    // lua_getmetatable pushes nothing, so this return leaves the stack balanced.
    if (box == nullptr || lua_islightuserdata(L, index) || !lua_getmetatable(L, index)) return nullptr;
    lua_pushlightuserdata(L, keys::Key(keys::kClassInfo));
    lua_rawget(L, -2);
    const bool ours = lua_islightuserdata(L, -1);
    lua_pop(L, 2);
    return ours ? box : nullptr;
}

[[noreturn]] void ThrowDestroyed(const HostBox& box) {
    throw ConversionError("attempt to use a destroyed " + box.info->name + " '" + box.label + "'");
}

void* Resolve(HostBox& box, std::shared_ptr<void>& keep, bool wantOwner) {
    if (box.info->holding == Holding::Shared) {
        // Only callers that want ownership get a reference here; for the others the box's own
        // reference has to last through the call.
        if (wantOwner) keep = box.strong;
        return box.object;
    }
    keep = box.weak.lock();
    if (!keep) ThrowDestroyed(box);
    // An object can be gone while others still hold its memory. The lock taken above keeps it
    // readable, so the error can show its current label.
    if (box.info->isGone != nullptr && box.info->isGone(box.object)) {
        if (box.info->label != nullptr) box.label = box.info->label(box.object);
        ThrowDestroyed(box);
    }
    return box.object;
}

void* Upcast(HostBox& box, const ClassInfo& target, std::shared_ptr<void>& keep, bool wantOwner) {
    if (!box.info->IsA(&target)) {
        throw ConversionError(target.FullName() + " expected, got " + box.info->FullName());
    }
    return box.info->UpcastTo(&target, Resolve(box, keep, wantOwner));
}

bool SameOwner(const std::weak_ptr<void>& a, const std::shared_ptr<void>& b) {
    // Compares control blocks, not addresses; two empty pointers count as the same owner.
    return !a.owner_before(b) && !b.owner_before(a);
}

// A cached box still stands for this object: not a dead box whose address was reused.
bool StillMatches(const HostBox& box, const ClassInfo& info, const std::shared_ptr<void>& owner,
                  const std::weak_ptr<void>& weakOwner) {
    if (box.info != &info) return false;
    if (info.holding == Holding::Weak) return !box.weak.expired() && SameOwner(box.weak, weakOwner.lock());
    // An object first pushed without an owner and later with one does not match, so it gets a new
    // box that keeps it alive.
    return SameOwner(std::weak_ptr<void>(box.strong), owner) && (box.strong || !owner);
}

// The collector paces itself by what the Lua heap grows: as many steps as if `bytes` had been
// allocated there.
void TellCollector(lua_State* L, std::size_t bytes) {
    // Holding 3 MiB gives a step of 3072, while anything under 1024 bytes gives 0 and no step. The
    // cap has to come before the cast to int.
    const std::size_t kilobytes = std::min<std::size_t>(bytes >> 10, INT_MAX);
    if (kilobytes > 0) lua_gc(L, LUA_GCSTEP, static_cast<int>(kilobytes));
}

}  // namespace

void ResolveDynamicClass(const ClassInfo*& info, void*& object) {
    if (info->dynamicType == nullptr) return;
    const std::type_info* dynamic = info->dynamicType(object);
    if (*dynamic == info->type) return;
    const ClassInfo* actual = FindClass(*dynamic);
    if (actual != nullptr && actual->IsA(info)) {
        // The downcast needs the old info, so info changes last. If the dynamic type is not
        // exported, both stay as they were.
        object = actual->DowncastFrom(info, object);
        info = actual;
    }
}

void PushObject(lua_State* L, const ClassInfo& staticInfo, void* object, const std::shared_ptr<void>& owner) {
    const ClassInfo* info = &staticInfo;
    ResolveDynamicClass(info, object);
    const std::weak_ptr<void> weakOwner = info->weakOwner != nullptr ? info->weakOwner(object) : owner;
    if (info->holding == Holding::Weak && weakOwner.expired()) {
        throw ConversionError("cannot hand " + info->name + " to Lua: it is not owned by the world");
    }
    const void* identity = info->identity != nullptr ? info->identity(object) : object;

    lua_pushlightuserdata(L, keys::Key(keys::kObjectCache));
    lua_rawget(L, LUA_REGISTRYINDEX);
    const int cache = lua_gettop(L);
    lua_pushlightuserdata(L, const_cast<void*>(identity));
    lua_rawget(L, cache);
    if (HostBox* cached = ToBox(L, -1); cached != nullptr && StillMatches(*cached, *info, owner, weakOwner)) {
        lua_remove(L, cache);
        return;
    }
    lua_pop(L, 1);

    auto* box = static_cast<HostBox*>(lua_newuserdata(L, sizeof(HostBox)));
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(info));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 3);
        throw ConversionError(info->FullName() + " was exported after this Lua runtime was made");
    }
    new (box) HostBox{info, object, {}, {}, info->label != nullptr ? info->label(object) : std::string()};
    if (info->holding == Holding::Weak) {
        box->weak = weakOwner;
    } else {
        box->strong = owner;
    }
    // Attached only after the box is constructed: the metatable's __gc runs the destructor, which
    // must not meet raw memory.
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, const_cast<void*>(identity));
    lua_pushvalue(L, -2);
    lua_rawset(L, cache);
    lua_remove(L, cache);
    // The box is on the stack, so a collection step started here cannot take it.
    if (info->heldBytes) TellCollector(L, info->heldBytes(object));
}

const ClassInfo* ClassAt(lua_State* L, int index) {
    const HostBox* box = ToBox(L, index);
    return box ? box->info : nullptr;
}

void* GetObject(lua_State* L, int index, const ClassInfo& target, std::shared_ptr<void>& keep,
                bool wantOwner) {
    if (lua_isnoneornil(L, index)) return nullptr;
    HostBox* box = ToBox(L, index);
    if (box == nullptr) ThrowExpected(L, index, target.name.c_str());
    return Upcast(*box, target, keep, wantOwner);
}

void* GetSelf(lua_State* L, const ClassInfo& target, std::shared_ptr<void>& keep) {
    auto* box = static_cast<HostBox*>(lua_touserdata(L, 1));
    if (box != nullptr && lua_getmetatable(L, 1)) {
        // An equal metatable proves that self is a box of the class this closure was made for, so
        // it can be read without ToBox or IsA.
        const bool exact = lua_rawequal(L, -1, lua_upvalueindex(2)) != 0;
        lua_pop(L, 1);
        if (exact) return box->info->UpcastTo(&target, Resolve(*box, keep, false));
    }
    // Reached, for example, when a base's method is applied to a derived object, or when a call
    // with '.' passes no self.
    box = ToBox(L, 1);
    if (box == nullptr) {
        throw ConversionError("calling a " + target.name + " method on a " + luaL_typename(L, 1) +
                              " value (use ':' to call methods)");
    }
    return Upcast(*box, target, keep, false);
}

void Converter<std::type_index>::Push(lua_State* L, std::type_index type) {
    const ClassInfo* info = FindClass(type);
    if (info == nullptr) {
        lua_pushnil(L);
        return;
    }
    lua_pushlightuserdata(L, keys::Key(keys::kClassTables));
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(info));
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

std::type_index Converter<std::type_index>::Get(lua_State* L, int index) {
    index = detail::Absolute(L, index);
    if (!lua_istable(L, index)) ThrowExpected(L, index, "class table");
    lua_pushlightuserdata(L, keys::Key(keys::kClassTables));
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_pushvalue(L, index);
    lua_rawget(L, -2);
    // An unrecorded table yields nil, for which lua_touserdata gives null.
    const auto* info = static_cast<const ClassInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    if (info == nullptr) throw ConversionError("class table expected, got a plain table");
    return info->type;
}

int CollectHostBox(lua_State* L) {
    // Lua frees the userdata memory itself, so only the destructor runs here, releasing the box's
    // hold on the object.
    static_cast<HostBox*>(lua_touserdata(L, 1))->~HostBox();
    return 0;
}

}  // namespace zef::lua::bind
