#pragma once
// Texts placed into Lua chunks the host runs ("AudioManager:playEffect(...)"), written as a
// quoted Lua string literal so that no text can end the string and run as code: quotes,
// backslashes, line breaks and every other control byte are escaped. And the test of a name
// that generated Lua (the editor definitions) uses as an identifier.
#include <string>
#include <string_view>

namespace zef::lua {

// 'text' with escapes, in single quotes.
std::string QuoteLiteral(std::string_view text);

// A letter or underscore, then letters, digits and underscores, and not a reserved word ("end").
bool IsLuaName(std::string_view name);

}  // namespace zef::lua
