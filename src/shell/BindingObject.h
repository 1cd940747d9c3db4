#pragma once
// One named, typed value set in the editor. Scene objects and components (the engine objects)
// are kept in `objectValue` as weak references: the world owns them, and one that is
// destroyed reads as null. Every other type is kept as text in DataConverter's encodings in
// `dataValue`. Main thread only.
//
// Errors: a type number outside BindingObjectType makes ValueType, SetValue and GetValue throw
// NotSupportedError; SetValue with a value of another type throws InvalidCastError and keeps
// the stored value; GetValue of damaged text throws the DataConverter error.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>

#include "engine/object/Geometry.h"
#include "engine/object/Object.h"
#include "engine/object/Vectors.h"
#include "shell/BindingObjectType.h"

namespace zef::engine {
class Transform;
}

namespace zef {

class NotSupportedError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

class InvalidCastError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// A value of any binding type; std::monostate is the absent value. A transform belongs to its
// scene object (it is no engine object of its own), so it travels as a pointer for the length
// of a call and is kept as its scene object.
using BindingValue =
    std::variant<std::monostate, bool, int, float, std::string, engine::Color, engine::Vector2,
                 engine::Vector3, engine::Vector4, std::shared_ptr<engine::Object>, engine::Transform*>;

class BindingObject {
  public:
    BindingObject() = default;
    BindingObject(std::string name, BindingObjectType type)
        : name(std::move(name)), bindingObjectType(type) {}
    virtual ~BindingObject() = default;
    BindingObject(const BindingObject&) = default;
    BindingObject& operator=(const BindingObject&) = default;

    virtual const std::string& Name() const { return name; }
    virtual void SetName(std::string value) { name = std::move(value); }
    virtual BindingObjectType GetBindingObjectType() const { return bindingObjectType; }
    // bool, int, float, std::string, Color, Vector2, Vector3 or Vector4 for the data types;
    // for the object types the dynamic type of the live object, else Object, GameObject or
    // Component.
    virtual std::type_index ValueType() const;
    // Data types take exactly their own C++ type (String also the absent value, as ""); Object
    // takes any engine object, Component a component or a Transform / RectTransform,
    // SceneObject a GameObject; the absent value clears an object type.
    virtual void SetValue(const BindingValue& value);
    // The decoded data value or the live object (absent when there is none).
    virtual BindingValue GetValue() const;

    // The same with a C++ type: a data type, or std::shared_ptr<U> of an engine object type.
    // GetValue<T> throws InvalidCastError when the value is not a T (an absent object is a
    // null pointer).
    template <typename T>
    void SetValue(const T& value) {
        if constexpr (IsObjectPointer<T>::value) {
            SetValue(BindingValue(std::shared_ptr<engine::Object>(value)));
        } else {
            SetValue(BindingValue(value));
        }
    }
    template <typename T>
    T GetValue() const {
        const BindingValue value = GetValue();
        if constexpr (IsObjectPointer<T>::value) {
            if (std::holds_alternative<std::monostate>(value)) return nullptr;
            auto* object = std::get_if<std::shared_ptr<engine::Object>>(&value);
            T cast =
                object == nullptr ? nullptr : std::dynamic_pointer_cast<typename T::element_type>(*object);
            if (cast == nullptr) ThrowInvalidCast();
            return cast;
        } else {
            const T* typed = std::get_if<T>(&value);
            if (typed == nullptr) ThrowInvalidCast();
            return *typed;
        }
    }

    // Saved fields, in their saved order.
    std::string name;
    std::weak_ptr<engine::Object> objectValue;
    // objectValue is the scene object whose transform is the value.
    bool objectIsTransform = false;
    std::string dataValue;
    BindingObjectType bindingObjectType = BindingObjectType::Boolean;

  private:
    template <typename T>
    struct IsObjectPointer : std::false_type {};
    template <typename U>
    struct IsObjectPointer<std::shared_ptr<U>> : std::is_base_of<engine::Object, U> {};

    [[noreturn]] void ThrowInvalidCast() const;
    void SetObjectValue(const BindingValue& value);
};

}  // namespace zef
