#pragma once
// Texts placed into Lua chunks the host runs ("AudioManager:playEffect(...)"), written as a
// quoted Lua string literal so that no text can end the string and run as code: quotes,
// backslashes, line breaks and every other control byte are escaped.
#include <string>
#include <string_view>

namespace zef::lua {

// 'text' with escapes, in single quotes.
std::string QuoteLiteral(std::string_view text);

}  // namespace zef::lua
