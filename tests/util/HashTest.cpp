// MD5 digests against the real `md5sum`, and the string helpers.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/log/LogSinks.h"
#include "support/TempDir.h"
#include "util/MD5.h"
#include "util/StringTools.h"

namespace zef {
namespace {

using engine::CaptureSink;
using engine::LogType;
using test::TempDir;

std::string Md5sum(const std::filesystem::path& path) {
    const std::string command = "md5sum " + path.string();
    // Once the pipe is open, pclose runs on both returns below, so the child process is reaped
    // even when the read comes up short.
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
    // 32 hex digits plus a terminating zero. md5sum prints the digest first and the file name
    // after it, so reading exactly 32 bytes drops the name.
    char digest[33] = {};
    // The failure text can't equal a digest, so a machine without md5sum fails the comparison
    // instead of passing it.
    if (!pipe || std::fread(digest, 1, 32, pipe.get()) != 32) return "md5sum failed";
    return digest;
}

TEST(MD5, FileDigestsMatchMd5sum) {
    TempDir dir;
    std::string big(3'000'000, '\0');  // several read chunks
    // The product is taken before the shift and the low byte is kept: i = 1 gives 7919 >> 3 = 989,
    // byte 221; i = 2 gives 1979, byte 187.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7919 >> 3);
    const std::pair<const char*, std::string> files[] = {
        {"empty", ""}, {"abc", "abc"}, {"utf8.txt", "中文 text\n"}, {"big.bin", big}};
    for (const auto& [name, content] : files) {
        const auto path = dir.Write(name, content);
        EXPECT_EQ(MD5::BuildFileMd5(path), Md5sum(path)) << name;
        EXPECT_EQ(MD5::GetStringMd5(content), Md5sum(path)) << name;
    }
    // A fixed digest, so this check holds without the external tool.
    EXPECT_EQ(MD5::GetStringMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5, UnreadableFilesGiveNothingAndOneWarning) {
    TempDir dir;
    // Two ways to be unreadable: a file that does not exist, and a directory given as a file.
    for (const auto& path : {dir / "missing.bin", dir.path()}) {
        // A new sink for each path, so the count of one below belongs to this path alone.
        CaptureSink capture;
        EXPECT_EQ(MD5::BuildFileMd5(path), std::nullopt);
        ASSERT_EQ(capture.messages().size(), 1u);
        EXPECT_EQ(capture.messages()[0].type, LogType::Warning);
        EXPECT_TRUE(capture.Contains(path.string())) << capture.messages()[0].message;
    }
    EXPECT_EQ(MD5::GetStringMd5(std::nullopt), std::nullopt);
}

// Empty text gives "" here, whereas MD5::GetStringMd5 gives the digest of zero bytes. Callers
// can't swap the two for input that may be empty.
TEST(StringTools, Md5IsEmptyOnlyForEmptyInput) {
    EXPECT_EQ(StringTools::Md5(""), "");
    EXPECT_EQ(StringTools::Md5(std::nullopt), "");
    for (const char* text : {"a", "SolitaireSeed", "你好"})
        EXPECT_EQ(StringTools::Md5(text), MD5::GetStringMd5(text));
    EXPECT_EQ(StringTools::Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(StringTools, IsNull) {
    EXPECT_TRUE(StringTools::isNull(std::nullopt));
    // The escapes are UTF-8 for the ideographic space (U+3000) and the no-break space (U+00A0), so
    // blankness goes beyond ASCII.
    for (const char* text : {"", " ", "\t\r\n", "\xE3\x80\x80", " \xC2\xA0 "})
        EXPECT_TRUE(StringTools::isNull(text)) << text;
    // A lone 0xFF is not valid UTF-8, yet it counts as content and not as blank.
    for (const char* text : {"a", " x ", "\xE4\xBD\xA0", "\xFF"})
        EXPECT_FALSE(StringTools::isNull(text)) << text;
}

TEST(StringTools, SplitDropsEmptyPiecesAndParsesNumbers) {
    EXPECT_EQ(StringTools::SplitString("a,,b,", ','), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(StringTools::SplitString(",", ','), std::vector<std::string>{});
    EXPECT_EQ(StringTools::SplitString("a b", ','), std::vector<std::string>{"a b"});
    EXPECT_EQ(StringTools::SplitInt("1,,2,", ','), (std::vector<std::int32_t>{1, 2}));
    // Blanks around a number and a leading plus are accepted, up to the largest 32-bit value.
    EXPECT_EQ(StringTools::SplitInt(" -7| +8 |2147483647", '|'),
              (std::vector<std::int32_t>{-7, 8, 2147483647}));
    EXPECT_EQ(StringTools::SplitInt("   ", ','), std::vector<std::int32_t>{});
    EXPECT_EQ(StringTools::SplitFloat("1.5;-2;3e2;0.1", ';'),
              (std::vector<float>{1.5f, -2.0f, 300.0f, 0.1f}));
    // In turn: a word, a fraction, one past the 32-bit maximum, a double sign, and a blank inside
    // a number. One bad piece rejects the whole list, even after a good "1".
    for (const char* bad : {"1,x", "1,2.5", "2147483648", "1,+-2", "1,2 3"}) {
        EXPECT_THROW(StringTools::SplitInt(bad, ','), std::invalid_argument) << bad;
    }
    EXPECT_THROW(StringTools::SplitFloat("1.5,abc", ','), std::invalid_argument);
}

}  // namespace
}  // namespace zef
