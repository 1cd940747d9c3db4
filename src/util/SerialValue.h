#pragma once
// A value the serialization helpers save and load: nothing, a boolean, a number, a string (any
// bytes) or a table of key-value entries in order. Scripts' values convert to and from it
// (util/LuaSerialValue.h); host code builds it directly.
#include <string>
#include <variant>
#include <vector>

namespace zef {

struct SerialEntry;

struct SerialValue {
    using Table = std::vector<SerialEntry>;
    std::variant<std::monostate, bool, double, std::string, Table> value;

    // Constructors that build a variant holding a Table are defined below SerialEntry: the
    // vector's members need the complete entry type, which clang insists on at this point.
    SerialValue();
    SerialValue(bool flag);         // NOLINT: a value as it stands
    SerialValue(double number);     // NOLINT
    SerialValue(std::string text);  // NOLINT
    SerialValue(const char* text);  // NOLINT
    SerialValue(Table table);       // NOLINT

    bool IsNil() const { return std::holds_alternative<std::monostate>(value); }
    const Table* AsTable() const { return std::get_if<Table>(&value); }

    friend bool operator==(const SerialValue& a, const SerialValue& b);
};

struct SerialEntry {
    SerialValue key;
    SerialValue value;

    friend bool operator==(const SerialEntry&, const SerialEntry&) = default;
};

inline SerialValue::SerialValue() = default;
inline SerialValue::SerialValue(bool flag) : value(flag) {}
inline SerialValue::SerialValue(double number) : value(number) {}
inline SerialValue::SerialValue(std::string text) : value(std::move(text)) {}
inline SerialValue::SerialValue(const char* text) : value(std::string(text)) {}
inline SerialValue::SerialValue(Table table) : value(std::move(table)) {}

inline bool operator==(const SerialValue& a, const SerialValue& b) { return a.value == b.value; }

}  // namespace zef
