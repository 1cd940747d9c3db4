/*
 * Turns a number into text under a format spec, either a standard letter with a precision or a
 * digit pattern. FormatNumberText checks the spec, answers for NaN and the infinities, then hands
 * over to Standard or Patterned. Both work on Decimal, an exact digit string that is scaled,
 * rounded and padded as text, except for D and X, which go through 64-bit integers. Scaling must
 * come before rounding, and the sign is added last, when it is known whether any nonzero digit is
 * left.
 */
#include "util/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "util/Format.h"

namespace zef {
namespace {

// A finite number as its exact decimal digits, so rounding never depends on binary
// approximations of the printed text.
struct Decimal {
    // Kept apart from the digits, so it may be set for a zero; Signed decides whether it is shown.
    bool negative = false;
    std::string whole;     // no leading zeros; empty for 0
    std::string fraction;  // no trailing zeros

    bool IsZero() const {
        // Looks at the digits rather than for empty strings, since Round can leave zeros behind:
        // 0.001 at two places has the fraction "00".
        return std::all_of(whole.begin(), whole.end(), [](char c) { return c == '0'; }) &&
               std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
    }

    // Rounds to `places` decimals, half away from zero.
    void Round(std::size_t places) {
        // With no digits to drop, the fraction stays as short as it is; callers pad it where they
        // need more.
        if (fraction.size() <= places) return;
        const bool up = fraction[places] >= '5';
        fraction.resize(places);
        if (!up) return;
        // Whole and fraction are joined so that a carry can run across the point. 99.5 at zero
        // places gives "99", the nines turn to "00", and a leading 1 makes "100".
        std::string digits = whole + fraction;
        std::size_t at = digits.size();
        while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
        // Either all digits were nines or there were none: 0.5 at zero places has no digits left
        // and becomes "1".
        if (at == 0) {
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[at - 1];
        }
        // The last `places` digits are the fraction again; a carry only lengthens the whole part.
        whole = digits.substr(0, digits.size() - places);
        fraction = digits.substr(digits.size() - places);
    }

    void TimesHundred() {
        // Moves the point two digits to the right without arithmetic, so the value stays exact.
        // 0.5 is filled up to "50" first, and 0.256 becomes whole "25" and fraction "6".
        fraction.resize(std::max<std::size_t>(fraction.size(), 2), '0');
        whole += fraction.substr(0, 2);
        fraction.erase(0, 2);
        // Restores the rule of no leading zeros: 0.05 gives "05", then "5". When there are only
        // zeros the search finds nothing and min() erases the whole string.
        whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    }
};

template <typename Integer>
std::string Digits(Integer value) {
    // Enough for any 64-bit value: at most 20 characters in decimal, sign included.
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The value must be finite, as the code below relies on a point in the text. The largest double
// has 309 whole digits, so with the point and 1100 decimals the text takes at most 1410
// characters.
Decimal ExactDecimal(double value) {
    // 1100 decimals hold every double exactly (the smallest needs 1074).
    std::string text(1500, '\0');
    const auto end = std::to_chars(text.data(), text.data() + text.size(), std::fabs(value),
                                   std::chars_format::fixed, 1100).ptr;
    text.resize(static_cast<std::size_t>(end - text.data()));
    const std::size_t point = text.find('.');
    Decimal decimal{std::signbit(value), text.substr(0, point), text.substr(point + 1)};
    decimal.whole.erase(0, std::min(decimal.whole.find_first_not_of('0'), decimal.whole.size()));
    // If the fraction is all zeros, find_last_not_of gives npos, and adding 1 wraps it to 0, which
    // erases everything.
    decimal.fraction.erase(std::min(decimal.fraction.find_last_not_of('0') + 1, decimal.fraction.size()));
    return decimal;
}

Decimal ToDecimal(const FormatNumber& number) {
    if (const auto* value = std::get_if<std::int64_t>(&number)) {
        // The sign is taken off the text, not the value, because the smallest 64-bit integer has
        // no positive counterpart.
        std::string digits = Digits(*value);
        const bool negative = digits[0] == '-';
        if (negative) digits.erase(0, 1);
        return {negative, digits == "0" ? "" : digits, ""};
    }
    if (const auto* value = std::get_if<std::uint64_t>(&number)) return {false, *value == 0 ? "" : Digits(*value), ""};
    // Widening a float to double is exact, so the digits are those of the float itself: 0.1f is
    // not printed as the double 0.1.
    if (const auto* value = std::get_if<float>(&number)) return ExactDecimal(*value);
    return ExactDecimal(std::get<double>(number));
}

std::optional<double> NonFinite(const FormatNumber& number) {
    // Integers leave this at 0 and so count as finite.
    double value = 0;
    if (const auto* single = std::get_if<float>(&number)) value = *single;
    if (const auto* full = std::get_if<double>(&number)) value = *full;
    if (std::isfinite(value)) return std::nullopt;
    return value;
}

std::string Grouped(const std::string& whole) {
    std::string out;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: in "1234567" before the 2
        // and the 5, giving "1,234,567".
        if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    return out;
}

std::string Signed(const Decimal& decimal, std::string text) {
    // Tested after rounding, so -0.001 at two decimals is "0.00", and negative zero shows no sign
    // either.
    return decimal.negative && !decimal.IsZero() ? "-" + text : text;
}

// The number as a 64-bit integer, for D and X: script numbers are doubles, and a whole one
// may still be shown as an integer.
std::int64_t WholeNumber(const FormatNumber& number, std::string_view spec) {
    if (const auto* value = std::get_if<std::int64_t>(&number)) return *value;
    // Kept bit for bit: X shows the same digits.
    if (const auto* value = std::get_if<std::uint64_t>(&number)) return static_cast<std::int64_t>(*value);
    const double value = std::holds_alternative<float>(number) ? std::get<float>(number) : std::get<double>(number);
    // NaN fails the first test, as it never equals itself, and the infinities fail the second. The
    // limit lies just under 2^63, about 9.223e18, so the cast below cannot overflow.
    if (std::trunc(value) != value || std::fabs(value) >= 9.2e18)
        throw FormatError("format \"" + std::string(spec) + "\" needs an integer");
    return static_cast<std::int64_t>(value);
}

std::string PadLeft(std::string digits, std::size_t width) {
    // The width is a minimum; longer digits are never cut.
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string PadRight(std::string digits, std::size_t width) {
    if (digits.size() < width) digits.append(width - digits.size(), '0');
    return digits;
}

// F, N and P.
std::string Decimals(const FormatNumber& number, std::size_t places, bool grouped, bool percent) {
    Decimal decimal = ToDecimal(number);
    // Done before rounding so the precision applies to the percentage: 0.1256 with one place gives
    // 12.6, where rounding first would give 10.
    if (percent) decimal.TimesHundred();
    decimal.Round(places);
    // Decimal holds zero as an empty whole part, but these formats show a digit before the point.
    std::string whole = decimal.whole.empty() ? "0" : decimal.whole;
    if (grouped) whole = Grouped(whole);
    // The fraction may be shorter than asked, since trailing zeros were trimmed: 1.5 with two
    // places has "5", padded to "50". With no places the point goes too.
    const std::string text = places == 0 ? whole : whole + "." + PadRight(decimal.fraction, places);
    return Signed(decimal, text) + (percent ? " %" : "");
}

std::string Hexadecimal(const FormatNumber& number, std::string_view spec, std::size_t width) {
    // The unsigned cast keeps the bits, so -1 comes out as sixteen F digits and not with a minus
    // sign.
    const auto value = static_cast<std::uint64_t>(WholeNumber(number, spec));
    char buffer[32];
    std::string digits(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, 16).ptr);
    // std::to_chars writes lower-case letters, which is already right for 'x'.
    if (spec[0] == 'X') std::transform(digits.begin(), digits.end(), digits.begin(), [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    });
    return PadLeft(digits, width);
}

// A letter and an optional precision 0-99: "F", "F2", "D10".
std::optional<std::size_t> StandardPrecision(std::string_view spec) {
    const auto digits = spec.substr(1);
    // No precision is not the same as 0: F and N fall back to 2 decimals, D and X to no padding.
    if (digits.empty()) return std::nullopt;
    std::size_t precision = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), precision);
    // Refuses a number too large for the type as well as one over 99, so "F100" is an error.
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || precision > 99)
        throw FormatError("unknown format \"" + std::string(spec) + "\" (" + std::string(kSupportedNumberFormats) + ")");
    return precision;
}

// Needs a known letter followed by digits alone. "N0" is therefore standard although it contains a
// "0", while "F0 m" is read as a digit pattern with "F" as its literal text.
bool IsStandard(std::string_view spec) {
    return !spec.empty() && std::string_view("DdFfNnPpXx").find(spec[0]) != std::string_view::npos &&
           std::all_of(spec.begin() + 1, spec.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Standard(const FormatNumber& number, std::string_view spec) {
    const std::optional<std::size_t> precision = StandardPrecision(spec);
    switch (std::toupper(static_cast<unsigned char>(spec[0]))) {
        case 'D': {
            // Unsigned values are printed directly, because the signed result of WholeNumber would
            // turn those from 2^63 upwards negative.
            if (const auto* value = std::get_if<std::uint64_t>(&number)) return PadLeft(Digits(*value), precision.value_or(0));
            std::string digits = Digits(WholeNumber(number, spec));
            // The minus sign does not count towards the width: D3 of -7 is "-007".
            const bool negative = digits[0] == '-';
            if (negative) digits.erase(0, 1);
            return (negative ? "-" : "") + PadLeft(digits, precision.value_or(0));
        }
        case 'F':
            return Decimals(number, precision.value_or(2), false, false);
        case 'N':
            return Decimals(number, precision.value_or(2), true, false);
        case 'P':
            return Decimals(number, precision.value_or(2), true, true);
        // IsStandard let only these letters through, so what remains is X.
        default:
            return Hexadecimal(number, spec, precision.value_or(0));
    }
}

// A digit pattern such as "#,##0.00": literal text, the digits, literal text.
struct DigitPattern {
    // Printed as they stand around the digits, including any '%', which is how the percent sign
    // reaches the output.
    std::string prefix, suffix;
    std::size_t minWhole = 0;      // "0"s before the point
    std::size_t minFraction = 0;   // up to the last "0" after it
    std::size_t maxFraction = 0;   // "0"s and "#"s after it
    bool grouped = false;
    bool percent = false;
};

[[noreturn]] void RefusePattern(std::string_view spec, std::string_view why) {
    throw FormatError("unknown format \"" + std::string(spec) + "\": " + std::string(why) + " (" +
                      std::string(kSupportedNumberFormats) + ")");
}

bool IsDigitPlaceholder(char c) {
    return c == '0' || c == '#';
}

DigitPattern ReadDigitPattern(std::string_view spec) {
    // A leading point belongs to the digits, so ".00" has an empty whole part. Because `last` is
    // itself one of the characters searched for here, `first` cannot lie after it.
    const std::size_t first = spec.find_first_of("0#.");
    const std::size_t last = spec.find_last_of("0#");
    if (last == std::string_view::npos) RefusePattern(spec, "no digit placeholder");
    DigitPattern pattern{std::string(spec.substr(0, first)), std::string(spec.substr(last + 1))};
    for (const std::string& literal : {pattern.prefix, pattern.suffix}) {
        if (literal.find_first_of(";\\'\"") != std::string::npos) RefusePattern(spec, "sections, quotes and escapes");
        pattern.percent = pattern.percent || literal.find('%') != std::string::npos;
    }
    // Only the character right after the digits is tested: "0EUR" is refused, "0 EUR" is accepted.
    if (!pattern.suffix.empty() && (pattern.suffix[0] == 'E' || pattern.suffix[0] == 'e'))
        RefusePattern(spec, "exponents");
    if (!pattern.suffix.empty() && pattern.suffix[0] == ',') RefusePattern(spec, "a ',' not between integer digits");
    const std::string_view digits = spec.substr(first, last + 1 - first);
    const std::size_t point = digits.find('.');
    if (point != std::string_view::npos && digits.find('.', point + 1) != std::string_view::npos)
        RefusePattern(spec, "more than one decimal point");
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : digits.substr(point + 1);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] == '0') ++pattern.minWhole;
        if (whole[i] == ',') {
            // A comma needs a placeholder directly after it, so "#,##0" passes while "0,,0" and
            // "0,.0" are refused.
            if (i == 0 || i + 1 == whole.size() || !IsDigitPlaceholder(whole[i + 1]))
                RefusePattern(spec, "a ',' not between integer digits");
            pattern.grouped = true;
        } else if (!IsDigitPlaceholder(whole[i])) {
            RefusePattern(spec, "literal text only before and after the digits");
        }
    }
    for (std::size_t i = 0; i < fraction.size(); ++i) {
        if (!IsDigitPlaceholder(fraction[i])) RefusePattern(spec, "literal text only before and after the digits");
        // The last "0" decides, and a "#" before it counts as required too: ".0##" needs one
        // decimal and ".##0" needs three.
        if (fraction[i] == '0') pattern.minFraction = i + 1;
    }
    pattern.maxFraction = fraction.size();
    return pattern;
}

std::string Patterned(const FormatNumber& number, std::string_view spec) {
    const DigitPattern pattern = ReadDigitPattern(spec);
    Decimal decimal = ToDecimal(number);
    if (pattern.percent) decimal.TimesHundred();
    decimal.Round(pattern.maxFraction);
    // Zeros are added before grouping so that they get separators too: "0,000" of 7 gives "0007",
    // then "0,007". With no "0" before the point, a zero whole part stays empty, so "#.##" of 0.5
    // is ".5".
    std::string whole = PadLeft(decimal.whole, pattern.minWhole);
    if (pattern.grouped) whole = Grouped(whole);
    // Rounding can leave zeros that only "#" asked for: 1.999 under "0.##" rounds to "2.00", which
    // is cut to "2".
    std::string fraction = decimal.fraction;
    while (fraction.size() > pattern.minFraction && fraction.back() == '0') fraction.pop_back();
    fraction = PadRight(fraction, pattern.minFraction);
    const std::string digits = fraction.empty() ? whole : whole + "." + fraction;
    // The sign goes before the literal text: "$0.00" of -1.5 is "-$1.50".
    return Signed(decimal, pattern.prefix + digits + pattern.suffix);
}

}  // namespace

std::string FormatNumberText(const FormatNumber& number, std::string_view spec) {
    const bool standard = IsStandard(spec);
    // Also catches an empty spec.
    if (!standard && spec.find_first_of("0#") == std::string_view::npos)
        throw FormatError("unknown format \"" + std::string(spec) + "\" (" + std::string(kSupportedNumberFormats) + ")");
    // Checked first, so a refused format is refused for every number, not only finite ones.
    if (!standard) ReadDigitPattern(spec);
    if (standard) StandardPrecision(spec);
    // D and X have no text for NaN or an infinity; these go on to WholeNumber, which throws.
    const bool integerOnly = standard && std::string_view("DdXx").find(spec[0]) != std::string_view::npos;
    if (const std::optional<double> value = NonFinite(number); value && !integerOnly) {
        if (std::isnan(*value)) return "NaN";
        return *value > 0 ? "Infinity" : "-Infinity";
    }
    return standard ? Standard(number, spec) : Patterned(number, spec);
}

}  // namespace zef
