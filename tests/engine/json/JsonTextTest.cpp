/*
 * Checks the JSON readers from outside, through the values they return and the JsonError they
 * throw. Bad texts are paired with a fragment of the expected message, so the rest of the wording
 * may change while that phrase must stay. Good texts are compared with plain values, with
 * nlohmann::json's own result or with another reader's result. The depth limit kMaxJsonDepth is
 * probed from both sides, exactly at it and one level past it.
 */
#include "engine/json/JsonText.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace zef::engine {
namespace {

// Gives a valid document whose nesting equals depth: Nested(3) is "[[[]]]".
std::string Nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonTextTest, RefusesEveryKindOfBadTextWithJsonError) {
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } bad[] = {
        {"overflowing number", "9e999", "number overflow"},
        {"overflowing member", R"({"a":[1,-94e394]})", "number overflow"},
        {"overflow with trailing letters", "4e704eNpN", "number overflow"},
        {"too deep", Nested(kMaxJsonDepth + 1), "nested deeper than 256 levels"},
        {"too deep in objects", std::string(300, '{'), "nested deeper"},
        {"invalid UTF-8", "[\"\xff\"]", "UTF-8"},
        {"truncated", R"({"a":[1,2)", "unexpected end of input"},
        {"empty", "", "unexpected end of input"},
        {"trailing text", "{} x", "syntax error"},
        {"not JSON", "hello", "syntax error"},
    };
    for (const auto& c : bad) {
        try {
            ParseJson(c.text);
            ADD_FAILURE() << c.name << " parsed";
        } catch (const JsonError& error) {
            // find() returns npos when the fragment is absent, so this asserts that the message
            // contains it.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.name << ": " << error.what();
            // The library puts a "[json.exception...]" tag in front of its messages; a JsonError
            // has to carry the text without it.
            EXPECT_EQ(std::string(error.what()).find("json.exception"), std::string::npos)
                << c.name << " shows the library's tag: " << error.what();
        }
        // The ordered reader must refuse the same texts, but here just the exception type is
        // checked.
        EXPECT_THROW(ParseOrderedJson(c.text), JsonError) << c.name;
    }
}

TEST(JsonTextTest, ReadsDocumentsAtTheLimitAndBracketsInsideStrings) {
    EXPECT_EQ(ParseJson(Nested(kMaxJsonDepth)).size(), 1u);
    // The escaped quote does not end the second string, so the braces after it are still text. The
    // third string is one escaped backslash, and the quote after it does end the string.
    const auto strings = ParseJson(R"(["[[[[", "\"{{{", "\\"])");
    EXPECT_EQ(strings[1], "\"{{{");
    EXPECT_EQ(ParseJson("\"" + std::string(kMaxJsonDepth + 1, '[') + "\"").get<std::string>().size(),
              kMaxJsonDepth + 1);
    // Both numbers lie at the edge of the double range without overflowing, so neither may be
    // refused.
    EXPECT_EQ(ParseJson(R"({"big":1e308,"small":-5e-324})")["big"], 1e308);
    const auto ordered = ParseOrderedJson(R"({"z":1,"a":2})");
    EXPECT_EQ(ordered.begin().key(), "z");
}

TEST(JsonTextTest, OrderedDocumentsAreWhatTheLibraryReads) {
    const std::string texts[] = {
        R"({"b":1,"a":{"x":[1,{"y":2}],"x":3},"b":[true,null,"s",1.5,-2,18446744073709551615]})",
        R"([{},[],{"":{"":[]}},"\u00e9"])",
        "7",
        R"({"k":{"k":{"k":1},"k":2}})",
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(ParseOrderedJson(text).dump(), nlohmann::ordered_json::parse(text).dump()) << text;
    }
    EXPECT_EQ(ParseOrderedJson(R"({"b":1,"a":2,"b":3})").dump(), R"({"b":3,"a":2})")
        << "a repeated key keeps its first place and its last value";
}

TEST(JsonTextTest, UniqueKeysRefusesOnlyAKeyRepeatedInOneObject) {
    // "a" occurs five times, once in each of five separate objects, so no object repeats it.
    const std::string accepted = R"([{"a":1,"b":{"a":2}},{"a":3},{"x":[{"a":4},{"a":5}]}])";
    EXPECT_EQ(ParseJsonUniqueKeys(accepted), ParseJson(accepted)) << "the same key in different objects";
    const struct {
        const char* text;
        const char* message;
    } refused[] = {
        {R"({"a":1,"a":2})", R"("a" is given twice in one object (depth 1))"},
        {R"([{"k":{"x":1}},{"k":{"x":1,"y":[],"x":2}}])", R"("x" is given twice in one object (depth 3))"},
        {R"({"a":{"b":1},"a":1})", R"("a" is given twice)"},
        {R"({"a":1,"b":[1,2)", "unexpected end of input"},
    };
    // The reported depth counts arrays as well as objects: in the second text the outer array is
    // 1, its element 2 and the object under "k" 3.
    for (const auto& c : refused) {
        try {
            ParseJsonUniqueKeys(c.text);
            ADD_FAILURE() << c.text << " parsed";
        } catch (const JsonError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.text << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace zef::engine
