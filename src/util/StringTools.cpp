/*
 * Tells blank text from real text, splits text at a separator and reads the pieces as numbers. The
 * blank test decodes UTF-8 and knows Unicode spaces, while number parsing trims ASCII spaces only.
 * SplitInt and SplitFloat share one template, which returns early for blank text, splits, then
 * parses piece by piece; the first bad piece throws and no partial list comes back. No state is
 * kept between calls.
 */
#include "util/StringTools.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "util/MD5.h"

namespace zef {
namespace {

// Unicode's White_Space code points outside ASCII.
constexpr char32_t kWideSpaces[] = {0x85,   0xA0,   0x1680, 0x2000, 0x2001, 0x2002, 0x2003,
                                    0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A,
                                    0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

// Taking an unsigned char keeps UTF-8 bytes of 0x80 and above from turning negative; none of them
// counts as a space here.
bool IsAsciiSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads one UTF-8 code point at `at` and moves past it; malformed bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const unsigned char lead = text[at++];
    if (lead < 0x80) return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || at + extra > text.size()) return 0xFFFD;
    // The shift leaves only the lead byte's payload bits. For E3 80 80, extra is 2, the mask is
    // 0x0F and code starts at 3; two rounds of six bits make it 0x3000.
    char32_t code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        const unsigned char next = text[at];
        // The offending byte is not consumed, so the next call reads it as a lead byte.
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        code = code << 6 | (next & 0x3F);
        ++at;
    }
    return code;
}

bool IsWhiteSpace(char32_t c) {
    return (c < 0x80 && IsAsciiSpace(static_cast<unsigned char>(c))) ||
           std::ranges::count(kWideSpaces, c) > 0;
}

std::string_view TrimAscii(std::string_view piece) {
    while (!piece.empty() && IsAsciiSpace(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && IsAsciiSpace(piece.back())) piece.remove_suffix(1);
    return piece;
}

template <typename Number>
Number ParseNumber(std::string_view piece, const char* what) {
    std::string_view digits = TrimAscii(piece);
    // from_chars takes a leading '-' but not a '+'.
    if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
    Number value{};
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole piece must be used up: "12x" stops at the x and is refused, as is an empty piece.
    bool read = !digits.empty() && result.ec == std::errc() && result.ptr == digits.data() + digits.size();
    // from_chars also reads "nan" and "inf", which no decimal number is.
    if constexpr (std::is_floating_point_v<Number>) read = read && std::isfinite(value);
    if (!read) throw std::invalid_argument("\"" + std::string(piece) + "\" is not " + what);
    return value;
}

template <typename Number>
std::vector<Number> SplitNumbers(std::string_view str, char separator, const char* what) {
    std::vector<Number> numbers;
    // Without this, "  " would reach ParseNumber as a piece and throw. A blank piece between
    // separators, as in "1, ,2", still throws.
    if (StringTools::isNull(str)) return numbers;
    for (const auto& piece : StringTools::SplitString(str, separator))
        numbers.push_back(ParseNumber<Number>(piece, what));
    return numbers;
}

}  // namespace

bool StringTools::isNull(std::optional<std::string_view> str) {
    if (!str) return true;
    for (std::size_t at = 0; at < str->size();) {
        if (!IsWhiteSpace(NextCodePoint(*str, at))) return false;
    }
    return true;
}

std::vector<std::string> StringTools::SplitString(std::string_view str, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // For "a,,b" the ranges are 0-1, 2-2 and 3-4, giving "a" and "b". Without a further separator,
    // end is the text's size, so start passes it and the loop ends.
    while (start <= str.size()) {
        const std::size_t end = std::min(str.find(separator, start), str.size());
        if (end > start) pieces.emplace_back(str.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::vector<std::int32_t> StringTools::SplitInt(std::string_view str, char separator) {
    return SplitNumbers<std::int32_t>(str, separator, "an integer");
}

std::vector<float> StringTools::SplitFloat(std::string_view str, char separator) {
    return SplitNumbers<float>(str, separator, "a number");
}

std::string StringTools::Md5(std::optional<std::string_view> value) {
    if (!value || value->empty()) return {};
    return MD5::Digest(*value);
}

}  // namespace zef
