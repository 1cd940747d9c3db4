#include "util/Format.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace zef {
namespace {

enum class Stage { Waiting, HotPkg };
std::string_view EnumName(Stage stage) {
    return stage == Stage::Waiting ? "Waiting" : "HotPkg";
}

TEST(Format, ValuesComeOutAsTheTextsExpect) {
    struct Case {
        FormatArg arg;
        const char* expected;
    };
    const Case cases[] = {
        {true, "True"},
        {false, "False"},
        {Stage::HotPkg, "HotPkg"},
        {-42, "-42"},
        {std::uint64_t{18446744073709551615u}, "18446744073709551615"},
        {std::int64_t{-9223372036854775807 - 1}, "-9223372036854775808"},
        {0.0, "0"},
        {88.0, "88"},
        {34.5, "34.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {123456789012345.0, "123456789012345"},
        {0.0001, "0.0001"},
        {1e20, "1e+20"},
        {0.1f, "0.1"},
        {3.14159f, "3.14159"},
        {16777216.0f, "16777216"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::optional<int>{}, ""},
        {std::optional<int>{5}, "5"},
        {std::nullopt, ""},
        {static_cast<const char*>(nullptr), ""},
        {'x', "x"},
        {std::string("text {0}"), "text {0}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatArgs("{0}", std::vector<FormatArg>{c.arg}), c.expected);
    }
}

TEST(Format, PlaceholdersAndEscapes) {
    EXPECT_EQ(Format("{0} has {1}", "deck", 52), "deck has 52");
    EXPECT_EQ(Format("{1}{0}{1}", 1, 2), "212");
    EXPECT_EQ(Format("{{{0}}} {{x}}", 3), "{3} {x}");
    EXPECT_EQ(Format("{0:D2}:{1:D2}:{2:D3}", 7, 12, 5), "07:12:005");
    EXPECT_EQ(Format("{0:D2}", -3), "-03");
    EXPECT_EQ(Format("{0:D2}", 7.0), "07");  // script numbers are doubles
    EXPECT_EQ(Format("{0:D2}", std::optional<int>{}), "");
    EXPECT_EQ(Format("x {0} {} { } }"), "x {0} {} { } }");  // no arguments: as it stands
    EXPECT_EQ(FormatArgs("{0}", {}), "{0}");
}

TEST(Format, BadPlaceholdersAreClearErrors) {
    const char* bad[] = {"{1}", "{}", "{x}", "{0", "a } b", "{0:F2}", "{0:Dx}", "{-1}"};
    for (const char* format : bad) {
        EXPECT_THROW(Format(format, 1), FormatError) << format;
    }
    EXPECT_THROW(Format("{0:D2}", 2.5), FormatError);
    EXPECT_THROW(Format("{0:D2}", "seven"), FormatError);
    try {
        Format("{2}", 1, 2);
        FAIL();
    } catch (const FormatError& error) {
        EXPECT_STREQ(error.what(), "bad format \"{2}\": placeholder {2} but 2 argument(s)");
    }
}

}  // namespace
}  // namespace zef
