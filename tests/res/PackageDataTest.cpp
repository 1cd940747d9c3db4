// The table file format, checked byte for byte and against the real protoc.
#include "res/PackageData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "support/TempDir.h"

namespace zef {
namespace {

using test::TempDir;

// Checks the package table codec in both directions and how a package collects its units. Encoded
// tables are compared with literal bytes and with what a protoc process produces from the same
// message in text form, so protoc must be on the path and the schema in the source tree. Decoding
// is tried on protoc output, on unknown fields and on malformed input.
std::string Bytes(std::initializer_list<unsigned char> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Runs the real protoc over `input` and gives its standard output.
std::string RunProtoc(const TempDir& dir, const std::string& arguments, const std::string& input) {
    auto in = dir.Write("protoc.in", input);
    auto out = dir / "protoc.out";
    std::string command = "protoc " + arguments + " < " + in.string() + " > " + out.string();
    // A failed run is recorded with its command line but does not stop the test, which goes on to
    // read whatever output there is.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return test::ReadFile(out);
}

std::string ProtocEncode(const TempDir& dir, const std::string& text) {
    return RunProtoc(dir,
                     "-I " ZEF_SOURCE_DIR "/src " ZEF_SOURCE_DIR
                     "/src/res/PackageTable.proto --encode=zef.res.wire.PackageSerializeData",
                     text);
}

PackageSerializeData ArchiveTable() {
    return {"p", {std::make_shared<AssetUnit>("a", "a", 9, std::vector<std::string>{}, "")}};
}

TEST(PackageTableFormat, OneArchiveEntryIsTheFifteenKnownBytes) {
    // Each tag is the field number times 8 plus the wire type. 0A 01 70 is field 1, "p"; 12 0A
    // opens field 2 with ten bytes: 08 09 is type 9, 12 01 61 and 1A 01 61 are the two names "a",
    // and 2A 00 is the empty hash. The empty dependency list writes nothing.
    const std::string expected =
        Bytes({0x0A, 0x01, 0x70, 0x12, 0x0A, 0x08, 0x09, 0x12, 0x01, 0x61, 0x1A, 0x01, 0x61, 0x2A, 0x00});
    EXPECT_EQ(EncodePackageTable(ArchiveTable()), expected);

    auto decoded = DecodePackageTable(expected);
    EXPECT_EQ(decoded.PackageName, "p");
    ASSERT_EQ(decoded.AssetDataArray.size(), 1u);
    const AssetUnit& unit = *decoded.AssetDataArray[0];
    EXPECT_EQ(unit.AssetType, 9);
    EXPECT_EQ(unit.AssetName, "a");
    EXPECT_EQ(unit.NickName, "a");
    EXPECT_TRUE(unit.Depends.empty());
    EXPECT_EQ(unit.Md5, "");
}

TEST(PackageTableFormat, MatchesProtocEncodingOfTheSameMessage) {
    TempDir dir;
    PackageSerializeData table{
        "ui",
        {std::make_shared<AssetUnit>("ui/main.ab", "ui/main.ab", 9, std::vector<std::string>{"common.ab"},
                                     "0123456789abcdef0123456789abcdef"),
         std::make_shared<AssetUnit>("ui/prefabs/Button.prefab", "ui/button", 1,
                                     std::vector<std::string>{"ui/main.ab", "common.ab"}, std::nullopt),
         std::make_shared<AssetUnit>("ui/readme.txt", std::nullopt, 0, std::vector<std::string>{}, "")}};
    // Absent values are left out of the text, as is the type 0 of the third entry, while its empty
    // hash is spelled out because it is present.
    const std::string text = R"(PackageName: "ui"
AssetDataArray { AssetType: 9 AssetName: "ui/main.ab" NickName: "ui/main.ab" Depends: "common.ab"
                 Md5: "0123456789abcdef0123456789abcdef" }
AssetDataArray { AssetType: 1 AssetName: "ui/prefabs/Button.prefab" NickName: "ui/button"
                 Depends: "ui/main.ab" Depends: "common.ab" }
AssetDataArray { AssetName: "ui/readme.txt" Md5: "" }
)";
    // Comparing bytes rather than decoded values also pins the order in which fields are written.
    EXPECT_EQ(EncodePackageTable(table), ProtocEncode(dir, text));
}

TEST(PackageTableFormat, DecodeRawShowsPresenceRules) {
    TempDir dir;
    // Type 0 and an absent nick name write nothing; an empty hash writes field 5 with length 0.
    PackageSerializeData table{
        "p", {std::make_shared<AssetUnit>("x", std::nullopt, 0, std::vector<std::string>{}, "")}};
    EXPECT_EQ(RunProtoc(dir, "--decode_raw", EncodePackageTable(table)),
              "1: \"p\"\n2 {\n  2: \"x\"\n  5: \"\"\n}\n");
}

TEST(PackageTableFormat, ProtocBytesRoundTripUnchanged) {
    TempDir dir;
    // Gathers the edge cases: an empty but present package name, a negative type, an empty
    // dependency, and entries without a full name. The bytes survive the round trip only if the
    // decoder keeps "present but empty" apart from "absent".
    const std::string bytes = ProtocEncode(dir, R"(PackageName: ""
AssetDataArray { AssetType: -3 AssetName: "n" Depends: "a" Depends: "" }
AssetDataArray { NickName: "only-nick" }
AssetDataArray { })");
    auto decoded = DecodePackageTable(bytes);
    EXPECT_EQ(decoded.PackageName, "");
    // Decoding keeps entries without a full name; it is AddAssetUnit that drops them.
    ASSERT_EQ(decoded.AssetDataArray.size(), 3u);
    EXPECT_EQ(decoded.AssetDataArray[0]->AssetType, -3);
    EXPECT_EQ(decoded.AssetDataArray[0]->Depends, (std::vector<std::string>{"a", ""}));
    EXPECT_FALSE(decoded.AssetDataArray[0]->Md5.has_value());
    EXPECT_FALSE(decoded.AssetDataArray[1]->AssetName.has_value());
    EXPECT_EQ(EncodePackageTable(decoded), bytes);
}

TEST(PackageTableFormat, UnknownFieldsAreSkipped) {
    // Field 7 (varint) at the top level and field 9 (bytes) inside the entry.
    const std::string bytes =
        Bytes({0x38, 0x05, 0x0A, 0x01, 0x70, 0x12, 0x06, 0x4A, 0x01, 0x7A, 0x12, 0x01, 0x61});
    // The reader must step over a skipped field by its wire type: 38 05 is a tag and a one-byte
    // varint, while 4A 01 7A carries its own length. Misjudging either would make the following
    // names unreadable.
    auto decoded = DecodePackageTable(bytes);
    EXPECT_EQ(decoded.PackageName, "p");
    ASSERT_EQ(decoded.AssetDataArray.size(), 1u);
    EXPECT_EQ(decoded.AssetDataArray[0]->AssetName, "a");
}

TEST(PackageTableFormat, InvalidEncodingsRaiseAnError) {
    const std::string cases[] = {
        Bytes({0x0A, 0x05, 0x61}),              // string longer than the file
        Bytes({0x08, 0xFF, 0xFF}),              // varint cut off
        Bytes({0x00}),                          // field number 0
        Bytes({0x0B}),                          // group never closed
        Bytes({0x12, 0x02, 0x08, 0xFF}),        // entry whose varint is cut off
        Bytes({0x12, 0x03, 0x12, 0x09, 0x61}),  // entry's string runs past the entry
        Bytes({0x0F}),                          // wire type 7 does not exist
    };
    // Errors inside an entry must surface as the same exception as errors at the top level. In 12
    // 03 12 09 61 the entry itself fits, but its string claims nine bytes where one is left.
    for (const auto& bytes : cases) EXPECT_THROW(DecodePackageTable(bytes), PackageTableError);
}

TEST(PackageData, AddAssetUnitSkipsEntriesWithoutFullName) {
    PackageData package("p");
    package.AddAssetUnit(nullptr);
    package.AddAssetUnit(std::make_shared<AssetUnit>());
    package.AddAssetUnit("", "nick", 1, {}, "");
    // A null unit, a unit without a full name and an empty full name are all dropped without an
    // error.
    EXPECT_TRUE(package.AssetUnitArray.empty());

    package.AddAssetUnit("a", "a", 9, {"b"}, "h");
    package.AddAssetUnit("a", "a", 9, {}, "");
    ASSERT_EQ(package.AssetUnitArray.size(), 2u);  // duplicates within a package are kept
    auto serialized = package.GetSerializeData();
    EXPECT_EQ(serialized.PackageName, "p");
    // This compares shared pointers, so the serialized table must hold the same unit objects in
    // the same order, not copies.
    EXPECT_EQ(serialized.AssetDataArray, package.AssetUnitArray);
    EXPECT_EQ(serialized.AssetDataArray[0]->Depends, std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace zef
