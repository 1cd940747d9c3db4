/*
 * Checks the conversion between typed values and the Base64 texts that hold them. Fixed texts pin
 * the byte layout, round trips cover the extreme values, and the remaining tests settle what
 * empty, oversized, short or malformed text does. Changing the layout would make texts that are
 * already stored read differently, which round trips alone would not show.
 */
#include "shell/DataConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "util/Base64.h"

namespace zef {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

TEST(DataConverter, EncodesLittleEndianBytesAsBase64) {
    EXPECT_EQ(DataConverter::GetString(true), "AQ==");
    EXPECT_EQ(DataConverter::GetString(false), "AA==");
    EXPECT_EQ(DataConverter::GetString(1), "AQAAAA==");
    // In two's complement -2 is the bytes FE FF FF FF, low byte first.
    EXPECT_EQ(DataConverter::GetString(-2), "/v///w==");
    // 1.0f has the bit pattern 3F800000, stored as 00 00 80 3F.
    EXPECT_EQ(DataConverter::GetString(1.0f), "AACAPw==");
    // Text is stored as its bare UTF-8 bytes 68 C3 A9, with no length and no terminator, which
    // gives exactly four Base64 characters.
    EXPECT_EQ(DataConverter::GetString("h\xC3\xA9"), "aMOp");
    // The cast selects the overload for C strings; a null one is written like empty text.
    EXPECT_EQ(DataConverter::GetString(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(DataConverter::GetString(Vector2{1, 0}), "AACAPwAAAAA=");
}

TEST(DataConverter, EmptyTextReadsAsTheEmptyValue) {
    EXPECT_FALSE(DataConverter::ToBoolean(""));
    EXPECT_EQ(DataConverter::ToInt32(""), 0);
    EXPECT_EQ(DataConverter::ToSingle(""), 0.0f);
    EXPECT_EQ(DataConverter::ToString(""), "");
    // Colour is the exception: its empty value is opaque white, not zeros.
    EXPECT_EQ(DataConverter::ToColor(""), (Color{1, 1, 1, 1}));
    EXPECT_EQ(DataConverter::ToVector2(""), Vector2{});
    EXPECT_EQ(DataConverter::ToVector3(""), Vector3{});
    EXPECT_EQ(DataConverter::ToVector4(""), Vector4{});
    EXPECT_EQ(DataConverter::ToRect(""), Rect{});
}

TEST(DataConverter, EveryTypeRoundTrips) {
    for (bool value : {true, false})
        EXPECT_EQ(DataConverter::ToBoolean(DataConverter::GetString(value)), value);
    for (int value : {0, 1, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        EXPECT_EQ(DataConverter::ToInt32(DataConverter::GetString(value)), value);
    }
    for (float value : {0.1f, -3.5e30f, std::numeric_limits<float>::denorm_min(), -0.0f}) {
        const float back = DataConverter::ToSingle(DataConverter::GetString(value));
        EXPECT_EQ(back, value);
        // -0.0f compares equal to 0.0f, so only the sign bit shows that the minus was kept.
        EXPECT_EQ(std::signbit(back), std::signbit(value));
    }
    // NaN is not equal even to itself, so it cannot join the loop above.
    EXPECT_TRUE(std::isnan(DataConverter::ToSingle(DataConverter::GetString(std::nanf("")))));
    EXPECT_EQ(DataConverter::ToString(DataConverter::GetString("line\nbreak \xE2\x82\xAC")),
              "line\nbreak \xE2\x82\xAC");
    const Color color{0.25f, 0.5f, 0.75f, 0.125f};
    EXPECT_EQ(DataConverter::ToColor(DataConverter::GetString(color)), color);
    EXPECT_EQ(DataConverter::ToVector2(DataConverter::GetString(Vector2{1.5f, -2})), (Vector2{1.5f, -2}));
    EXPECT_EQ(DataConverter::ToVector3(DataConverter::GetString(Vector3{1, 2, 3})), (Vector3{1, 2, 3}));
    EXPECT_EQ(DataConverter::ToVector4(DataConverter::GetString(Vector4{1, 2, 3, 4})), (Vector4{1, 2, 3, 4}));
    EXPECT_EQ(DataConverter::ToRect(DataConverter::GetString(Rect{1, 2, 30, 40})), (Rect{1, 2, 30, 40}));
}

TEST(DataConverter, BooleanIsTrueForAnyNonZeroFirstByte) {
    EXPECT_TRUE(DataConverter::ToBoolean(Base64::Encode(Bytes{2})));
    // Only the first byte counts; the 1 behind it is ignored, and the extra length is no error.
    EXPECT_FALSE(DataConverter::ToBoolean(Base64::Encode(Bytes{0, 1})));
}

TEST(DataConverter, BadOrShortTextRaises) {
    // Text that is not Base64 raises Base64Error, while valid Base64 with too few bytes raises
    // DataConverterError.
    EXPECT_THROW(DataConverter::ToInt32("not base64!"), Base64Error);
    // Three characters are not a whole group of four, so the padding is incomplete.
    EXPECT_THROW(DataConverter::ToString("AQ="), Base64Error);
    const std::string twoBytes = Base64::Encode(Bytes{1, 2});
    EXPECT_THROW(DataConverter::ToInt32(twoBytes), DataConverterError);
    EXPECT_THROW(DataConverter::ToSingle(twoBytes), DataConverterError);
    // Two floats make 8 bytes, but a Vector3 needs 12 and a colour 16. A Rect also needs 16, more
    // than the 12 of a Vector3.
    const std::string vector2Text = DataConverter::GetString(Vector2{1, 2});
    EXPECT_THROW(DataConverter::ToVector3(vector2Text), DataConverterError);
    EXPECT_THROW(DataConverter::ToColor(vector2Text), DataConverterError);
    EXPECT_THROW(DataConverter::ToRect(DataConverter::GetString(Vector3{})), DataConverterError);
}

}  // namespace
}  // namespace zef
