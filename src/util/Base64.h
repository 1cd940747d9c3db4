#pragma once
// Base64 with the standard alphabet and "=" padding, no line breaks. Decoding is strict:
// anything else (white space, a wrong length, misplaced padding) raises Base64Error.
#include <stdexcept>
#include <string>
#include <string_view>

#include "util/Bytes.h"

namespace zef {

class Base64Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Base64 {
  public:
    static std::string Encode(ByteView data);
    static Bytes Decode(std::string_view text);
};

}  // namespace zef
