/*
 * Turns a format text and a list of converted arguments into one string. FormatArgs scans the text
 * once, copying plain characters and undoubling braces; each placeholder is parsed, its argument
 * turned into text under the optional format, then padded and appended. Numeric formats are handed
 * to FormatNumberText, while values without a format are written here. Every refusal is a
 * FormatError, and those met while filling a text quote the whole format.
 */
#include "util/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "util/NumberFormat.h"

namespace zef {
namespace {

// Below and above these magnitudes a fixed-point text would be long and unreadable, so the
// shortest form with an exponent is used instead.
constexpr double kFixedMin = 1e-5;
constexpr double kFixedMax = 1e15;

// A template so that a float reaches the float overload of to_chars: 0.1f gives "0.1", where
// widening it to double first would print the digits of its rounding error. Zero lies below
// kFixedMin and is let through by its own test. 1e14 is written out in full, while 1e15 gives
// "1e+15". In the fixed range the text stays under 30 characters, so the buffer suffices.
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

// The longest 64-bit results take 20 characters, sign included, so the conversion cannot run out
// of room.
template <typename Integer>
std::string IntegerText(Integer value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

[[noreturn]] void FailFormat(std::string_view format, const std::string& why) {
    throw FormatError("bad format \"" + std::string(format) + "\": " + why);
}

// Alignments wider than this are refused: no log line or key needs more, and a script's typo
// must not ask for gigabytes.
constexpr long kMaxAlignment = 1000;

// "{index[,alignment][:format]}" taken apart; the alignment pads with spaces to at least its
// width, on the left when positive, on the right when negative.
struct Placeholder {
    std::size_t index = 0;
    long alignment = 0;
    // A view into the caller's format text, valid only as long as that text; empty when there is
    // no colon.
    std::string_view format;
};

// The number must fill the whole text: from_chars would stop quietly after the 1 of "1x", and the
// end pointer check catches that. Blanks and a leading '+' are refused, and so is a minus sign
// when the target is unsigned.
bool ReadWhole(std::string_view text, auto& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(' ') + 1 - start);
}

// The first colon is looked for before the comma, so commas in a digit pattern stay in the format:
// "0,8:#,##0" gives index 0, alignment 8 and format "#,##0". Blanks are allowed around the
// alignment but not around the index.
Placeholder ReadPlaceholder(std::string_view format, std::string_view inside) {
    const std::size_t colon = inside.find(':');
    const std::string_view head = inside.substr(0, colon);
    const std::size_t comma = head.find(',');
    Placeholder placeholder;
    if (colon != std::string_view::npos) placeholder.format = inside.substr(colon + 1);
    if (!ReadWhole(head.substr(0, comma), placeholder.index)) {
        FailFormat(format, "placeholder {" + std::string(inside) + "} has no index");
    }
    if (comma != std::string_view::npos &&
        (!ReadWhole(Trimmed(head.substr(comma + 1)), placeholder.alignment) ||
         std::labs(placeholder.alignment) > kMaxAlignment)) {
        FailFormat(format, "placeholder {" + std::string(inside) + "}: the alignment after ',' is a whole number from -" +
                               std::to_string(kMaxAlignment) + " to " + std::to_string(kMaxAlignment));
    }
    return placeholder;
}

// Characters, not bytes, count for the width (UTF-8 continuation bytes are skipped).
std::string Aligned(std::string text, long alignment) {
    const auto width = static_cast<std::size_t>(std::labs(alignment));
    const auto characters = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    // Text that is already wide enough is never cut, and alignment 0 always ends here.
    if (characters >= width) return text;
    const std::string padding(width - characters, ' ');
    return alignment > 0 ? padding + text : text + padding;
}

}  // namespace

// An empty format, as in "{0:}", counts as none. The absent check must come first, because the
// last line of that branch takes whatever is left to be a string.
std::string FormatArg::ToString(std::string_view spec) const {
    if (spec.empty()) {
        if (absent()) return {};
        if (const auto* value = std::get_if<std::int64_t>(&mValue)) return IntegerText(*value);
        if (const auto* value = std::get_if<std::uint64_t>(&mValue)) return IntegerText(*value);
        if (const auto* value = std::get_if<bool>(&mValue)) return *value ? "True" : "False";
        if (const auto* value = std::get_if<float>(&mValue)) return FloatText(*value);
        if (const auto* value = std::get_if<double>(&mValue)) return FloatText(*value);
        return std::get<std::string>(mValue);
    }
    if (absent()) {
        FormatNumberText(std::int64_t{0}, spec);  // a bad format is refused for absent values too
        return {};
    }
    return std::visit(
        [&](const auto& value) -> std::string {
            using Value = std::decay_t<decltype(value)>;
            // These types are turned away at compile time, since FormatNumberText is called with
            // numbers only.
            if constexpr (std::is_same_v<Value, std::string> || std::is_same_v<Value, bool> ||
                          std::is_same_v<Value, std::monostate>) {
                throw FormatError("format \"" + std::string(spec) + "\" needs a number");
            } else {
                return FormatNumberText(value, spec);
            }
        },
        mValue);
}

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    // Without arguments nothing is parsed, so even stray or doubled braces come back unchanged.
    if (args.empty()) return std::string(format);
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A closing brace that ends a placeholder is skipped below, so one met here must be half
        // of a "}}" pair. For "{{{0}}}" and the argument 7, the first pair gives "{", the
        // placeholder gives "7" and the last pair gives "}", in all "{7}".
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
        // The placeholder ends at the first closing brace, so a format inside it cannot contain
        // one.
        const std::size_t close = format.find('}', i);
        if (close == std::string_view::npos) FailFormat(format, "a '{' without '}'");
        const std::string_view inside = format.substr(i + 1, close - i - 1);
        const Placeholder placeholder = ReadPlaceholder(format, inside);
        if (placeholder.index >= args.size()) {
            FailFormat(format, "placeholder {" + std::string(inside) + "} but " +
                                   std::to_string(args.size()) + " argument(s)");
        }
        // ToString knows only its own value and format, so its error is raised again with the
        // placeholder and the whole text added.
        try {
            out += Aligned(args[placeholder.index].ToString(placeholder.format), placeholder.alignment);
        } catch (const FormatError& error) {
            FailFormat(format, "placeholder {" + std::string(inside) + "}: " + error.what());
        }
        // The loop's own increment then steps past the closing brace.
        i = close;
    }
    return out;
}

}  // namespace zef
