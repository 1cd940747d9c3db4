#pragma once
// The text encodings of editor-set values: each value becomes little-endian bytes (floats as
// IEEE 754 single precision, strings as their UTF-8 bytes) and then base64 text. Empty text
// reads back as the type's empty value (false, 0, "", white, zero vectors, the zero
// rectangle); text that is not valid base64 (Base64Error) or that is shorter than the type
// needs (DataConverterError) fails. Stateless; any thread.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/object/Geometry.h"
#include "engine/object/Vectors.h"

namespace zef {

class DataConverterError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class DataConverter {
  public:
    static std::string GetString(bool value);
    static std::string GetString(float value);
    static std::string GetString(int value);
    static std::string GetString(std::string_view value);
    // Null reads as the empty text (and keeps a literal from choosing the bool overload).
    static std::string GetString(const char* value);
    static std::string GetString(engine::Color value);
    static std::string GetString(engine::Vector2 value);
    static std::string GetString(engine::Vector3 value);
    static std::string GetString(engine::Vector4 value);
    static std::string GetString(engine::Rect value);

    // True when the first byte is not 0.
    static bool ToBoolean(std::string_view text);
    static float ToSingle(std::string_view text);
    static int ToInt32(std::string_view text);
    static std::string ToString(std::string_view text);
    static engine::Color ToColor(std::string_view text);
    static engine::Vector2 ToVector2(std::string_view text);
    static engine::Vector3 ToVector3(std::string_view text);
    static engine::Vector4 ToVector4(std::string_view text);
    static engine::Rect ToRect(std::string_view text);
};

}  // namespace zef
