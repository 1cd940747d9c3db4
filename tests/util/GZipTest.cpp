// Gzip streams against the real `gzip` tool, in both directions, and damaged streams.
#include "util/GZip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "support/TempDir.h"
#include "util/Base64.h"

namespace zef {
namespace {

using test::ReadFile;
using test::TempDir;

// A fixed seed gives the same bytes on each run. Random bytes hardly compress, so the streams stay
// about as long as the input.
Bytes Noise(std::size_t size) {
    std::mt19937 random(1234);
    Bytes bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

void WriteBytes(const TempDir& dir, const std::string& name, const Bytes& bytes) {
    dir.Write(name, ToText(bytes));
}

// ASSERT_EQ leaves only this helper, so after a failed command the test is marked as failed but
// carries on to its next line.
void Shell(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

class GZipTool : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    TempDir dir;
};

// gzip -t checks the stream's checksum and length, then -dc unpacks it for comparison with the
// input. The inputs range from empty through barely compressible noise to two million zeros.
TEST_F(GZipTool, RealGzipReadsOurStreams) {
    const std::pair<const char*, Bytes> inputs[] = {{"empty", {}},
                                                    {"text", ToBytes("hello, gzip\n")},
                                                    {"noise", Noise(300000)},
                                                    {"zeros", Bytes(2000000, 0)}};
    for (const auto& [name, input] : inputs) {
        WriteBytes(dir, std::string(name) + ".gz", GZip::Compress(input));
        Shell("gzip -t " + Path(std::string(name) + ".gz"));
        Shell("gzip -dc " + Path(std::string(name) + ".gz") + " > " + Path(name));
        EXPECT_EQ(ToBytes(ReadFile(dir / name)), input) << name;
    }
}

TEST_F(GZipTool, WeReadRealGzipStreamsIncludingJoinedMembers) {
    const Bytes first = Noise(100000);
    const Bytes second = ToBytes("second member");
    WriteBytes(dir, "a", first);
    WriteBytes(dir, "b", second);
    dir.Write("empty", "");
    // Without -n the tool stores the file's name in the header, an optional field the reader has
    // to skip. The second stream has no name, and the levels differ as well.
    Shell("gzip -9 -c " + Path("a") + " > " + Path("a.gz"));
    Shell("gzip -1 -n -c " + Path("b") + " > " + Path("b.gz"));
    Shell("gzip -c " + Path("empty") + " > " + Path("empty.gz"));
    // Gzip files may be joined end to end. The reader must go on after the first member and return
    // both contents in order.
    Shell("cat " + Path("a.gz") + " " + Path("b.gz") + " > " + Path("ab.gz"));

    EXPECT_EQ(GZip::Decompress(ToBytes(ReadFile(dir / "a.gz"))), first);
    EXPECT_EQ(GZip::Decompress(ToBytes(ReadFile(dir / "empty.gz"))), Bytes{});
    Bytes joined = first;
    joined.insert(joined.end(), second.begin(), second.end());
    EXPECT_EQ(GZip::Decompress(ToBytes(ReadFile(dir / "ab.gz"))), joined);
}

TEST(GZip, DamagedStreamsAreClearErrors) {
    const Bytes good = GZip::Compress(Noise(5000));
    // Flipped through at(): GCC 12 at -O3 cannot see that the stream is long enough for
    // plain indexing and warns of an overflow.
    Bytes badCrc = good;
    // The stream ends with four checksum bytes and four length bytes, so the sixth byte from the
    // end belongs to the checksum.
    badCrc.at(badCrc.size() - 6) ^= 0x01;
    Bytes badBody = good;
    // Noise stays almost uncompressed, so the middle of the stream is packed data, well clear of
    // header and trailer.
    badBody.at(good.size() / 2) ^= 0xFF;
    Bytes trailing = good;
    // Bytes after a complete member must form another member; "xy" does not, and it is refused,
    // not ignored.
    trailing.push_back('x');
    trailing.push_back('y');
    const Bytes cases[] = {
        Bytes(good.begin(), good.begin() + good.size() / 2),  // cut in the middle
        Bytes(good.begin(), good.end() - 1),                  // trailer cut short
        badCrc,
        badBody,
        trailing,
        ToBytes("plain text, not gzip"),
        Bytes{0x1F},
    };
    // The size is printed on failure to tell which case it was. The last one is only the first of
    // gzip's two identifying bytes.
    for (const auto& damaged : cases) EXPECT_THROW(GZip::Decompress(damaged), GZipError) << damaged.size();
}

// Ten million zeros pack into less than 20,000 bytes, so the limit has to apply to the output, not
// the input. It is inclusive: a limit of exactly 10,000,000 passes.
TEST(GZip, OutputBeyondTheLimitIsAnError) {
    const Bytes bomb = GZip::Compress(Bytes(10'000'000, 0));
    ASSERT_LT(bomb.size(), 20000u);
    EXPECT_THROW(GZip::Decompress(bomb, 1'000'000), GZipError);
    EXPECT_EQ(GZip::Decompress(bomb, 10'000'000).size(), 10'000'000u);
    // Empty input is accepted and gives empty output, although it is not a gzip stream.
    EXPECT_EQ(GZip::Decompress(Bytes{}), Bytes{});
}

// An empty text stays empty both ways and is not turned into the Base64 of an empty stream. Other
// texts are packed first and then encoded, so bad characters fail as Base64 before any unpacking.
TEST(GZip, StringFormsUseBase64AndKeepEmptyTexts) {
    EXPECT_EQ(GZip::CompressString(""), "");
    EXPECT_EQ(GZip::DecompressString(""), "");
    const std::string text = "牌局 seed=\"42\"";
    const std::string packed = GZip::CompressString(text);
    EXPECT_EQ(GZip::Decompress(Base64::Decode(packed)), ToBytes(text));
    EXPECT_EQ(GZip::DecompressString(packed), text);
    EXPECT_THROW(GZip::DecompressString("@@@@"), Base64Error);
}

}  // namespace
}  // namespace zef
