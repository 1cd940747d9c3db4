#include "lua/LuaLiteral.h"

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
            out.append(digits, sizeof digits);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('\'');
    return out;
}

}  // namespace zef::lua
