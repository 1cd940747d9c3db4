/*
 * Packs small source trees into a temporary folder and checks the build on disk: its layout,
 * package tables, archives, manifest, encryption and incremental reuse. Results are compared with
 * independent tools (unzip, zipinfo, protoc, md5sum) as well as with the project's own decoders,
 * so an error shared by writer and reader still shows. A parameterized suite feeds in one broken
 * tree after another and expects a named error with nothing written. Most tests edit "src" first,
 * then pack, then read "out", because a pack sees the tree as it is at the time of the call.
 */
#include "contentbuild/ContentPacker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "ContentBuildKit.h"
#include "contentbuild/SourceTree.h"
#include "engine/json/JsonText.h"
#include "engine/log/LogSinks.h"
#include "hotupdate/ProjectManifest.h"
#include "res/PackageData.h"
#include "util/MD5.h"
#include "util/XXTEA.h"

namespace zef {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::RunShell;

// Each test gets its own temporary folder with a fresh tree in "src". Nothing is packed in SetUp,
// so a test can change the tree or put something at the output path beforehand.
class ContentPackerTest : public ::testing::Test {
  protected:
    void SetUp() override { test::WriteSourceTree(mDir); }

    PackSummary Pack(bool encrypt = false) { return PackContent({mDir / "src", out(), encrypt}); }
    fs::path out() const { return mDir / "out"; }
    // Hashes the file as it lies on disk, so the expected digests do not come from the packer's
    // own tables.
    std::string Md5Of(const std::string& name) const { return MD5::BuildFileMd5(out() / name).value(); }
    // Reads one entry's contents through the unzip tool. RunShell merges standard error into the
    // output, so a missing entry or a broken archive gives an error text that fails the
    // comparison.
    std::string Unzipped(const std::string& archive, const std::string& entry) const {
        return RunShell("unzip -p " + test::Quoted(out() / "StreamingAssets" / archive) + " '" + entry + "'")
            .output;
    }

    test::TempDir mDir;
};

// Collects relative names with forward slashes in a set, so the order in which the folder is
// walked has no effect. Folders themselves are not listed.
std::set<std::string> FilesUnder(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).generic_string());
    }
    return files;
}

TEST_F(ContentPackerTest, PacksIntoTheDocumentedLayout) {
    const PackSummary summary = Pack();
    EXPECT_EQ(summary.packages, 2u);
    EXPECT_EQ(summary.archives, 2u);
    // Three assets in ui/main and one in common/shared. The two .depends lines and the file they
    // stand in are not assets.
    EXPECT_EQ(summary.assets, 4u);
    // Application.lua and data/info.json. The file .hidden is neither counted nor shipped.
    EXPECT_EQ(summary.resources, 2u);

    // Every archive ships twice, once under its plain name and once under its own digest, so the
    // expected names can only be built after the pack.
    const std::string main = Md5Of("StreamingAssets/ui/main.ab");
    const std::string shared = Md5Of("StreamingAssets/common/shared.ab");
    const std::set<std::string> expected = {"Resources/Application.lua",
                                            "Resources/data/info.json",
                                            "Resources/build_config.json",
                                            "Resources/resources_config.json",
                                            "Resources/ui.bytes",
                                            "Resources/common.bytes",
                                            "StreamingAssets/ui/main.ab",
                                            "StreamingAssets/ui/" + main + ".ab",
                                            "StreamingAssets/common/shared.ab",
                                            "StreamingAssets/common/" + shared + ".ab",
                                            "project.manifest"};
    EXPECT_EQ(FilesUnder(out()), expected);
    // The manifest is the one file not counted: 11 names are expected, so the summary must say 10.
    EXPECT_EQ(summary.files, expected.size() - 1);
    EXPECT_EQ(ReadFile(out() / "Resources/build_config.json"), R"({"debug":true,"pkgType":1})");
    EXPECT_EQ(ReadFile(out() / "Resources/resources_config.json"),
              R"({"version":"2.10.3","platform":"linux","gid":"g7","complete":true,)"
              R"("packages":["common","ui"],"cloudPackages":[]})");
    // Nothing of the staging folder is left beside the build.
    for (const auto& entry : fs::directory_iterator(mDir.path())) {
        // Staging folders are recognised by a name starting with a dot and the output's name.
        EXPECT_FALSE(entry.path().filename().string().starts_with(".out")) << entry.path();
    }
}

TEST_F(ContentPackerTest, TablesIndexArchivesWithTheirHashesAndAssetsWithTheirArchives) {
    Pack();
    const PackageSerializeData table = DecodePackageTable(ReadFile(out() / "Resources/ui.bytes"));
    ASSERT_EQ(table.PackageName, "ui");
    // One expected table entry. Only an archive's row carries a digest; an asset's is empty.
    struct Row {
        int type;
        std::string full, nick;
        std::vector<std::string> depends;
        std::string md5;
    };
    const std::string main = Md5Of("StreamingAssets/ui/main.ab");
    // An asset depends on its own archive first, then on what that archive depends on, here the
    // one line of main.depends that is neither blank nor a comment.
    const std::vector<std::string> assetDepends = {"ui/main.ab", "common/shared.ab"};
    const std::vector<Row> expected = {
        {9, "ui/main.ab", "main", {"common/shared.ab"}, main},
        {1, "ui/main/Button.prefab", "button.prefab", assetDepends, ""},
        {7, "ui/main/icons/Star.png", "icons/star.png", assetDepends, ""},
        {8, "ui/main/UI/Config.json", "ui/config.json", assetDepends, ""},
    };
    // Stops the test on a wrong count, because the loop below indexes the table by the expected
    // rows. The order is checked too: the archive comes first, then its assets.
    ASSERT_EQ(table.AssetDataArray.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const AssetUnit& unit = *table.AssetDataArray[i];
        EXPECT_EQ(unit.AssetType, expected[i].type) << i;
        EXPECT_EQ(unit.AssetName, expected[i].full) << i;
        EXPECT_EQ(unit.NickName, expected[i].nick) << i;
        EXPECT_EQ(unit.Depends, expected[i].depends) << i;
        EXPECT_EQ(unit.Md5, expected[i].md5) << i;
    }
    // The real decoder sees the same message: an archive entry with its hash, assets with an
    // empty one written with length 0.
    const std::string raw =
        RunShell("protoc --decode_raw < " + test::Quoted(out() / "Resources/common.bytes")).output;
    // Field 4 holds the dependencies and is absent from the archive's entry, as common/shared.ab
    // has none. Field 5 is present even when empty, which a comparison of decoded strings alone
    // might not show.
    EXPECT_EQ(raw, "1: \"common\"\n2 {\n  1: 9\n  2: \"common/shared.ab\"\n  3: \"shared\"\n  5: \"" +
                       Md5Of("StreamingAssets/common/shared.ab") +
                       "\"\n}\n2 {\n  1: 8\n  2: \"common/shared/Text.lua\"\n  3: \"text.lua\"\n"
                       "  4: \"common/shared.ab\"\n  5: \"\"\n}\n");
}

TEST_F(ContentPackerTest, ArchivesAreZipFilesOfTheAssetsUnderTheirNickNames) {
    Pack();
    EXPECT_EQ(RunShell("zipinfo -1 " + test::Quoted(out() / "StreamingAssets/ui/main.ab")).output,
              "button.prefab\nicons/star.png\nui/config.json\n");
    // The picture holds zero bytes and line-ending characters, so this also shows that no text
    // conversion or string cut takes place.
    EXPECT_EQ(Unzipped("ui/main.ab", "icons/star.png"), test::kPngBytes);
    EXPECT_EQ(Unzipped("ui/main.ab", "ui/config.json"), R"({"scale":2})");
    EXPECT_EQ(RunShell("unzip -tq " + test::Quoted(out() / "StreamingAssets/common/shared.ab")).exitCode, 0);
    // The asynchronous load's file is the same archive.
    const std::string main = Md5Of("StreamingAssets/ui/main.ab");
    // The whole contents are compared, not just the digest in the name.
    EXPECT_EQ(ReadFile(out() / "StreamingAssets/ui" / (main + ".ab")),
              ReadFile(out() / "StreamingAssets/ui/main.ab"));
}

TEST_F(ContentPackerTest, SameSourcesGiveTheSameArchiveHashes) {
    Pack();
    // The table holds the archive's digest, so comparing tables also compares the archives. Any
    // change in an archive's bytes would change this file.
    const std::string first = ReadFile(out() / "Resources/ui.bytes");
    // Zip entries can carry a modification time. Moving the source's time back 50 hours shows that
    // it does not get into the archive.
    fs::last_write_time(mDir / "src/packages/ui/main/Button.prefab",
                        fs::file_time_type::clock::now() - std::chrono::hours(50));
    Pack();  // replaces the previous build
    EXPECT_EQ(ReadFile(out() / "Resources/ui.bytes"), first);
}

TEST_F(ContentPackerTest, ManifestListsEveryFileAndTheCheckCatchesOneFlippedByte) {
    Pack();
    const ProjectManifest manifest = ProjectManifest::Parse(ReadFile(out() / "project.manifest"));
    ASSERT_EQ(manifest.DataList.size(), 10u);
    std::ostringstream md5sumInput;
    for (const FileData& file : manifest.DataList) {
        // Builds the list md5sum reads with -c: digest, two spaces, name. The names are relative
        // to the output, which is why the command changes into that folder first.
        md5sumInput << file.Md5 << "  " << file.Name << "\n";
        // Size is held as a float, so the real size is converted the same way before the
        // comparison.
        EXPECT_EQ(file.Size, static_cast<float>(fs::file_size(out() / file.Name))) << file.Name;
    }
    mDir.Write("sums", md5sumInput.str());
    EXPECT_EQ(RunShell("cd " + test::Quoted(out()) + " && md5sum --quiet -c " + test::Quoted(mDir / "sums"))
                  .exitCode,
              0);
    EXPECT_TRUE(CheckResPathCompleteByManifest(out().string(), &manifest));

    const fs::path archive = out() / "StreamingAssets/ui/main.ab";
    std::string bytes = ReadFile(archive);
    // Flips a single bit and keeps the length, so a check of sizes alone would pass. Only the
    // digest can tell the files apart.
    bytes[bytes.size() / 2] ^= 0x01;
    mDir.Write("out/StreamingAssets/ui/main.ab", bytes);
    // Set up only now, so it captures the failing check and not the passing one before it.
    engine::CaptureSink log;
    EXPECT_FALSE(CheckResPathCompleteByManifest(out().string(), &manifest));
    EXPECT_TRUE(log.Contains("[HotCandy] md5 验证失败! file: StreamingAssets/ui/main.ab"));
    EXPECT_NE(RunShell("cd " + test::Quoted(out()) + " && md5sum --quiet -c " + test::Quoted(mDir / "sums"))
                  .exitCode,
              0);
}

TEST_F(ContentPackerTest, EncryptWritesLuaAndJsonTextsEncryptedAndKeepsTheRestPlain) {
    // The name ends in .json like the encrypted texts, but the longer ending .template.json marks
    // an asset that stays plain. This case fails if only the last extension is looked at.
    mDir.Write("src/packages/ui/main/panel.template.json", R"({"name":"Panel"})");
    Pack(/*encrypt=*/true);
    const std::vector<std::pair<std::string, std::string>> encrypted = {
        {ReadFile(out() / "Resources/Application.lua"), "return 'boot'\n"},
        {ReadFile(out() / "Resources/data/info.json"), R"({"loose":true})"},
        {Unzipped("ui/main.ab", "ui/config.json"), R"({"scale":2})"},
        {Unzipped("common/shared.ab", "text.lua"), "return 'héllo'\n"},
    };
    // Both checks are needed: the first shows that the file was really encrypted, the second that
    // decrypting gives back the source byte for byte.
    for (const auto& [shipped, source] : encrypted) {
        EXPECT_TRUE(XXTEA::IsZefResEncrypt(shipped)) << source;
        EXPECT_EQ(XXTEA::ZefResDecrypt(shipped), source);
    }
    EXPECT_EQ(Unzipped("ui/main.ab", "button.prefab"), R"({"name":"Button"})");
    EXPECT_EQ(Unzipped("ui/main.ab", "panel.template.json"), R"({"name":"Panel"})")
        << "engine asset kinds stay plain";
    EXPECT_EQ(Unzipped("ui/main.ab", "icons/star.png"), test::kPngBytes);
    EXPECT_EQ(ReadFile(out() / "Resources/build_config.json"), R"({"debug":true,"pkgType":1})");
    // The build's own JSON files must parse as they stand, even in an encrypted build.
    for (const char* plain : {"Resources/resources_config.json", "project.manifest"}) {
        EXPECT_NO_THROW(engine::ParseJson(ReadFile(out() / plain))) << plain;
    }
}

TEST_F(ContentPackerTest, LooseTablesStayListedAheadOfTheBuiltPackages) {
    // Only the package list of a loose configuration is used. Its version 9.9.9 gives way to the
    // one in content.json, and "builtin" goes ahead of the packages built from the tree.
    mDir.Write("src/Resources/resources_config.json", R"({"version":"9.9.9","packages":["builtin"]})");
    mDir.Write("src/Resources/builtin.bytes", "\x0a\x07builtin");
    Pack(/*encrypt=*/true);
    EXPECT_EQ(ReadFile(out() / "Resources/builtin.bytes"), "\x0a\x07builtin");
    EXPECT_EQ(ReadFile(out() / "Resources/resources_config.json"),
              R"({"version":"2.10.3","platform":"linux","gid":"g7","complete":true,)"
              R"("packages":["builtin","common","ui"],"cloudPackages":[]})");
}

TEST_F(ContentPackerTest, AlreadyEncryptedTextsShipUnchanged) {
    // A second encryption would leave a reader that decrypts once with encrypted text, so the
    // packer has to recognise such input and copy it.
    const std::string encrypted = XXTEA::ZefResEncrypt("return 1");
    mDir.Write("src/Resources/Application.lua", encrypted);
    Pack(/*encrypt=*/true);
    EXPECT_EQ(ReadFile(out() / "Resources/Application.lua"), encrypted);
}

// One way to break the good tree: a label for the failure text, the edit, and a part of the error
// message that must appear.
struct BadTree {
    const char* what;
    std::function<void(const test::TempDir&)> change;
    const char* message;
};

// Inherits the fixture's SetUp, so every case starts from a complete, valid tree and differs from
// it by its own change only.
class ContentPackerBadInputTest : public ContentPackerTest, public ::testing::WithParamInterface<BadTree> {};

TEST_P(ContentPackerBadInputTest, RefusesWithAClearErrorAndWritesNothing) {
    GetParam().change(mDir);
    try {
        Pack();
        FAIL() << "packed " << GetParam().what;
    } catch (const ContentBuildError& error) {
        // Looks for a part of the message, as the full text can also hold paths in the temporary
        // folder.
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
    EXPECT_FALSE(fs::exists(out()));
    // Only "src" may remain in the temporary folder. This also catches a staging folder under
    // whatever name, which a check of out() alone would miss.
    EXPECT_EQ(std::distance(fs::directory_iterator(mDir.path()), fs::directory_iterator()), 1)
        << "staging left";
}

// Uses remove_all so that one helper serves both single files and whole folders.
void Remove(const test::TempDir& dir, const char* name) {
    fs::remove_all(dir / name);
}

// Each case changes one thing so that its message can come from one rule only. For example,
// "1.40000.3" has the right form and is refused for its range, with the same message as "1.x.3".
// In "nick twice in full name", archive folder "u" of package "ui" has the full name "ui/u.ab",
// where "u" occurs twice: putting digest 0123 for each would give "0123i/0123.ab", a path outside
// the package's folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentPackerBadInputTest,
    ::testing::Values(
        BadTree{"no build_config", [](auto& d) { Remove(d, "src/build_config.json"); }, "cannot read"},
        BadTree{"no content.json", [](auto& d) { Remove(d, "src/content.json"); }, "content.json"},
        BadTree{"no packages", [](auto& d) { Remove(d, "src/packages"); }, "has no packages folder"},
        BadTree{"build_config not JSON", [](auto& d) { d.Write("src/build_config.json", "[1"); },
                "is not valid JSON"},
        BadTree{"build_config not an object", [](auto& d) { d.Write("src/build_config.json", "[1]"); },
                "is not a JSON object"},
        BadTree{"bad version", [](auto& d) { d.Write("src/content.json", R"({"version":"1.x.3"})"); },
                "is not three dot-separated numbers"},
        BadTree{"version out of range",
                [](auto& d) { d.Write("src/content.json", R"({"version":"1.40000.3"})"); },
                "is not three dot-separated numbers"},
        BadTree{"unknown key",
                [](auto& d) { d.Write("src/content.json", R"({"version":"1.0.0","packages":[]})"); },
                "unknown key 'packages'"},
        BadTree{"upper-case package", [](auto& d) { d.Write("src/packages/UI/main/a.lua", ""); },
                "must be named with lower-case letters"},
        BadTree{"file in packages", [](auto& d) { d.Write("src/packages/notes.txt", ""); },
                "does not belong in packages/"},
        BadTree{"stray file in a package", [](auto& d) { d.Write("src/packages/ui/readme.txt", ""); },
                "does not belong in a package folder"},
        BadTree{"depends with ..",
                [](auto& d) { d.Write("src/packages/ui/main.depends", "../common/shared.ab\n"); },
                "absolute or has a '..' part"},
        BadTree{"absolute depends", [](auto& d) { d.Write("src/packages/ui/main.depends", "/etc/passwd\n"); },
                "absolute or has a '..' part"},
        BadTree{"unknown depends",
                [](auto& d) { d.Write("src/packages/ui/main.depends", "common/none.ab\n"); },
                "which is no archive of the tree"},
        BadTree{"self depends", [](auto& d) { d.Write("src/packages/ui/main.depends", "ui/main.ab\n"); },
                "itself"},
        BadTree{"depends without archive", [](auto& d) { d.Write("src/packages/ui/gone.depends", ""); },
                "belongs to no archive folder"},
        BadTree{"duplicate nick", [](auto& d) { d.Write("src/packages/common/shared/button.prefab", "{}"); },
                "have the same nick name 'button.prefab'"},
        BadTree{"case clash", [](auto& d) { d.Write("src/packages/ui/main/BUTTON.prefab", "{}"); },
                "differs only in letter case"},
        BadTree{"empty archive", [](auto& d) { fs::create_directories(d / "src/packages/ui/empty"); },
                "has no files"},
        BadTree{"nick twice in full name", [](auto& d) { d.Write("src/packages/ui/u/a.lua", ""); },
                "must occur only once"},
        BadTree{"reserved loose name", [](auto& d) { d.Write("src/Resources/ui.txt", ""); },
                "has a name the build writes itself"},
        BadTree{"loose table missing",
                [](auto& d) { d.Write("src/Resources/resources_config.json", R"({"packages":["gone"]})"); },
                "there is no Resources/gone.bytes"},
        BadTree{"loose build_config", [](auto& d) { d.Write("src/Resources/build_config.json", "{}"); },
                "has a name the build writes itself"},
        BadTree{"dangling link",
                [](auto& d) { fs::create_symlink(d / "nowhere", d / "src/Resources/gone.lua"); },
                "gone.lua' is a broken link or a link loop"},
        BadTree{"link loop",
                [](auto& d) {
                    // The two links point at each other. The first is made while its target does
                    // not exist yet, which a symbolic link allows.
                    fs::create_symlink(d / "src/Resources/b.lua", d / "src/Resources/a.lua");
                    fs::create_symlink(d / "src/Resources/a.lua", d / "src/Resources/b.lua");
                },
                "a.lua' is a broken link or a link loop"},
        BadTree{"folder link in resources",
                [](auto& d) { fs::create_directory_symlink(d / "src/packages", d / "src/Resources/more"); },
                "more' is a link to a folder"},
        BadTree{"link to an enclosing folder",
                [](auto& d) {
                    // The link leads back to a folder above itself, so a walk that followed it
                    // would come round to the same place again and again.
                    fs::create_directory_symlink(d / "src/packages/ui", d / "src/packages/ui/main/up");
                },
                "up' is a link to a folder"},
        BadTree{"package folder link",
                [](auto& d) { fs::create_directory_symlink(d / "src/packages/ui", d / "src/packages/copy"); },
                "copy' is a link to a folder"}));

// A link to a file is packed under its own place in the tree, whatever it points at, and
// nothing is written outside the output (an encrypted pack once overwrote the target).
TEST_F(ContentPackerTest, FileLinksArePackedUnderTheirOwnNames) {
    // A second temporary folder, so the link targets lie outside both the source tree and the
    // output.
    test::TempDir outside;
    const fs::path secret = outside.Write("dir/secret.lua", "return 'outside'\n");
    fs::create_symlink(secret, mDir / "src/Resources/v.lua");
    fs::create_symlink(secret, mDir / "src/packages/ui/main/linked.lua");
    Pack(/*encrypt=*/true);

    EXPECT_EQ(XXTEA::ZefResDecrypt(ReadFile(out() / "Resources/v.lua")), "return 'outside'\n");
    EXPECT_EQ(XXTEA::ZefResDecrypt(Unzipped("ui/main.ab", "linked.lua")), "return 'outside'\n");
    // The target must still hold its plain text, although the packed copies are encrypted.
    EXPECT_EQ(ReadFile(secret), "return 'outside'\n");
    // Shows that no new file was written next to the link's target either.
    EXPECT_EQ(FilesUnder(outside.path()), std::set<std::string>{"dir/secret.lua"});
    const auto table = DecodePackageTable(ReadFile(out() / "Resources/ui.bytes"));
    std::set<std::string> names;
    for (const auto& unit : table.AssetDataArray) names.insert(unit->AssetName.value_or(""));
    EXPECT_TRUE(names.contains("ui/main/linked.lua"));
    // A name worked out from the link's target instead of its place in the tree would need ".."
    // parts to get there.
    for (const auto& name : names) EXPECT_EQ(name.find(".."), std::string::npos) << name;
}

TEST_F(ContentPackerTest, AnUnreadableSourceFileIsAnError) {
    // Permission bits do not stop root, so the file would be readable and the expected error would
    // not come.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const fs::path file = mDir.Write("src/packages/ui/main/secret.lua", "x");
    fs::permissions(file, fs::perms::none);
    EXPECT_THROW(Pack(), ContentBuildError);
    fs::permissions(file, fs::perms::owner_all);
}

TEST_F(ContentPackerTest, AFailedPackLeavesThePreviousBuildInPlace) {
    Pack();
    const std::string before = ReadFile(out() / "project.manifest");
    // The first pack succeeded with the good version. This breaks the tree only for the second
    // one, which must fail before it touches the finished output.
    mDir.Write("src/content.json", R"({"version":"broken"})");
    EXPECT_THROW(Pack(), ContentBuildError);
    EXPECT_EQ(ReadFile(out() / "project.manifest"), before);
    const ProjectManifest manifest = ProjectManifest::Parse(before);
    // The manifest alone could survive while other files were lost, so the files it lists are
    // checked as well.
    EXPECT_TRUE(CheckResPathCompleteByManifest(out().string(), &manifest));
}

// An incremental pack copies the archives whose files did not change and makes the same
// build a full pack makes; a changed file, or a damaged archive in the last build, is packed anew.
TEST_F(ContentPackerTest, IncrementalPacksRemakeOnlyChangedArchivesAndGiveTheSameBuild) {
    const auto packIncrementally = [this] {
        return PackContent({.source = mDir / "src", .output = out(), .encrypt = false, .incremental = true});
    };
    // There is no earlier build to copy from, so both archives are made new.
    EXPECT_EQ(packIncrementally().reusedArchives, 0u);
    EXPECT_EQ(packIncrementally().reusedArchives, 2u);

    mDir.Write("src/packages/common/shared/Text.lua", "return 'changed'\n");
    // ui/main.ab is still reused although it depends on the changed common/shared.ab: an archive
    // holds only its dependency's name, not its contents.
    EXPECT_EQ(packIncrementally().reusedArchives, 1u);
    const std::string incremental = ReadFile(out() / "project.manifest");
    Pack();
    // The manifest has a digest for each of the other files, so equal manifests mean equal builds.
    EXPECT_EQ(ReadFile(out() / "project.manifest"), incremental);

    packIncrementally();
    // The sources are unchanged and only the packed file is bad, so comparing sources is not
    // enough to decide on reuse. The intact shared archive gives the one reuse expected next.
    mDir.Write("out/StreamingAssets/ui/main.ab", "damaged");
    EXPECT_EQ(packIncrementally().reusedArchives, 1u);
    EXPECT_EQ(ReadFile(out() / "project.manifest"), incremental);
}

TEST_F(ContentPackerTest, RefusesOutputsItMustNotReplace) {
    mDir.Write("out/notes.txt", "mine");
    EXPECT_THROW(Pack(), ContentBuildError);
    EXPECT_EQ(ReadFile(out() / "notes.txt"), "mine");
    // The source itself, a folder inside it and the folder that holds it. Replacing the first or
    // the last would delete the sources, and the second would put the build into its own input.
    for (const fs::path& output : {mDir / "src", mDir / "src/build", mDir.path()}) {
        EXPECT_THROW(PackContent({mDir / "src", output, false}), ContentBuildError) << output;
    }
    EXPECT_TRUE(fs::exists(mDir / "src/content.json"));
}

// The nick name is replaced wherever it occurs, the folder part included: "main/main.ab" with ab12
// becomes "ab12/ab12.ab". An empty nick name leaves the name unchanged.
TEST(AsyncArchiveNameTest, ReplacesEveryOccurrenceOfTheNickName) {
    EXPECT_EQ(AsyncArchiveName("ui/main.ab", "main", "0123"), "ui/0123.ab");
    EXPECT_EQ(AsyncArchiveName("main/main.ab", "main", "ab12"), "ab12/ab12.ab");
    EXPECT_EQ(AsyncArchiveName("ui/main.ab", "", "0123"), "ui/main.ab");
}

}  // namespace
}  // namespace zef
