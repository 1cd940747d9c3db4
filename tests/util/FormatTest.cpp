/*
 * Fixes how Format and FormatArgs turn values into text, mostly through tables of input and
 * expected output. Each argument becomes a FormatArg, which a placeholder picks by index and may
 * follow with a width and a format. A malformed placeholder, or a format that does not suit its
 * value, raises FormatError with a message that quotes the whole format and the placeholder.
 */
#include "util/Format.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace zef {
namespace {

enum class Stage { Waiting, HotPkg };
// FormatArg gets the text of an enum through this function, so it must stay in the enum's own
// namespace, where argument-dependent lookup finds it.
std::string_view EnumName(Stage stage) {
    return stage == Stage::Waiting ? "Waiting" : "HotPkg";
}

// Floating-point values use the shortest digits that read back to the same number. A float has to
// keep its own precision: 0.1f widened to double would print as 0.10000000149011612. Absent values
// and null pointers give an empty text, and braces inside an argument are not expanded again.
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

// Doubled braces stand for one, so "{{{0}}}" is a brace, the value and a brace. The digit count of
// D leaves out the sign, which is why -3 under D2 becomes "-03".
TEST(Format, PlaceholdersAndEscapes) {
    EXPECT_EQ(Format("{0} has {1}", "deck", 52), "deck has 52");
    EXPECT_EQ(Format("{1}{0}{1}", 1, 2), "212");
    EXPECT_EQ(Format("{{{0}}} {{x}}", 3), "{3} {x}");
    EXPECT_EQ(Format("{0:D2}:{1:D2}:{2:D3}", 7, 12, 5), "07:12:005");
    EXPECT_EQ(Format("{0:D2}", -3), "-03");
    EXPECT_EQ(Format("{0:D2}", 7.0), "07");  // script numbers are doubles
    EXPECT_EQ(Format("{0:D2}", std::optional<int>{}), "");
    EXPECT_EQ(Format("x {0} {} { } }"), "x {0} {} { } }");  // no arguments: as it stands
    // An empty argument list also turns parsing off, so "{0}" is no index error here.
    EXPECT_EQ(FormatArgs("{0}", {}), "{0}");
}

// The list covers bad indexes, unbalanced braces, unknown formats, widths and precisions beyond
// their limits (1001 and 100), and digit patterns with unsupported parts such as sections or
// exponents.
TEST(Format, BadPlaceholdersAreClearErrors) {
    const char* bad[] = {"{1}", "{}", "{x}", "{0", "a } b", "{0:Q}", "{0:Dx}", "{-1}", "{0,}", "{0,x}",
                         "{0,1001}", "{0:F100}", "{0:0.0.0}", "{0:0-0}", "{0:0;(0)}", "{0:0E+0}", "{0:0,}"};
    for (const char* format : bad) {
        EXPECT_THROW(Format(format, 1), FormatError) << format;
    }
    // D takes whole numbers only, so 2.5 is refused although 7.0 is accepted. Texts and bools do
    // not count as numbers, and NaN has no hexadecimal form.
    EXPECT_THROW(Format("{0:D2}", 2.5), FormatError);
    EXPECT_THROW(Format("{0:D2}", "seven"), FormatError);
    EXPECT_THROW(Format("{0:F2}", true), FormatError);
    EXPECT_THROW(Format("{0:X}", std::numeric_limits<double>::quiet_NaN()), FormatError);
    EXPECT_THROW(Format("{0:Q}", std::optional<int>{}), FormatError) << "refused for an absent value too";
    try {
        Format("x = {0:Q2}", 1);
        FAIL();
    } catch (const FormatError& error) {
        EXPECT_STREQ(error.what(), "bad format \"x = {0:Q2}\": placeholder {0:Q2}: unknown format \"Q2\" (supported: "
                                   "D, F, N, P, X with an optional precision 0-99, or a digit pattern of 0 # . , %)");
    }
    try {
        Format("{2}", 1, 2);
        FAIL();
    } catch (const FormatError& error) {
        // With two arguments the highest index is 1.
        EXPECT_STREQ(error.what(), "bad format \"{2}\": placeholder {2} but 2 argument(s)");
    }
}

// A positive width pads on the left, a negative one on the right, and longer text is never cut.
// The format is applied first: 3.14159 becomes "3.14", then four spaces bring it to 8. The
// accented word has three characters in five bytes, so width 4 adds one space.
TEST(Format, Alignment) {
    EXPECT_EQ(Format("[{0,6}]", 42), "[    42]");
    EXPECT_EQ(Format("[{0,-6}]", "ace"), "[ace   ]");
    EXPECT_EQ(Format("[{0, 3}]", "longer"), "[longer]");
    EXPECT_EQ(Format("[{0,4}]", "\xc3\xa9t\xc3\xa9"), "[ \xc3\xa9t\xc3\xa9]") << "characters, not bytes";
    EXPECT_EQ(Format("[{0,8:F2}|{1,-5:D3}]", 3.14159, 7), "[    3.14|007  ]");
    EXPECT_EQ(Format("[{0,3}]", std::nullopt), "[   ]");
}

// Rounding can carry into a new digit, as 9.96 becomes "10.0" and 999.96 gains a comma. P and a %
// in a pattern multiply by 100. The case of X sets the case of the digits, and -1 shows as 64-bit
// two's complement. "#" drops zeros that carry no value, so 0 gives an empty text, while infinity
// and NaN ignore the format.
TEST(Format, NumericFormatItems) {
    struct Case {
        const char* format;
        FormatArg value;
        const char* expected;
    };
    const Case cases[] = {
        {"{0:F2}", 3.14159, "3.14"},
        {"{0:F}", 2.0, "2.00"},
        {"{0:F0}", 2.5, "3"},
        {"{0:F2}", 0.125, "0.13"},   // an exact half rounds away from zero
        {"{0:F2}", 2.675, "2.67"},   // 2.67499999... as a double
        {"{0:F2}", -0.001, "0.00"},  // no minus sign on a zero
        {"{0:F1}", 9.96, "10.0"},
        {"{0:f3}", 7, "7.000"},
        {"{0:F2}", 0.1f, "0.10"},
        {"{0:F0}", 1e21, "1000000000000000000000"},
        {"{0:N}", 1234567.891, "1,234,567.89"},
        {"{0:N0}", -1234, "-1,234"},
        {"{0:N1}", 999.96, "1,000.0"},
        {"{0:P}", 0.12345, "12.35 %"},
        {"{0:P0}", 1, "100 %"},
        {"{0:X}", 255, "FF"},
        {"{0:x4}", 255.0, "00ff"},
        {"{0:X}", -1, "FFFFFFFFFFFFFFFF"},
        {"{0:D}", std::uint64_t{18446744073709551615u}, "18446744073709551615"},
        {"{0:0.00}", 3.14159, "3.14"},
        {"{0:0.00}", 2, "2.00"},
        {"{0:0.##}", 2.5, "2.5"},
        {"{0:#.##}", 0.5, ".5"},
        {"{0:000}", 7, "007"},
        {"{0:#,##0}", 1234567, "1,234,567"},
        {"{0:#,##0.0}", -1234.56, "-1,234.6"},
        {"{0:0%}", 0.256, "26%"},
        {"{0:$0.00 each}", 1.5, "$1.50 each"},
        {"{0:#}", 0, ""},
        {"{0:F2}", std::numeric_limits<double>::infinity(), "Infinity"},
        {"{0:0.00}", std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatArgs(c.format, std::vector<FormatArg>{c.value}), c.expected) << c.format;
    }
}

}  // namespace
}  // namespace zef
