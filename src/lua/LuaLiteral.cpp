/*
 * Builds single-quoted Lua literals and tests identifiers byte by byte, by fixed ASCII rules, so
 * neither needs a Lua state or depends on the locale.
 */
#include "lua/LuaLiteral.h"

#include <algorithm>
#include <array>

namespace zef::lua {

std::string QuoteLiteral(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('\'');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\'' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20 || byte == 0x7F) {
            // Three decimal digits, so a digit that follows cannot join the escape.
            const char digits[] = {'\\', static_cast<char>('0' + byte / 100),
                                   static_cast<char>('0' + byte / 10 % 10),
                                   static_cast<char>('0' + byte % 10)};
            // The array has no closing zero, hence the explicit length; a line feed (10) becomes
            // \010 and 0x7F becomes \127.
            out.append(digits, sizeof digits);
        } else {
            // Bytes from 0x80 up pass unchanged, so UTF-8 text stays as it is.
            out.push_back(c);
        }
    }
    out.push_back('\'');
    return out;
}

bool IsLuaName(std::string_view name) {
    static constexpr std::array<std::string_view, 22> kReserved = {
        "and", "break", "do", "else", "elseif", "end", "false", "for", "function", "goto", "if",
        "in", "local", "nil", "not", "or", "repeat", "return", "then", "true", "until", "while"};
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (name.empty() || !letter(name.front())) return false;
    if (!std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || digit(c); })) return false;
    // The match is exact, as Lua keywords are case-sensitive: "end" is refused, "End" passes.
    return std::find(kReserved.begin(), kReserved.end(), name) == kReserved.end();
}

}  // namespace zef::lua
