/*
 * Checks that values survive a trip through the binary, XML and JSON forms, and how each reader
 * and writer refuses bad input. Refusals come in two kinds that callers must tell apart: a logged
 * warning with an empty or false result, and a thrown exception. Files live in a TempDir made per
 * test, and warnings are read from a CaptureSink. The last tests feed deeply nested input to prove
 * that depth and memory stay bounded.
 */
#include "util/SerializeHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/LogSinks.h"
#include "support/TempDir.h"

namespace zef {
namespace {

using engine::CaptureSink;

// Covers what the forms find hardest: quotes and markup characters, a number as key, bytes that
// are neither XML text nor valid UTF-8, and a nil entry that must not vanish. The number key next
// to text keys also rules this value out for JSON, which is why the JSON checks use a simpler one.
SerialValue Sample() {
    return SerialValue::Table{{"name", "deal \"7\" <&>"},
                              {"score", 1250.5},
                              {"won", true},
                              {1.0, SerialValue::Table{{"nested", "\x01\xff bytes"}}},
                              {"none", SerialValue{}}};
}

TEST(SerializeHelperTest, BinaryXmlAndJsonRoundTrip) {
    test::TempDir dir;
    const SerialValue value = Sample();
    const std::string binary = (dir / "save.bin").string();
    const std::string xml = (dir / "save.xml").string();
    ASSERT_TRUE(SerializeHelper::SerializeBinary(binary, &value));
    ASSERT_TRUE(SerializeHelper::SerializeXML(xml, &value));
    EXPECT_EQ(SerializeHelper::DeserializeBinary(binary), value);
    EXPECT_EQ(SerializeHelper::DeserializeXML(xml), value);
    // The stream overload must read the same bytes as the path overload, with no file involved.
    std::istringstream stream(SerializeHelper::EncodeBinary(value));
    EXPECT_EQ(SerializeHelper::DeserializeBinary(&stream), value);

    const SerialValue plain = SerialValue::Table{{"a", 1.0}, {"b", SerialValue::Table{{"c", "d"}}}};
    // The number 1.0 is written without a fraction, and keys keep the order in which they were
    // given.
    EXPECT_EQ(SerializeHelper::ToJson(plain), R"({"a":1,"b":{"c":"d"}})");
    EXPECT_EQ(SerializeHelper::FromJson(SerializeHelper::ToJson(plain, true)), plain);
    const std::string json = (dir / "save.json").string();
    // SaveJson also returns the text, here the same as ToJson gives without its second argument.
    EXPECT_EQ(SerializeHelper::SaveJson(plain, json), SerializeHelper::ToJson(plain));
    EXPECT_EQ(SerializeHelper::LoadJson(json), plain);

    const SerialValue repeated = SerialValue::Table{{"b", 1.0}, {"a", 2.0}, {"b", 3.0}};
    EXPECT_EQ(SerializeHelper::ToJson(repeated), R"({"b":3,"a":2})") << "first place, last value";
}

TEST(SerializeHelperTest, EachCheckWarnsWithItsOwnText) {
    test::TempDir dir;
    const SerialValue value = Sample();
    const SerialValue nil;
    const std::string missing = (dir / "missing.bin").string();
    struct Case {
        const char* warning;
        // A plain function pointer takes only lambdas without captures, so the test's locals are
        // handed in as arguments.
        bool (*call)(const std::string& missing, const SerialValue& value, const SerialValue& nil);
    };
    // Each call returns true when the helper refused. The XML calls are expected to warn with the
    // binary calls' texts, and the texts are compared whole, so any change of wording must be made
    // here too.
    const Case cases[] = {
        {"SerializeBinary Without Valid Path.",
         [](const std::string&, const SerialValue& v, const SerialValue&) { return !SerializeHelper::SerializeBinary("", &v); }},
        {"SerializeBinary obj is Null.",
         [](const std::string& m, const SerialValue&, const SerialValue& n) { return !SerializeHelper::SerializeBinary(m, &n); }},
        {"SerializeBinary obj is Null.",
         [](const std::string& m, const SerialValue&, const SerialValue&) { return !SerializeHelper::SerializeXML(m, nullptr); }},
        {"SerializeBinary Without Valid Path.",
         [](const std::string&, const SerialValue& v, const SerialValue&) { return !SerializeHelper::SerializeXML("", &v); }},
        {"DeserializeBinary Failed!",
         [](const std::string&, const SerialValue&, const SerialValue&) {
             // The cast selects the stream overload, as a null pointer alone does not say which
             // one is meant.
             return !SerializeHelper::DeserializeBinary(static_cast<std::istream*>(nullptr));
         }},
        {"DeserializeBinary Without Valid Path.",
         [](const std::string&, const SerialValue&, const SerialValue&) { return !SerializeHelper::DeserializeBinary(std::string_view()); }},
        {"DeserializeBinary File Not Exit.",
         [](const std::string& m, const SerialValue&, const SerialValue&) { return !SerializeHelper::DeserializeBinary(m); }},
        {"DeserializeBinary Without Valid Path.",
         [](const std::string&, const SerialValue&, const SerialValue&) { return !SerializeHelper::DeserializeXML(""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        // One sink per case, so that the count of one and the first message belong to this call.
        CaptureSink capture;
        EXPECT_TRUE(c.call(missing, value, nil));
        ASSERT_EQ(capture.Count(engine::LogType::Warning), 1u);
        EXPECT_EQ(capture.messages().front().message, c.warning);
    }
    // The refused writes were given this path, and must not have left even an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(SerializeHelperTest, ANilValueReadBackWarnsWithThePath) {
    test::TempDir dir;
    // SerializeBinary refuses nil, so the file is made from EncodeBinary's bytes directly.
    const std::string path = dir.Write("nil.bin", SerializeHelper::EncodeBinary(SerialValue{})).string();
    CaptureSink capture;
    // Well-formed bytes that hold nil give an empty result and a warning, not an exception, unlike
    // the damaged files in the next test.
    EXPECT_FALSE(SerializeHelper::DeserializeBinary(path));
    EXPECT_TRUE(capture.Contains("DeserializeBinary Failed:" + path));
}

TEST(SerializeHelperTest, ErrorsOfTheFormsAndTheFileSystemAreRaised) {
    test::TempDir dir;
    const std::string missing = (dir / "missing.xml").string();
    // A missing file throws here, whereas DeserializeBinary only warns about one.
    EXPECT_THROW(SerializeHelper::DeserializeXML(missing), std::runtime_error);
    EXPECT_THROW(SerializeHelper::LoadJson(missing), std::runtime_error);
    // The first file has the ZSV1 header followed by content that must not decode; the second
    // lacks the header altogether.
    EXPECT_THROW(SerializeHelper::DeserializeBinary(dir.Write("bad.bin", "ZSV1\x07").string()), SerializeError);
    EXPECT_THROW(SerializeHelper::DeserializeBinary(dir.Write("foreign.bin", "hello").string()), SerializeError);
    EXPECT_THROW(SerializeHelper::DeserializeXML(dir.Write("bad.xml", "<value type=").string()), SerializeError);
    EXPECT_THROW(SerializeHelper::FromJson("{nope"), SerializeError);
    const SerialValue notJson = SerialValue::Table{{1.0, "a"}, {"b", "c"}};
    EXPECT_THROW(SerializeHelper::ToJson(notJson), SerializeError);  // JSON objects have text keys only
    // The JSON library's errors are told in the helper's own words.
    for (const auto& attempt : std::vector<std::function<void()>>{
             [] { SerializeHelper::ToJson(SerialValue(std::string("caf\xE9"))); },
             [] { SerializeHelper::FromJson("{nope"); }}) {
        // The first attempt holds a lone 0xE9 byte, which is not valid UTF-8; the second is broken
        // syntax. Both must surface as SerializeError, without the "json.exception" tag that the
        // library puts in its own messages.
        try {
            attempt();
            ADD_FAILURE() << "accepted";
        } catch (const SerializeError& error) {
            EXPECT_EQ(std::string(error.what()).find("json.exception"), std::string::npos) << error.what();
        }
    }
}

TEST(SerializeHelperTest, AShorterValueOverALongerFileLeavesOnlyTheNewContent) {
    test::TempDir dir;
    const std::string path = (dir / "save.bin").string();
    const SerialValue longer = std::string(4096, 'x');
    const SerialValue shorter = "y";
    ASSERT_TRUE(SerializeHelper::SerializeBinary(path, &longer));
    ASSERT_TRUE(SerializeHelper::SerializeBinary(path, &shorter));
    // Bytes left over from the 4096-character value would make the file larger than the new
    // encoding.
    EXPECT_EQ(std::filesystem::file_size(path), SerializeHelper::EncodeBinary(shorter).size());
    EXPECT_EQ(SerializeHelper::DeserializeBinary(path), shorter);
    // The XML pair reuses the path, so it first overwrites a binary file and then its own longer
    // output.
    ASSERT_TRUE(SerializeHelper::SerializeXML(path, &longer));
    ASSERT_TRUE(SerializeHelper::SerializeXML(path, &shorter));
    EXPECT_EQ(SerializeHelper::DeserializeXML(path), shorter);
}

}  // namespace
// Hostile shapes: nesting far past the limits, and tables that claim every byte left at each
// of the 200 levels a binary file may nest.
TEST(SerializeHelperTest, DeepJsonIsRefusedThroughEveryReader) {
    test::TempDir dir;
    // The brackets are never closed, so the text is also incomplete. The error must still name the
    // depth, which means the limit is met before the end of the input.
    const std::string deep(20000, '[');
    const std::string path = dir.Write("deep.json", deep).string();
    for (const auto& read : {std::function<void()>([&] { SerializeHelper::FromJson(deep); }),
                             std::function<void()>([&] { SerializeHelper::LoadJson(path); })}) {
        try {
            read();
            ADD_FAILURE() << "deep JSON was read";
        } catch (const SerializeError& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr("nested deeper than 256 levels"));
        }
    }
    // Exactly at the limit and properly closed, which pins the boundary: 256 passes, so the
    // refusal may start no earlier than 257.
    const std::string deepest = std::string(256, '[') + std::string(256, ']');
    EXPECT_NO_THROW(SerializeHelper::FromJson(deepest)) << "256 levels are within the limit";
}

#if !defined(ZEF_SANITIZED)
// Exits 0 when decoding fails with a clear error inside 1 GB of address space.
[[noreturn]] void DecodeWithin1GB(const std::string& bytes) {
    // 1 << 30 is 1,073,741,824 bytes, set as both the soft and the hard limit.
    const rlimit limit{std::size_t{1} << 30, std::size_t{1} << 30};
    // The limit binds the whole process, so this function may only run in a child, as EXPECT_EXIT
    // arranges.
    setrlimit(RLIMIT_AS, &limit);
    try {
        SerializeHelper::DecodeBinary(bytes);
    } catch (const SerializeError&) {
        // Only a SerializeError counts as success. Running out of memory raises another type,
        // which escapes this handler and so can't end in exit code 0.
        std::_Exit(0);
    }
    // Reached when the bytes decode without an error, which is a failure too.
    std::_Exit(1);
}
#endif

TEST(SerializeHelperTest, BinaryTablesReserveNoMoreThanTheirEntriesNeed) {
#if defined(ZEF_SANITIZED)
    GTEST_SKIP() << "an address-space limit does not fit the sanitizer's shadow memory";
#else
    // 200 nested tables, each claiming as many entries as the 1 MB left could hold: reserving
    // them all up front would ask for gigabytes.
    std::string bytes = "ZSV1";
    // Each level adds 6 bytes: a table tag, a four-byte count with the low byte first, and a nil
    // key. The next level then stands as that key's value, so 200 levels take 1,200 bytes.
    for (int level = 0; level < 200; ++level) {
        bytes += '\x05';
        // The explicit length keeps the zero byte at the end of the count; without it the text
        // would stop there.
        bytes += std::string("\xff\xff\x07\x00", 4);  // 0x7ffff entries
        bytes += '\x00';                                // the first key: nil
    }
    // An entry takes at least two bytes, a key and a value, so 0x7ffff = 524,287 entries need
    // 1,048,574 of these 1,048,576. The claimed count is therefore not refused for being larger
    // than the data.
    bytes.resize(bytes.size() + (1u << 20), '\x00');
    EXPECT_EXIT(DecodeWithin1GB(bytes), ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace zef
