#pragma once
// Small parsing helpers and a second MD5 text function. Static; anyone may call them.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zef {

class StringTools {
  public:
    // True for an absent or empty text or one of only white space (Unicode white space,
    // read as UTF-8).
    static bool isNull(std::optional<std::string_view> str);
    // The pieces between the separators; empty pieces are dropped.
    static std::vector<std::string> SplitString(std::string_view str, char separator);
    // Each piece as a decimal number (white space around it allowed); nothing for an isNull
    // text. A piece that is not a number in range raises std::invalid_argument.
    static std::vector<std::int32_t> SplitInt(std::string_view str, char separator);
    static std::vector<float> SplitFloat(std::string_view str, char separator);
    // The empty text for an absent or empty value, else the same digest as MD5::GetStringMd5.
    static std::string Md5(std::optional<std::string_view> value);
};

}  // namespace zef
