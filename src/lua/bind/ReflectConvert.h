/*
 * AddReflection wraps a property's getter and setter in closures that convert through
 * ReflectTraits: To builds a ReflectValue, and From takes one apart or throws
 * std::invalid_argument. The traits are picked at compile time and nest, so a vector of optional
 * integers converts each item through the optional's traits, which hand it to the integer's. A
 * type without traits is no error: the Reflectable test fails and the property gets no accessor
 * for that direction.
 */
#pragma once
// Conversions between host values and ReflectValue, for the reflection accessors the binding
// builder adds to every property whose type allows it: bool, integers, floating point,
// enumerations (as integers), strings, the engine's small value types (as lists of numbers:
// [x, y], [x, y, z], [r, g, b, a]), std::optional and std::vector of those.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/object/Geometry.h"
#include "engine/object/Vectors.h"
#include "engine/ui/UIVertex.h"

#include "lua/bind/ClassInfo.h"
#include "lua/bind/Invoke.h"
#include "lua/bind/ReflectValue.h"

namespace zef::lua::bind {

// Declared and left undefined, so a type that matches no specialization below is incomplete; the
// two concepts further down turn that into a plain false instead of a compile error.
template <typename T>
struct ReflectTraits;

template <>
struct ReflectTraits<bool> {
    static ReflectValue To(bool value) { return value; }
    // The match is on the stored kind, with no truthiness: the integers 0 and 1 are refused.
    static bool From(const ReflectValue& value) {
        if (const bool* flag = std::get_if<bool>(&value.value)) return *flag;
        throw std::invalid_argument("a boolean expected");
    }
};

// Excludes bool, which is arithmetic too but must keep its own kind. In From, a stored bool
// matches neither number kind and is refused.
template <typename T>
requires std::is_arithmetic_v<T> &&(!std::is_same_v<T, bool>)struct ReflectTraits<T> {
    static ReflectValue To(T value) {
        if constexpr (std::is_integral_v<T>) {
            return static_cast<std::int64_t>(value);
        } else {
            return static_cast<double>(value);
        }
    }
    static T From(const ReflectValue& value) {
        if (const auto* integer = std::get_if<std::int64_t>(&value.value)) return static_cast<T>(*integer);
        if (const auto* number = std::get_if<double>(&value.value)) {
            // A double may fill an integer when it has no fraction: 3.0 gives 3, while 3.5 throws.
            // NaN throws as well, since it compares unequal to its own floor.
            if (std::is_integral_v<T> && *number != std::floor(*number)) {
                throw std::invalid_argument("a whole number expected");
            }
            return static_cast<T>(*number);
        }
        throw std::invalid_argument("a number expected");
    }
};

template <typename E>
requires std::is_enum_v<E>
struct ReflectTraits<E> {
    using Underlying = std::underlying_type_t<E>;
    static ReflectValue To(E value) { return ReflectTraits<Underlying>::To(static_cast<Underlying>(value)); }
    static E From(const ReflectValue& value) {
        // The number passes through the underlying type's traits first, so 1.5 is refused there
        // for an integer-backed enumeration, before CheckEnumMember sees it and before the cast.
        const Underlying member = ReflectTraits<Underlying>::From(value);
        CheckEnumMember(typeid(E), static_cast<double>(member));
        return static_cast<E>(member);
    }
};

template <>
struct ReflectTraits<std::string> {
    static ReflectValue To(const std::string& value) { return value; }
    static std::string From(const ReflectValue& value) {
        if (const auto* text = std::get_if<std::string>(&value.value)) return *text;
        throw std::invalid_argument("a string expected");
    }
};

// The members of a value type that reflects as a list of numbers, in list order.
template <typename T>
struct NumberList;
template <>
struct NumberList<engine::Vector2> {
    static constexpr auto members = std::tuple{&engine::Vector2::x, &engine::Vector2::y};
};
template <>
struct NumberList<engine::Vector3> {
    static constexpr auto members = std::tuple{&engine::Vector3::x, &engine::Vector3::y, &engine::Vector3::z};
};
template <>
struct NumberList<engine::Color> {
    static constexpr auto members =
        std::tuple{&engine::Color::r, &engine::Color::g, &engine::Color::b, &engine::Color::a};
};
template <>
struct NumberList<engine::Color32> {
    static constexpr auto members =
        std::tuple{&engine::Color32::r, &engine::Color32::g, &engine::Color32::b, &engine::Color32::a};
};

// Chosen for types that have a NumberList specialization. To reflect another such type, add its
// NumberList; the conversions and the list length follow from the tuple.
template <typename T>
requires requires {
    NumberList<T>::members;
}
struct ReflectTraits<T> {
    static constexpr std::size_t kCount = std::tuple_size_v<decltype(NumberList<T>::members)>;

    static ReflectValue To(const T& value) {
        std::array<double, kCount> numbers{};
        std::size_t index = 0;
        // The comma fold runs left to right, so index++ pairs each member with its place in the
        // tuple. Numbers are stored as doubles even for integral members, so they do not compare
        // equal to a ReflectValue holding the same int64.
        std::apply([&](auto... member) { ((numbers[index++] = static_cast<double>(value.*member)), ...); },
                   NumberList<T>::members);
        return ReflectValue::List(numbers.begin(), numbers.end());
    }
    static T From(const ReflectValue& value) {
        const auto* list = std::get_if<ReflectValue::List>(&value.value);
        if (list == nullptr || list->size() != kCount) {
            throw std::invalid_argument("a list of " + std::to_string(kCount) + " numbers expected");
        }
        // Filled as a local, so a bad third item throws before the caller receives a half-written
        // value.
        T result{};
        std::size_t index = 0;
        std::apply([&](auto... member) { (Read(result.*member, (*list)[index++]), ...); },
                   NumberList<T>::members);
        return result;
    }

  private:
    template <typename M>
    static void Read(M& member, const ReflectValue& item) {
        const double number = ReflectTraits<double>::From(item);
        if constexpr (std::is_integral_v<M>) {
            // Written as a negated range test so that NaN, which fails both comparisons, is
            // refused too. It must come before the cast below: for an unsigned 8-bit member 255
            // passes, while 256, -1 and 1.5 throw.
            if (!(number >= std::numeric_limits<M>::min() && number <= std::numeric_limits<M>::max()) ||
                number != std::floor(number)) {
                throw std::invalid_argument("a whole number from " +
                                            std::to_string(std::numeric_limits<M>::min()) + " to " +
                                            std::to_string(std::numeric_limits<M>::max()) + " expected");
            }
        }
        member = static_cast<M>(number);
    }
};

// Kinds without traits (host objects) have no reflection, in an optional or a list either.
template <typename T>
concept HasReflectTraits = requires {
    sizeof(ReflectTraits<T>);
};

// The constraint is needed because Reflectable looks just at To's declaration. Without it an
// optional of a host object would count as reflectable, and compiling To's body would then fail.
template <typename T>
requires HasReflectTraits<T>
struct ReflectTraits<std::optional<T>> {
    static ReflectValue To(const std::optional<T>& value) {
        return value ? ReflectTraits<T>::To(*value) : ReflectValue();
    }
    static std::optional<T> From(const ReflectValue& value) {
        // Nothing means an empty optional, so it is tested before the item's traits, which would
        // refuse it. In an optional of an optional, an empty inner one therefore comes back as an
        // empty outer one.
        if (value.IsNone()) return std::nullopt;
        return ReflectTraits<T>::From(value);
    }
};

template <typename T>
requires HasReflectTraits<T>
struct ReflectTraits<std::vector<T>> {
    static ReflectValue To(const std::vector<T>& items) {
        ReflectValue::List list;
        for (const auto& item : items) list.push_back(ReflectTraits<T>::To(item));
        return list;
    }
    // An empty list gives an empty vector, but nothing is not taken as an empty list and throws.
    // The first item that does not convert ends the whole conversion.
    static std::vector<T> From(const ReflectValue& value) {
        const auto* list = std::get_if<ReflectValue::List>(&value.value);
        if (list == nullptr) throw std::invalid_argument("a list expected");
        std::vector<T> items;
        for (const auto& item : *list) items.push_back(ReflectTraits<T>::From(item));
        return items;
    }
};

// Tests To alone, so a new specialization must supply From as well, or a property with a setter of
// that type will not compile.
template <typename T>
concept Reflectable = requires(const T& value) {
    ReflectTraits<T>::To(value);
};

// Adds reflection accessors to `property` when the getter's and setter's value types allow.
template <typename T, typename G, typename S>
void AddReflection(PropertyEntry& property, const G& getter, const S& setter) {
    using Value = std::remove_cvref_t<typename FunctionTraits<G>::Result>;
    if constexpr (Reflectable<Value>) {
        // The getter is captured by value because the closure is kept in the entry after this call
        // returns. The cast from void* neither checks nor adjusts the address, so object must
        // point to a T.
        property.reflectGet = [getter](void* object) {
            return ReflectTraits<Value>::To(getter(*static_cast<T*>(object)));
        };
    }
    // A read-only property passes nullptr as its setter and gets no reflectSet. Otherwise the
    // value is the setter's second parameter, after the object, and its type is tested apart from
    // the getter's, so either accessor can exist without the other.
    if constexpr (!std::is_null_pointer_v<S>) {
        using Input = std::remove_cvref_t<std::tuple_element_t<1, typename FunctionTraits<S>::Args>>;
        if constexpr (Reflectable<Input>) {
            property.reflectSet = [setter](void* object, const ReflectValue& value) {
                // The conversion finishes before the setter is entered, so a value of the wrong
                // kind leaves the object unchanged.
                setter(*static_cast<T*>(object), ReflectTraits<Input>::From(value));
            };
        }
    }
}

}  // namespace zef::lua::bind
