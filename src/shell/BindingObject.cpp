/*
 * Stores one binding value in one of two forms and gives it back by its declared type. Data types
 * pass through DataConverter into text and are decoded anew on each read; object types are held as
 * a weak reference, with a flag when the value is the object's transform. Setting checks the value
 * against the declared type before storing it, and ValueType asks GetValue for the live object to
 * report its dynamic type.
 */
#include "shell/BindingObject.h"

#include <iterator>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "shell/DataConverter.h"

namespace zef {
namespace {

std::string TypeName(BindingObjectType type) {
    const auto number = static_cast<std::int32_t>(type);
    // A number without a name is given in digits, so an error about an unknown type can still say
    // which one it was. The negative test must come before the cast to size_t.
    if (number < 0 || number >= static_cast<std::int32_t>(kBindingObjectTypeNames.size())) return std::to_string(number);
    return std::string(kBindingObjectTypeNames[static_cast<std::size_t>(number)]);
}

[[noreturn]] void ThrowNotSupported(BindingObjectType type) {
    throw NotSupportedError("binding object type " + TypeName(type) + " is not supported");
}

// This test and the next rest on the order of the enumerators: the data types from Boolean to
// Vector4, then the object types from Object to Component, each without gaps. A type placed
// elsewhere would land in the wrong group.
bool IsDataType(BindingObjectType type) {
    return type >= BindingObjectType::Boolean && type <= BindingObjectType::Vector4;
}

bool IsObjectType(BindingObjectType type) {
    return type >= BindingObjectType::Object && type <= BindingObjectType::Component;
}

// Whether `object` may be stored under `type` (one of the object types).
bool FitsObjectType(BindingObjectType type, engine::Object& object) {
    switch (type) {
        case BindingObjectType::Object:
            return true;
        case BindingObjectType::SceneObject:
            return dynamic_cast<engine::GameObject*>(&object) != nullptr;
        case BindingObjectType::Component:
            return dynamic_cast<engine::Component*>(&object) != nullptr;
        default:
            ThrowNotSupported(type);
    }
}

}  // namespace

std::type_index BindingObject::ValueType() const {
    switch (bindingObjectType) {
        case BindingObjectType::Boolean:
            return typeid(bool);
        case BindingObjectType::Integer:
            return typeid(int);
        case BindingObjectType::Float:
            return typeid(float);
        case BindingObjectType::String:
            return typeid(std::string);
        case BindingObjectType::Color:
            return typeid(engine::Color);
        case BindingObjectType::Vector2:
            return typeid(engine::Vector2);
        case BindingObjectType::Vector3:
            return typeid(engine::Vector3);
        case BindingObjectType::Vector4:
            return typeid(engine::Vector4);
        case BindingObjectType::Object:
        case BindingObjectType::SceneObject:
        case BindingObjectType::Component:
            break;
        default:
            ThrowNotSupported(bindingObjectType);
    }
    // Only the object types get here. GetValue gives the absent value rather than a null pointer
    // for a missing object, so the dereferences below have a target, and the absent case falls to
    // the static types at the end.
    const BindingValue value = GetValue();
    if (const auto* object = std::get_if<std::shared_ptr<engine::Object>>(&value)) {
        const engine::Object& held = **object;  // typeid of a named reference: no evaluated side effect
        return typeid(held);
    }
    if (const auto* transform = std::get_if<engine::Transform*>(&value)) {
        const engine::Transform& held = **transform;
        return typeid(held);
    }
    if (bindingObjectType == BindingObjectType::SceneObject) return typeid(engine::GameObject);
    if (bindingObjectType == BindingObjectType::Component) return typeid(engine::Component);
    return typeid(engine::Object);
}

void BindingObject::SetValue(const BindingValue& value) {
    const auto type = bindingObjectType;
    if (IsObjectType(type)) return SetObjectValue(value);
    if (!IsDataType(type)) ThrowNotSupported(type);
    // String is the one data type that takes the absent value; it is encoded like any other text
    // instead of leaving dataValue as it was.
    if (type == BindingObjectType::String && std::holds_alternative<std::monostate>(value)) {
        dataValue = DataConverter::GetString(std::string_view());
        return;
    }
    // Each data type sits at its own number + 1 in BindingValue (0 is the absent value).
    if (value.index() != static_cast<std::size_t>(type) + 1) ThrowInvalidCast();
    std::visit(
        [this](const auto& data) {
            // The visitor is compiled for every alternative, also those without an encoding; for
            // them the body is empty. At run time the index check has let only the declared type
            // through.
            if constexpr (requires { DataConverter::GetString(data); })
                dataValue = DataConverter::GetString(data);
        },
        value);
}

void BindingObject::SetObjectValue(const BindingValue& value) {
    objectIsTransform = false;
    if (std::holds_alternative<std::monostate>(value)) {
        objectValue.reset();
        return;
    }
    if (const auto* transform = std::get_if<engine::Transform*>(&value)) {
        if (bindingObjectType != BindingObjectType::Component || *transform == nullptr) ThrowInvalidCast();
        // The scene object is stored in place of the transform, and the flag tells GetValue to go
        // back from one to the other.
        objectValue = (*transform)->gameObject().shared_from_this();
        objectIsTransform = true;
        return;
    }
    const auto* object = std::get_if<std::shared_ptr<engine::Object>>(&value);
    if (object == nullptr) ThrowInvalidCast();
    // A null pointer skips the type test and is stored as an empty reference, which reads as
    // absent.
    if (*object != nullptr && !FitsObjectType(bindingObjectType, **object)) ThrowInvalidCast();
    objectValue = *object;
}

BindingValue BindingObject::GetValue() const {
    switch (bindingObjectType) {
        case BindingObjectType::Boolean:
            return DataConverter::ToBoolean(dataValue);
        case BindingObjectType::Integer:
            return DataConverter::ToInt32(dataValue);
        case BindingObjectType::Float:
            return DataConverter::ToSingle(dataValue);
        case BindingObjectType::String:
            return DataConverter::ToString(dataValue);
        case BindingObjectType::Color:
            return DataConverter::ToColor(dataValue);
        case BindingObjectType::Vector2:
            return DataConverter::ToVector2(dataValue);
        case BindingObjectType::Vector3:
            return DataConverter::ToVector3(dataValue);
        case BindingObjectType::Vector4:
            return DataConverter::ToVector4(dataValue);
        case BindingObjectType::Object:
        case BindingObjectType::SceneObject:
        case BindingObjectType::Component: {
            std::shared_ptr<engine::Object> object = objectValue.lock();
            // An object can be destroyed while something still holds its memory, so a successful
            // lock is not enough and IsAlive is asked as well.
            if (object == nullptr || !object->IsAlive()) return std::monostate{};
            // The static cast relies on SetObjectValue, which raises the flag only together with
            // storing a GameObject.
            if (objectIsTransform) return &static_cast<engine::GameObject&>(*object).transform();
            return object;
        }
    }
    // The switch has no default, so a number outside the enumerators ends up here.
    ThrowNotSupported(bindingObjectType);
}

void BindingObject::ThrowInvalidCast() const {
    throw InvalidCastError("binding object '" + name + "' of type " + TypeName(bindingObjectType) +
                           " cannot take or give a value of another type");
}

}  // namespace zef
