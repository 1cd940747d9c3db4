#pragma once
// The one formatter of the host: fills "{0}", "{1}" ... placeholders of log lines, file names
// and keys. Anyone may call it; it keeps no state.
//
//   Format("{0} has {1} cards", "deck", 52)   -> "deck has 52 cards"
//   Format("{0:D2}", 7)                       -> "07"
//   Format("[{0,6}|{1,-4}]", "ace", 7)        -> "[   ace|7   ]"
//   Format("{0:F2} {0:0.0} {1:P0}", 3.14159, 0.5) -> "3.14 3.1 50 %"
//
// A placeholder is {index[,alignment][:format]}. The alignment (-1000 to 1000) pads with
// spaces to at least that many characters, on the left when positive, on the right when
// negative. The format is one of the numeric items of util/NumberFormat.h (D, F, N, P, X,
// digit patterns) and needs a number.
// How values come out: booleans as "True"/"False"; enumerations by member name (declare
// `std::string_view EnumName(E)` next to the enumeration, found by argument-dependent lookup);
// integers in plain decimal; doubles in the shortest text that reads back to the same value
// ("0", "34.5", "0.1"), floats the same as 32-bit floats, without exponent for ordinary
// magnitudes; absent values (std::nullopt, an empty optional, a null C string) as empty text.
// "{{" and "}}" are literal braces. With no arguments the text comes back as it stands.
// A placeholder without an argument, a stray brace or an unknown format raises FormatError,
// naming the placeholder (and, for a format, what is supported).
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace zef {

class FormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) {
    { EnumName(value) } -> std::convertible_to<std::string_view>;
};

// One already-converted argument. The script bridge builds these from Lua values.
class FormatArg {
  public:
    FormatArg() = default;  // absent
    FormatArg(std::nullopt_t) {}
    FormatArg(bool value) : mValue(value) {}
    FormatArg(char value) : mValue(std::string(1, value)) {}
    template <std::signed_integral T>
    requires(!std::same_as<T, char>) FormatArg(T value) : mValue(static_cast<std::int64_t>(value)) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value)
        : mValue(static_cast<std::uint64_t>(value)) {}
    FormatArg(float value) : mValue(value) {}
    FormatArg(double value) : mValue(value) {}
    FormatArg(std::string value) : mValue(std::move(value)) {}
    FormatArg(std::string_view value) : mValue(std::string(value)) {}
    FormatArg(const char* value) {
        if (value != nullptr) mValue = std::string(value);
    }
    template <typename E>
    requires std::is_enum_v<E> FormatArg(E value) {
        static_assert(NamedEnum<E>, "declare std::string_view EnumName(E) beside the enumeration");
        mValue = std::string(EnumName(value));
    }
    template <typename T>
    FormatArg(const std::optional<T>& value) {
        if (value) *this = FormatArg(*value);
    }

    bool absent() const { return std::holds_alternative<std::monostate>(mValue); }

    // The text of the value under a format such as "" or "D2" (the part after the colon).
    std::string ToString(std::string_view spec = {}) const;

  private:
    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, float, double, std::string> mValue;
};

// Fills the placeholders of `format` with `args`; an empty `args` gives `format` unchanged.
std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return std::string(format);
    } else {
        const FormatArg converted[] = {FormatArg(args)...};
        return FormatArgs(format, converted);
    }
}

}  // namespace zef
