#pragma once
// A value read or written by reflection (bind/Reflect.h): nothing, a bool, an integer, a
// number, a text or a list of values. Enumerations travel as integers.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace zef::lua {

struct ReflectValue {
    using List = std::vector<ReflectValue>;
    std::variant<std::monostate, bool, std::int64_t, double, std::string, List> value;

    ReflectValue() = default;
    template <typename T>
    requires std::constructible_from<decltype(value), T> ReflectValue(T&& v) : value(std::forward<T>(v)) {}
    ReflectValue(int v) : value(std::int64_t{v}) {}
    ReflectValue(const char* v) : value(std::string(v)) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(value); }
    friend bool operator==(const ReflectValue&, const ReflectValue&) = default;
};

}  // namespace zef::lua
