/*
 * Converts bytes to base64 text and back, three bytes to four characters at a time. Both
 * directions run a loop over the whole groups and then treat the short last group apart. Decoding
 * looks each character up in a table built at compile time and throws at the first lookup that
 * fails.
 */
#include "util/Base64.h"

#include <array>

namespace zef {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kNotInAlphabet = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(kNotInAlphabet);
    // The cast keeps characters above 127 from becoming negative indexes where char is signed.
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}
constexpr auto kDecodeTable = MakeDecodeTable();

// Printable characters are quoted and others given as a number, so the message stays readable for
// any input.
[[noreturn]] void FailAt(std::string_view text, std::size_t position) {
    const unsigned char c = text[position];
    const std::string shown =
        c >= 0x20 && c < 0x7F ? "'" + std::string(1, c) + "'" : "byte " + std::to_string(c);
    throw Base64Error("invalid base64: " + shown + " at position " + std::to_string(position));
}

std::uint32_t SextetAt(std::string_view text, std::size_t position) {
    const std::uint8_t value = kDecodeTable[static_cast<unsigned char>(text[position])];
    // "=" is not in the alphabet, so padding anywhere but at the end is refused here.
    if (value == kNotInAlphabet) FailAt(text, position);
    return value;
}

}  // namespace

std::string Base64::Encode(ByteView data) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    const std::uint8_t* bytes = data.data();
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // "Man" is 77, 97, 110; its 24 bits split into 19, 22, 5, 46, which gives "TWFu".
        const std::uint32_t group = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        out += kAlphabet[group >> 18];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += kAlphabet[group & 63];
    }
    const std::size_t rest = data.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: "Ma" becomes "TWE=" and "M" becomes "TQ==".
        const std::uint32_t group = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
        out += kAlphabet[group >> 18];
        out += kAlphabet[(group >> 12) & 63];
        out += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

Bytes Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw Base64Error("invalid base64: length " + std::to_string(text.size()) +
                          " is not a multiple of 4");
    }
    std::size_t padding = 0;
    // The length is a multiple of 4 by now, so text that is not empty has at least four characters
    // and the index is valid.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t body = text.size() - padding;  // characters that carry bits

    Bytes out;
    out.reserve(text.size() / 4 * 3);
    std::size_t i = 0;
    // Bounded by body, so a padded group is left to the code below: "TWE=" has a body of 3 and
    // skips the loop.
    for (; i + 4 <= body; i += 4) {
        const std::uint32_t group = SextetAt(text, i) << 18 | SextetAt(text, i + 1) << 12 |
                                    SextetAt(text, i + 2) << 6 | SextetAt(text, i + 3);
        out.push_back(group >> 16);
        out.push_back((group >> 8) & 0xFF);
        out.push_back(group & 0xFF);
    }
    if (padding > 0) {
        // The last group: two or three characters then the padding; bits below the last
        // whole byte are ignored, as common decoders do.
        std::uint32_t group = SextetAt(text, i) << 18 | SextetAt(text, i + 1) << 12;
        if (padding == 1) group |= SextetAt(text, i + 2) << 6;
        out.push_back(group >> 16);
        if (padding == 1) out.push_back((group >> 8) & 0xFF);
    }
    return out;
}

}  // namespace zef
