/*
 * Converts values to base64 text and back through a plain byte layout. Numeric values pass through
 * 32-bit words, with multi-part values stored as consecutive floats, while a bool takes one byte
 * and strings keep their own bytes. The text records no type or field count, so the reader must
 * choose the matching To method, and each pair must agree on field order. Readers of fixed-size
 * types handle empty text before decoding, since the length check would otherwise reject it.
 */
#include "shell/DataConverter.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "util/Base64.h"

namespace zef {
namespace {

// The float helpers bit_cast between float and a 32-bit word, which needs equal sizes, and the
// stored texts depend on the IEEE format.
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);

// Bytes are written least significant first whatever the machine's order, so the texts
// stay the same on every platform.
void AppendWord(Bytes& bytes, std::uint32_t word) {
    // The cast keeps the low 8 bits of each shifted word: 0x01020304 is appended as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(word >> shift));
}

// Starts at the highest byte and shifts it up, undoing AppendWord: 04 03 02 01 gives 0x01020304.
// The caller must ensure that four bytes exist from `offset`; here DecodeAtLeast does.
std::uint32_t ReadWord(const Bytes& bytes, std::size_t offset) {
    std::uint32_t word = 0;
    for (int index = 3; index >= 0; --index)
        word = (word << 8) | bytes[offset + static_cast<std::size_t>(index)];
    return word;
}

// Writes N * 4 bytes in array order with no separators, so a Vector2 takes 8 bytes and a Color 16.
template <std::size_t N>
std::string EncodeFloats(const std::array<float, N>& values) {
    Bytes bytes;
    for (float value : values) AppendWord(bytes, std::bit_cast<std::uint32_t>(value));
    return Base64::Encode(bytes);
}

// The decoded bytes of `text`, which must hold at least `needed` of them.
Bytes DecodeAtLeast(std::string_view text, std::size_t needed, const char* typeName) {
    Bytes bytes = Base64::Decode(text);
    // Only too few bytes is an error. Extra ones are ignored by the fixed-size readers: ToVector2
    // given 16 bytes uses the first 8.
    if (bytes.size() < needed) {
        throw DataConverterError("encoded " + std::string(typeName) + " needs " + std::to_string(needed) +
                                 " bytes, got " + std::to_string(bytes.size()));
    }
    return bytes;
}

template <std::size_t N>
std::array<float, N> DecodeFloats(std::string_view text, const char* typeName) {
    const Bytes bytes = DecodeAtLeast(text, N * 4, typeName);
    std::array<float, N> values{};
    for (std::size_t index = 0; index < N; ++index)
        values[index] = std::bit_cast<float>(ReadWord(bytes, index * 4));
    return values;
}

}  // namespace

std::string DataConverter::GetString(bool value) {
    return Base64::Encode(Bytes{value ? std::uint8_t{1} : std::uint8_t{0}});
}

std::string DataConverter::GetString(float value) {
    return EncodeFloats<1>({value});
}

// The unsigned cast wraps modulo 2^32, so -1 is stored as FF FF FF FF and ToInt32 casts it back to
// -1.
std::string DataConverter::GetString(int value) {
    Bytes bytes;
    AppendWord(bytes, static_cast<std::uint32_t>(value));
    return Base64::Encode(bytes);
}

std::string DataConverter::GetString(std::string_view value) {
    return Base64::Encode(value);
}

// A C string ends at its first zero byte, whereas the string_view overload encodes the view's full
// length.
std::string DataConverter::GetString(const char* value) {
    return GetString(value == nullptr ? std::string_view() : std::string_view(value));
}

std::string DataConverter::GetString(engine::Color value) {
    return EncodeFloats<4>({value.r, value.g, value.b, value.a});
}

std::string DataConverter::GetString(engine::Vector2 value) {
    return EncodeFloats<2>({value.x, value.y});
}

std::string DataConverter::GetString(engine::Vector3 value) {
    return EncodeFloats<3>({value.x, value.y, value.z});
}

std::string DataConverter::GetString(engine::Vector4 value) {
    return EncodeFloats<4>({value.x, value.y, value.z, value.w});
}

std::string DataConverter::GetString(engine::Rect value) {
    return EncodeFloats<4>({value.x, value.y, value.width, value.height});
}

bool DataConverter::ToBoolean(std::string_view text) {
    if (text.empty()) return false;
    return DecodeAtLeast(text, 1, "Boolean")[0] != 0;
}

float DataConverter::ToSingle(std::string_view text) {
    if (text.empty()) return 0;
    return DecodeFloats<1>(text, "Float")[0];
}

int DataConverter::ToInt32(std::string_view text) {
    if (text.empty()) return 0;
    return static_cast<int>(ReadWord(DecodeAtLeast(text, 4, "Integer"), 0));
}

// Any decoded length is valid for a string, so there is no minimum to check and no separate case
// for empty text.
std::string DataConverter::ToString(std::string_view text) {
    return ToText(Base64::Decode(text));
}

engine::Color DataConverter::ToColor(std::string_view text) {
    // Empty text means white here, not the all-zero colour that an empty initializer suggests for
    // the vectors.
    if (text.empty()) return engine::Color::White();
    const auto [r, g, b, a] = DecodeFloats<4>(text, "Color");
    return {r, g, b, a};
}

engine::Vector2 DataConverter::ToVector2(std::string_view text) {
    if (text.empty()) return {};
    const auto [x, y] = DecodeFloats<2>(text, "Vector2");
    return {x, y};
}

engine::Vector3 DataConverter::ToVector3(std::string_view text) {
    if (text.empty()) return {};
    const auto [x, y, z] = DecodeFloats<3>(text, "Vector3");
    return {x, y, z};
}

engine::Vector4 DataConverter::ToVector4(std::string_view text) {
    if (text.empty()) return {};
    const auto [x, y, z, w] = DecodeFloats<4>(text, "Vector4");
    return {x, y, z, w};
}

// The order x, y, width, height must stay that of GetString(engine::Rect); swapped fields would
// still decode without an error.
engine::Rect DataConverter::ToRect(std::string_view text) {
    if (text.empty()) return {};
    const auto [x, y, width, height] = DecodeFloats<4>(text, "Rect");
    return {x, y, width, height};
}

}  // namespace zef
