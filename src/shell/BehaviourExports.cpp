/*
 * Describes the script behaviours, the binding data holders and their value types to the Lua
 * binding registry. Most entries are plain member bindings; the helpers above them handle what
 * needs more: weak references checked for life at the moment of reading, lists built as Lua
 * tables, and binding values converted in both directions. Going out, a value's C++ alternative
 * decides its Lua form. Coming in, the binding object's declared type decides how the Lua value is
 * read, and BindingObject::SetValue then makes the final check.
 */
#include "shell/BehaviourExports.h"

#include <lua.hpp>

#include <string>
#include <vector>

#include "lua/exports/EngineExports.h"
#include "shell/BindingObjectArray.h"
#include "shell/DataConverter.h"
#include "shell/LuaBehaviour.h"
#include "shell/LuaBind.h"
#include "shell/LuaBinding.h"
#include "shell/LuaSceneObjectBinding.h"

namespace zef {
namespace {

using engine::Color;
using engine::Object;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Gives null both for an expired reference and for an object still in memory that is no longer
// alive. The lock ends on return, so the pointer owns nothing: use it at once and do not store it.
template <typename T>
T* Live(const std::weak_ptr<T>& reference) {
    std::shared_ptr<T> object = reference.lock();
    return object != nullptr && object->IsAlive() ? object.get() : nullptr;
}

// A dead reference keeps its place as a null pointer, so entry i of the result still belongs to
// entry i of the references.
template <typename T>
std::vector<T*> LiveAll(const std::vector<std::weak_ptr<T>>& references) {
    std::vector<T*> objects;
    for (const auto& reference : references) objects.push_back(Live(reference));
    return objects;
}

// Bound functions give back values built on the stack as references.
lua::LuaRef TakeTop(lua_State* L) {
    // The reference must be taken before the pop, while -1 still names the value. Afterwards the
    // stack is one slot lower than on entry.
    lua::LuaRef value = lua::LuaRef::At(L, -1);
    lua_pop(L, 1);
    return value;
}

// A sequence table of `items`. Lists are built here rather than converted by the bridge,
// which has no reflection form for lists of host objects.
template <typename T>
lua::LuaRef ToLuaList(lua_State* L, const std::vector<T>& items) {
    // The size is only a hint that lets Lua reserve the array part once; an empty vector gives an
    // empty table, not nil.
    lua_createtable(L, static_cast<int>(items.size()), 0);
    for (std::size_t index = 0; index < items.size(); ++index) {
        lua::bind::Push(L, items[index]);
        // The pushed item is on top, so the table is at -2; lua_rawseti stores the item and pops
        // it, which leaves the table on top for the next round. Lua counts from 1, so items[0]
        // goes to key 1.
        lua_rawseti(L, -2, static_cast<int>(index + 1));
    }
    return TakeTop(L);
}

// The value as a Lua value; objects as their (weak) handles.
lua::LuaRef ToLuaValue(lua_State* L, const BindingValue& value) {
    std::visit(
        [L](const auto& data) {
            using Data = std::decay_t<decltype(data)>;
            // The visitor receives const references, so Data is the decayed type; without that
            // these comparisons would never match.
            if constexpr (std::is_same_v<Data, std::monostate>) {
                lua_pushnil(L);
            } else if constexpr (std::is_same_v<Data, std::shared_ptr<Object>>) {
                lua::bind::Push(L, data.get());
            } else {
                // Takes the data types and the raw Transform pointer alike.
                lua::bind::Push(L, data);
            }
        },
        value);
    // Whichever branch ran has pushed one value, and this takes it off again, so the caller's
    // stack stays as it was.
    return TakeTop(L);
}

// Reads through the bridge's converter for T and turns its ConversionError into the
// InvalidCastError that BindingObject also throws, so callers meet one kind of error. The explicit
// T makes the variant hold exactly that alternative, whatever type the converter returns; SetValue
// compares the alternative's index, so a near match would be refused.
template <typename T>
BindingValue Read(lua_State* L, int index) {
    try {
        return BindingValue(T(lua::bind::Converter<T>::Get(L, index)));
    } catch (const lua::ConversionError& error) {
        throw InvalidCastError(std::string("binding value: ") + error.what());
    }
}

// The Lua value at `index` when it is a Transform (or RectTransform), else null.
engine::Transform* TransformAt(lua_State* L, int index) {
    std::shared_ptr<void> keep;
    try {
        // GetObject hands back an untyped pointer, so the cast must name the same type as the
        // InfoOf beside it. The two have to be changed together.
        return static_cast<engine::Transform*>(
            lua::bind::GetObject(L, index, lua::bind::InfoOf<engine::Transform>(), keep, true));
    } catch (const lua::ConversionError&) {
        // A failed conversion is an answer here, not an error: the caller goes on to read the
        // value as an Object.
        return nullptr;
    }
}

// The Lua value at `index` as the C++ type that `type` stores: Lua numbers alone cannot tell
// an Integer from a Float.
BindingValue ReadValue(lua_State* L, int index, BindingObjectType type) {
    // Nil or a missing argument becomes the absent value whatever the type. SetValue then decides:
    // an object type is cleared, a String stores the empty text, and the other data types refuse
    // it.
    if (lua_isnoneornil(L, index)) return std::monostate{};
    switch (type) {
        case BindingObjectType::Boolean:
            // Tested by hand because lua_toboolean accepts anything: the number 0 or any string
            // would count as true.
            if (!lua_isboolean(L, index)) throw InvalidCastError("binding value: a boolean expected");
            return lua_toboolean(L, index) != 0;
        case BindingObjectType::Integer:
            return Read<int>(L, index);
        case BindingObjectType::Float:
            return Read<float>(L, index);
        case BindingObjectType::String:
            return Read<std::string>(L, index);
        case BindingObjectType::Color:
            return Read<Color>(L, index);
        case BindingObjectType::Vector2:
            return Read<Vector2>(L, index);
        case BindingObjectType::Vector3:
            return Read<Vector3>(L, index);
        case BindingObjectType::Vector4:
            return Read<Vector4>(L, index);
        // The object types share one reading as Object. Whether a SceneObject really got a
        // GameObject, or a Component a component, is checked later by SetValue.
        default: {
            std::shared_ptr<void> keep;
            // A component binding also takes a Transform or RectTransform.
            if (type == BindingObjectType::Component) {
                // Tried first because a transform is no Object of its own, so the general reading
                // below does not cover it. Null means the value is something else and falls
                // through.
                if (auto* transform = TransformAt(L, index)) return transform;
            }
            try {
                auto* object = static_cast<Object*>(
                    lua::bind::GetObject(L, index, lua::bind::InfoOf<Object>(), keep, true));
                // The aliasing constructor shares the ownership in keep while pointing at object,
                // so the variant carries a counted pointer from which BindingObject can make its
                // weak reference.
                return std::shared_ptr<Object>(keep, object);
            } catch (const lua::ConversionError& error) {
                throw InvalidCastError(std::string("binding value: ") + error.what());
            }
        }
    }
}

// The values are filled by position, so the parameters of each New, the names in its Describe and
// the members of the type must keep one order. A Describe belongs to the entry just before it;
// move the two together.
void RegisterValueTypes(lua::BindingRegistry& registry) {
    registry.Class<Vector4>("Engine", "Vector4")
        .Static("New",
                [](float x, float y, float z, float w) {
                    return Vector4{x, y, z, w};
                })
        .Describe("", {"x", "y", "z", "w"})
        .Field("x", &Vector4::x)
        .Field("y", &Vector4::y)
        .Field("z", &Vector4::z)
        .Field("w", &Vector4::w);
    registry.Class<Color>("Engine", "Color")
        .Static("New",
                [](float r, float g, float b, float a) {
                    return Color{r, g, b, a};
                })
        .Describe("", {"r", "g", "b", "a"})
        .StaticProperty("white", &Color::White)
        .Field("r", &Color::r)
        .Field("g", &Color::g)
        .Field("b", &Color::b)
        .Field("a", &Color::a);
}

// C++ chooses a GetString overload by argument type, which a Lua number cannot settle, so each
// overload has a script name of its own and a lambda whose parameter fixes the type. The number 1
// is thus encoded as an int by GetStringInt32 and as a float by GetStringSingle. The reading
// functions already differ in name and are bound directly.
void RegisterDataConverter(lua::BindingRegistry& registry) {
    constexpr const char* kStoredForm = "The stored form of the value: base64 of its bytes";
    registry.Class<DataConverter>("", "DataConverter")
        .Static("GetStringBoolean", [](bool value) { return DataConverter::GetString(value); })
        .Describe(kStoredForm, {"value"})
        .Static("GetStringInt32", [](int value) { return DataConverter::GetString(value); })
        .Describe(kStoredForm, {"value"})
        .Static("GetStringSingle", [](float value) { return DataConverter::GetString(value); })
        .Describe(kStoredForm, {"value"})
        .Static("GetStringString", [](std::string_view value) { return DataConverter::GetString(value); })
        .Describe(kStoredForm, {"value"})
        .Static("GetStringColor", [](Color value) { return DataConverter::GetString(value); })
        .Describe(kStoredForm, {"value"})
        .Static("GetStringVector2", [](Vector2 value) { return DataConverter::GetString(value); })
        .Describe(kStoredForm, {"value"})
        .Static("GetStringVector3", [](Vector3 value) { return DataConverter::GetString(value); })
        .Describe(kStoredForm, {"value"})
        .Static("GetStringVector4", [](Vector4 value) { return DataConverter::GetString(value); })
        .Describe(kStoredForm, {"value"})
        .Static("GetStringRect", [](engine::Rect value) { return DataConverter::GetString(value); })
        .Describe(kStoredForm, {"value"})
        .Static("ToBoolean", &DataConverter::ToBoolean)
        .Describe("Reads a stored form back; the empty text reads as false", {"text"})
        .Static("ToInt32", &DataConverter::ToInt32)
        .Describe("Reads a stored form back; the empty text reads as 0", {"text"})
        .Static("ToSingle", &DataConverter::ToSingle)
        .Describe("Reads a stored form back; the empty text reads as 0", {"text"})
        .Static("ToString", &DataConverter::ToString)
        .Describe("Reads a stored form back", {"text"})
        .Static("ToColor", &DataConverter::ToColor)
        .Describe("Reads a stored form back; the empty text reads as white", {"text"})
        .Static("ToVector2", &DataConverter::ToVector2)
        .Describe("Reads a stored form back; the empty text reads as zero", {"text"})
        .Static("ToVector3", &DataConverter::ToVector3)
        .Describe("Reads a stored form back; the empty text reads as zero", {"text"})
        .Static("ToVector4", &DataConverter::ToVector4)
        .Describe("Reads a stored form back; the empty text reads as zero", {"text"})
        .Static("ToRect", &DataConverter::ToRect)
        .Describe("Reads a stored form back; the empty text reads as the zero rectangle", {"text"});
}

void RegisterBindingObjects(lua::BindingRegistry& registry) {
    // Scripts can name only the types listed here. A new type also needs a case in ReadValue and
    // in the switches of BindingObject, and a place in its type ranges.
    registry.Enum<BindingObjectType>("", "BindingObjectType",
                                     {{"Boolean", BindingObjectType::Boolean},
                                      {"Integer", BindingObjectType::Integer},
                                      {"Float", BindingObjectType::Float},
                                      {"String", BindingObjectType::String},
                                      {"Color", BindingObjectType::Color},
                                      {"Vector2", BindingObjectType::Vector2},
                                      {"Vector3", BindingObjectType::Vector3},
                                      {"Vector4", BindingObjectType::Vector4},
                                      {"Object", BindingObjectType::Object},
                                      {"SceneObject", BindingObjectType::SceneObject},
                                      {"Component", BindingObjectType::Component}});
    // GetValue and SetValue take the Lua state because the conversion depends on the type stored
    // in the object, not on a C++ signature. In SetValue the object itself is argument 1, so the
    // value is read at index 2: the number 3 becomes an int for an Integer entry and a float for a
    // Float entry.
    registry.Class<BindingObject>("", "BindingObject")
        .Static("New",
                [](std::string name, BindingObjectType type) { return BindingObject(std::move(name), type); })
        .Describe("", {"name", "type"})
        .Property("Name", &BindingObject::Name, &BindingObject::SetName)
        .Property("BindingObjectType", &BindingObject::GetBindingObjectType)
        // A type travels as its exported class table: nil for the plain types (boolean,
        // integer, float, string), which BindingObjectType names.
        .Property("ValueType", &BindingObject::ValueType)
        .Method("GetValue",
                [](const BindingObject& self, lua_State* L) { return ToLuaValue(L, self.GetValue()); })
        .Describe("The value, as the Lua value of its BindingObjectType")
        .Method("SetValue", [](BindingObject& self,
                               lua_State* L) { self.SetValue(ReadValue(L, 2, self.GetBindingObjectType())); })
        .Describe("Sets the value; it must fit the BindingObjectType", {"value"});
    registry.Class<BindingObjectArray>("", "BindingObjectArray")
        .Property("Count", &BindingObjectArray::Count)
        .Method("Item", [](const BindingObjectArray& self, std::size_t index) { return self[index]; })
        .Describe("The entry at index, counted from 0; an index past the end is an error", {"index"})
        .Method("Get",
                [](const BindingObjectArray& self, lua_State* L, std::string_view name) {
                    // No entry becomes the absent value and so nil, which is also what an entry
                    // found with an absent value gives; a script cannot tell the two apart.
                    return ToLuaValue(L, self.Get(name).value_or(std::monostate{}));
                })
        .Describe("The value of the entry with that name, nil when there is none", {"name"});
}

// The list getters build a new table on each call, so a script that changes the table does not
// change the holder. References are checked for life in that same call, not when the holder woke.
void RegisterComponents(lua::BindingRegistry& registry) {
    registry.Class<LuaBehaviour>("", "LuaBehaviour")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("LuaFilePath", &LuaBehaviour::LuaFilePath)
        .Field("InjectionPaths", &LuaBehaviour::InjectionPaths)
        .Property("scriptEnv", &LuaBehaviour::scriptEnv);
    // The name is copied out, while the object goes through Live when value is read, so an item
    // kept by a script gives null once its object is gone.
    registry.Class<LuaBind::Item>("", "LuaBindItem")
        .Property("name", [](const LuaBind::Item& item) { return item.name; })
        .Property("value", [](const LuaBind::Item& item) { return Live(item.value); });
    // The holders' "...Paths" and "...Entries" fields are how layouts give their values
    // (shell/BindingPaths.h); they are read when the holder wakes.
    registry.Class<LuaBind>("", "LuaBind")
        .AddableByName()
        .Base<engine::Component>()
        .Field("LuaScriptPath", &LuaBind::LuaScriptPath)
        .Field("resListPaths", &LuaBind::resListPaths)
        .Field("resMapListPaths", &LuaBind::resMapListPaths)
        .Property("resList",
                  [](const LuaBind& self, lua_State* L) { return ToLuaList(L, LiveAll(self.resList)); })
        .Property("resMapList",
                  [](const LuaBind& self, lua_State* L) { return ToLuaList(L, self.resMapList); });
    registry.Class<LuaBinding>("", "LuaBinding")
        .AddableByName()
        .Base<engine::Component>()
        .Field("LuaTextAssetName", &LuaBinding::LuaTextAssetName)
        .Field("BindingObjectEntries", &LuaBinding::BindingObjectEntries)
        .Property("LuaTextAsset",
                  [](const LuaBinding& self) {
                      // Scripts get the text of the asset, not the asset; a holder without one
                      // gives an empty optional instead of reading through the null pointer.
                      return self.LuaTextAsset == nullptr
                                 ? std::optional<std::string>()
                                 : std::optional<std::string>(self.LuaTextAsset->text());
                  })
        .Property("BindingObjects", [](const LuaBinding& self) { return self.BindingObjects; });
    // Awake empties InjectionPaths into Injections, so scripts look for the results in the latter.
    // An object destroyed since then still takes up its position in the list.
    registry.Class<LuaSceneObjectBinding>("", "LuaSceneObjectBinding")
        .AddableByName()
        .Base<engine::Component>()
        .Field("InjectionPaths", &LuaSceneObjectBinding::InjectionPaths)
        .Property("Injections", [](const LuaSceneObjectBinding& self, lua_State* L) {
            return ToLuaList(L, LiveAll(self.Injections));
        });
}

}  // namespace

// Vector2, Vector3 and Rect appear in the signatures above but are not registered here, nor are
// the Behaviour and Component bases; they have to come from the engine's own exports.
void RegisterBehaviourExports(lua::BindingRegistry& registry) {
    RegisterValueTypes(registry);
    RegisterDataConverter(registry);
    RegisterBindingObjects(registry);
    RegisterComponents(registry);
}

}  // namespace zef
