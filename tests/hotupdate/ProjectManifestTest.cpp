// The manifest format and the folder integrity check, with digests from the real md5sum.
#include "hotupdate/ProjectManifest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/app/Application.h"
#include "engine/log/LogSinks.h"
#include "support/TempDir.h"

namespace zef {
namespace {

using engine::CaptureSink;
using engine::LogType;
using test::TempDir;
using ::testing::MatchesRegex;

// Reads the first 32 characters md5sum prints, which are the digest; the file name after them is
// left unread. The buffer starts zeroed and has 33 places, so the last one ends the string. A
// failed run marks the test as failed but still returns what was read.
std::string Md5sum(const std::filesystem::path& file) {
    std::string command = "md5sum '" + file.string() + "'";
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
    char digest[33] = {};
    if (!pipe || std::fread(digest, 1, 32, pipe.get()) != 32) ADD_FAILURE() << command;
    return digest;
}

// A content folder and a manifest listing its files with md5sum's digests.
struct ContentFolder {
    TempDir dir;
    ProjectManifest manifest;

    // The file is written before md5sum runs on it. Entries keep the order of the Add calls, which
    // the test of the walking order relies on.
    void Add(const std::string& name, const std::string& bytes) {
        manifest.DataList.push_back({name, Md5sum(dir.Write(name, bytes)), static_cast<float>(bytes.size())});
    }
    std::string path() const { return dir.path().string(); }
};

// Keeps the messages of one level in the order they were logged, so warnings and infos can be
// checked apart.
std::vector<std::string> Lines(const CaptureSink& log, LogType type) {
    std::vector<std::string> lines;
    for (const auto& message : log.messages())
        if (message.type == type) lines.push_back(message.message);
    return lines;
}

// Only the entry list is read: the member "Other" is skipped, a missing Md5 becomes an empty
// string and a missing Size 0. An object without DataList is a valid, empty manifest.
TEST(ProjectManifest, ParsesEntriesAndDefaults) {
    auto manifest = ProjectManifest::Parse(
        R"({"DataList":[{"Name":"resources_config.json","Md5":"0123456789abcdef0123456789abcdef","Size":1.0},
                        {"Name":"a/b.lua"}],"Other":3})");
    ASSERT_EQ(manifest.DataList.size(), 2u);
    EXPECT_EQ(manifest.DataList[0].Name, "resources_config.json");
    EXPECT_EQ(manifest.DataList[0].Md5, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(manifest.DataList[0].Size, 1.0f);
    EXPECT_EQ(manifest.DataList[1].Md5, "");
    EXPECT_EQ(manifest.DataList[1].Size, 0.0f);
    EXPECT_TRUE(ProjectManifest::Parse("{}").DataList.empty());
    // Members nobody reads may hold anything; a repeated member counts as its last value.
    auto extra = ProjectManifest::Parse(
        R"({"Other":{"DataList":5},"DataList":[{"Name":"x"}],"DataList":[{"Name":"a","Extra":{"x":[1,{"Name":2}]},"Name":"b"}]})");
    // The second DataList replaces the first instead of adding to it, so "x" is gone, and within
    // its entry "b" replaces "a". The number 5 under Other and the 2 under Extra have the wrong
    // type for their names, but sit in unread members and cause no error.
    ASSERT_EQ(extra.DataList.size(), 1u);
    EXPECT_EQ(extra.DataList[0].Name, "b");
}

// The largest manifest read is refused with its size named, a file before it is read.
TEST(ProjectManifest, AManifestOverTheSizeLimitIsRefused) {
    test::TempDir dir;
    // Growing an empty file gives it the size without writing 32 MB of content from here.
    std::filesystem::resize_file(dir.Write("project.manifest", ""), ProjectManifest::kMaxBytes + 1);
    try {
        LoadProjectManifest(dir.path().string());
        ADD_FAILURE() << "no error";
    } catch (const ManifestError& error) {
        // 32 * 1024 * 1024 is 33554432 and the file is one byte longer. The text is checked
        // because a file of zero bytes is no valid JSON either; only the message shows that the
        // size was the reason.
        EXPECT_THAT(error.what(), ::testing::HasSubstr("is 33554433 bytes; a project manifest may have at most "
                                                       "33554432 (32 MB)"));
    }
    EXPECT_THROW(ProjectManifest::Parse(std::string(ProjectManifest::kMaxBytes + 1, ' ')), ManifestError);
}

TEST(ProjectManifest, TextThatIsNotAManifestIsAnError) {
    // A wrong type is refused at each level: the root, the list, an entry and its members. An
    // explicit null is not the same as a missing member, so "DataList":null fails where "{}"
    // parses. Text after the first object is an error too.
    for (const char* text : {"", "{", "not json", "[]", "null", R"({"DataList":{}})", R"({"DataList":[3]})",
                             R"({"DataList":[{"Name":7}]})", R"({"DataList":[{"Md5":null}]})",
                             R"({"DataList":[{"Size":"big"}]})", R"({"DataList":null})",
                             R"({"DataList":[{"Name":["a"]}]})", R"({"DataList":[{"Size":{}}]})", "{} {}"}) {
        EXPECT_THROW(ProjectManifest::Parse(text), ManifestError) << text;
    }
}

TEST(ProjectManifest, GetDataDictRefusesRepeatedNames) {
    ProjectManifest manifest;
    manifest.DataList = {{"a", "1", 1}, {"b", "2", 2}};
    auto dict = manifest.GetDataDict();
    ASSERT_EQ(dict.size(), 2u);
    EXPECT_EQ(dict.at("b").Md5, "2");
    // The list itself may hold "a" twice, here with two different digests; only building the
    // dictionary refuses it, rather than silently picking one of them.
    manifest.DataList.push_back({"a", "3", 3});
    EXPECT_THROW(manifest.GetDataDict(), ManifestError);
}

// Size takes no part in the comparison, the digest is compared with its case, and a null pointer
// counts as different.
TEST(ProjectManifest, IsSameComparesNameAndDigestExactly) {
    FileData file{"a.lua", "abcdef", 1};
    FileData sameButSize{"a.lua", "abcdef", 9};
    FileData upper{"a.lua", "ABCDEF", 1};
    FileData otherName{"b.lua", "abcdef", 1};
    EXPECT_TRUE(file.IsSame(&sameButSize));
    EXPECT_FALSE(file.IsSame(&upper));
    EXPECT_FALSE(file.IsSame(&otherName));
    EXPECT_FALSE(file.IsSame(nullptr));
}

TEST(ProjectManifest, PrintInfoLogsCountAndEntries) {
    CaptureSink log;
    ProjectManifest manifest;
    manifest.DataList = {{"a.lua", "00ff", 1.0f}, {"b/c.png", "", 34.5f}};
    manifest.PrintInfo();
    // The empty digest of the second entry leaves three spaces between "md5" and "size": two that
    // precede the digest and one that follows it. Sizes print without needless decimals, so 1.0
    // becomes "1".
    EXPECT_THAT(Lines(log, LogType::Info),
                ::testing::ElementsAre("__________________manifest 总长度 2______________",
                                       "name a.lua  md5  00ff size  1", "name b/c.png  md5   size  34.5"));
}

TEST(CheckResPathCompleteByManifest, MatchingFolderIsCompleteDespiteExtraFiles) {
    CaptureSink log;
    ContentFolder folder;
    folder.Add("resources_config.json", R"({"version":"1.2.3"})");
    folder.Add("lua/main.lua", "print('hi')\n");
    folder.Add("empty.bin", "");
    // The length is 3145745 bytes, 17 past a whole number of megabytes, so reading in blocks of 64
    // KB, for example, would end on a short block that must still enter the digest.
    folder.Add("big.bin", std::string(3 * 1024 * 1024 + 17, '\x5a'));  // spans several reads
    folder.dir.Write("not_listed.txt", "ignored");

    EXPECT_TRUE(CheckResPathCompleteByManifest(folder.path(), &folder.manifest));
    EXPECT_TRUE(Lines(log, LogType::Warning).empty());
    // The elapsed time differs from run to run, so it is matched as digits.
    EXPECT_THAT(Lines(log, LogType::Info),
                ::testing::ElementsAre(MatchesRegex("\\[HotCandy\\] 路径: " + folder.path() +
                                                    " -> 资源是完整, 检查耗时 [0-9]+ 毫秒")));
}

// An empty list has no entry that could fail, yet it must not count as complete. As no file was
// compared there is no warning, but the null manifest and the empty one log one result line each.
TEST(CheckResPathCompleteByManifest, AbsentOrEmptyManifestIsIncomplete) {
    CaptureSink log;
    TempDir empty;
    ProjectManifest none;
    EXPECT_FALSE(CheckResPathCompleteByManifest(empty.path().string(), &none));
    EXPECT_FALSE(CheckResPathCompleteByManifest(empty.path().string(), nullptr));
    EXPECT_TRUE(Lines(log, LogType::Warning).empty());
    auto infos = Lines(log, LogType::Info);
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_THAT(infos[0], MatchesRegex(".* -> 资源不完整, 检查耗时 [0-9]+ 毫秒"));
}

TEST(CheckResPathCompleteByManifest, WalksFromTheLastEntryAndStopsAtTheFirstDifference) {
    CaptureSink log;
    ContentFolder folder;
    folder.Add("first.txt", "1");
    folder.Add("good.txt", "2");
    folder.Add("last.txt", "3");
    std::filesystem::remove(folder.dir / "first.txt");
    std::filesystem::remove(folder.dir / "last.txt");

    EXPECT_FALSE(CheckResPathCompleteByManifest(folder.path(), &folder.manifest));
    EXPECT_THAT(Lines(log, LogType::Warning),
                ::testing::ElementsAre("[HotCandy] md5 验证失败! file: last.txt -> " + folder.path()));
    EXPECT_THAT(Lines(log, LogType::Info), ::testing::ElementsAre(MatchesRegex(".*资源不完整.*")));
}

TEST(CheckResPathCompleteByManifest, DifferencesThatMakeAFolderIncomplete) {
    TempDir outside;
    std::string outsideFile = outside.Write("secret.txt", "outside").string();
    // This is the true digest of the outside file, so the entries that reach it by an absolute or
    // a "../" name cannot be refused for a wrong digest; the name has to be the reason.
    std::string outsideDigest = Md5sum(outsideFile);
    struct Case {
        const char* what;
        FileData entry;
    };
    ContentFolder folder;
    folder.Add("a.txt", "a");
    const std::string digestA = folder.manifest.DataList[0].Md5;
    std::string upperA = digestA;
    // The digest of "a" contains letters, so the upper case form really differs. The cast to
    // unsigned char is needed because toupper is undefined for negative values.
    for (char& c : upperA) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A file without a listed digest is not taken as matching, and a missing file must not pass by
    // having its empty result equal an empty digest. The empty name stands for the folder itself.
    // The "../" entry works because it names the other temporary folder as a neighbour of this
    // one.
    const Case cases[] = {
        {"digest in upper case", {"a.txt", upperA, 1}},
        {"no digest", {"a.txt", "", 1}},
        {"missing file without digest", {"gone.txt", "", 1}},
        {"a folder", {"", digestA, 1}},
        {"absolute name", {outsideFile, outsideDigest, 1}},
        {"name leaving the folder",
         {"../" + outside.path().filename().string() + "/secret.txt", outsideDigest, 1}},
        {"\"..\" inside the name", {"x/../a.txt", digestA, 1}},
    };
    for (const auto& [what, entry] : cases) {
        // A new sink for each case starts the count at zero, so one warning means that this entry
        // caused it.
        CaptureSink log;
        ProjectManifest manifest;
        manifest.DataList = {entry};
        EXPECT_FALSE(CheckResPathCompleteByManifest(folder.path(), &manifest)) << what;
        EXPECT_EQ(Lines(log, LogType::Warning).size(), 1u) << what;
    }
}

TEST(CheckResPathComplete, LoadsTheFolderManifestAndChecksIt) {
    ContentFolder folder;
    folder.Add("resources_config.json", "{}");
    // A folder without a manifest is just incomplete: the check returns false and does not throw.
    EXPECT_FALSE(CheckResPathComplete(folder.path()));  // no manifest yet
    std::string entries;
    // The entries are joined without commas, so the text is valid JSON only while the folder has a
    // single file.
    for (const auto& file : folder.manifest.DataList)
        entries += R"({"Name":")" + file.Name + R"(","Md5":")" + file.Md5 + R"(","Size":1.0})";
    folder.dir.Write("project.manifest", R"({"DataList":[)" + entries + "]}");
    auto loaded = LoadProjectManifest(folder.path());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->DataList.size(), 1u);
    EXPECT_TRUE(CheckResPathComplete(folder.path()));

    folder.dir.Write("project.manifest", "{broken");
    // A manifest that is there but cannot be parsed throws, unlike one that is absent.
    EXPECT_THROW(LoadProjectManifest(folder.path()), ManifestError);
}

TEST(CheckResPathComplete, ReadsTheBuiltInManifestForTheStreamingFolder) {
    TempDir dir;
    dir.Write("Resources/project.json", R"({"DataList":[{"Name":"x","Md5":"y","Size":2}]})");
    // This load reads Resources/project.json under the data path, not a project.manifest, so the
    // path is pointed at the temporary folder first.
    engine::Application::SetDataPath(dir.path().string());
    auto manifest = LoadProjectManifest("");
    // Reset comes before the assertion, because a failing ASSERT returns at once and would leave
    // the changed path to later tests.
    engine::Application::Reset();
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->DataList.at(0).Name, "x");
}

}  // namespace
}  // namespace zef
