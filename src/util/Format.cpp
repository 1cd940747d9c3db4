#include "util/Format.h"

#include <charconv>
#include <cmath>

namespace zef {
namespace {

// Below and above these magnitudes a fixed-point text would be long and unreadable, so the
// shortest form with an exponent is used instead.
constexpr double kFixedMin = 1e-5;
constexpr double kFixedMax = 1e15;

template <typename Float>
std::string FloatText(Float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const double magnitude = std::fabs(static_cast<double>(value));
    const bool fixed = magnitude == 0 || (magnitude >= kFixedMin && magnitude < kFixedMax);
    char buffer[64];
    const auto result = fixed ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                              : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <typename Integer>
std::string IntegerText(Integer value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// "D" or "D<n>": the digits padded with leading zeros to at least n, the sign in front.
std::string PadDigits(std::string digits, std::size_t width) {
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::size_t DigitWidth(std::string_view spec) {
    std::size_t width = 0;
    const auto digits = spec.substr(1);
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), width);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || width > 99) {
        throw FormatError("unknown format \"" + std::string(spec) + "\"");
    }
    return width;
}

[[noreturn]] void FailFormat(std::string_view format, const std::string& why) {
    throw FormatError("bad format \"" + std::string(format) + "\": " + why);
}

bool IsDecimalSpec(std::string_view spec) {
    return !spec.empty() && (spec[0] == 'D' || spec[0] == 'd');
}

}  // namespace

std::string FormatArg::ToString(std::string_view spec) const {
    if (!spec.empty() && !IsDecimalSpec(spec))
        throw FormatError("unknown format \"" + std::string(spec) + "\"");
    const std::size_t width = spec.empty() ? 0 : DigitWidth(spec);
    if (absent()) return {};
    if (const auto* value = std::get_if<std::int64_t>(&mValue)) return PadDigits(IntegerText(*value), width);
    if (const auto* value = std::get_if<std::uint64_t>(&mValue)) return PadDigits(IntegerText(*value), width);
    if (!spec.empty()) {
        // Script numbers are doubles; a whole one may still be shown as an integer.
        const auto* number = std::get_if<double>(&mValue);
        if (number == nullptr || std::trunc(*number) != *number || std::fabs(*number) >= 9.2e18) {
            throw FormatError("format \"" + std::string(spec) + "\" needs an integer");
        }
        return PadDigits(IntegerText(static_cast<std::int64_t>(*number)), width);
    }
    if (const auto* value = std::get_if<bool>(&mValue)) return *value ? "True" : "False";
    if (const auto* value = std::get_if<float>(&mValue)) return FloatText(*value);
    if (const auto* value = std::get_if<double>(&mValue)) return FloatText(*value);
    return std::get<std::string>(mValue);
}

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    if (args.empty()) return std::string(format);
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 >= format.size() || format[i + 1] != '}') FailFormat(format, "a lone '}'");
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const std::size_t close = format.find('}', i);
        if (close == std::string_view::npos) FailFormat(format, "a '{' without '}'");
        const std::string_view inside = format.substr(i + 1, close - i - 1);
        const std::size_t colon = inside.find(':');
        const std::string_view indexText = inside.substr(0, colon);
        std::size_t index = 0;
        const auto parsed = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        if (indexText.empty() || parsed.ec != std::errc() ||
            parsed.ptr != indexText.data() + indexText.size()) {
            FailFormat(format, "placeholder {" + std::string(inside) + "} has no index");
        }
        if (index >= args.size()) {
            FailFormat(format, "placeholder {" + std::string(inside) + "} but " +
                                   std::to_string(args.size()) + " argument(s)");
        }
        out += args[index].ToString(colon == std::string_view::npos ? std::string_view{}
                                                                    : inside.substr(colon + 1));
        i = close;
    }
    return out;
}

}  // namespace zef
