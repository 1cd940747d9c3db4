/*
 * Packs a small tree, then checks the finished build against its manifest, first intact and then
 * with files removed, altered or swapped for pipes and devices. Damaged files are reported in the
 * result's lists, while a manifest that cannot be read or parsed is thrown as an error.
 */
#include "contentbuild/ContentVerifier.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "ContentBuildKit.h"
#include "contentbuild/SourceTree.h"
#include "engine/log/LogSinks.h"

namespace zef {
namespace {

namespace fs = std::filesystem;

class ContentVerifierTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::WriteSourceTree(mDir);
        PackContent({mDir / "src", mDir / "out", false});
    }
    test::TempDir mDir;
};

TEST_F(ContentVerifierTest, ChecksEveryFileLastEntryFirstWithProgress) {
    std::vector<BuildProgress> steps;
    const VerifyResult result =
        VerifyContentBuild(mDir / "out", [&](const BuildProgress& step) { steps.push_back(step); });
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.checked, 10u);
    EXPECT_TRUE(result.missing.empty() && result.differing.empty());
    ASSERT_EQ(steps.size(), 10u);
    // The manifest's last entry is reported first, so the item names run backwards while the done
    // count rises to the total.
    EXPECT_EQ(steps.front().item, "StreamingAssets/ui/main.ab");
    EXPECT_EQ(steps.back().done, 10u);
    EXPECT_EQ(steps.back().total, 10u);
}

// Every file is checked: all that are missing or differ are named, a pipe or a device is
// refused without being read (it would never end), and a listed size must be the file's.
TEST_F(ContentVerifierTest, ListsEveryFileThatIsMissingOrDiffers) {
    fs::remove(mDir / "out/Resources/ui.bytes");
    std::string bytes = test::ReadFile(mDir / "out/Resources/build_config.json");
    bytes += " ";
    mDir.Write("out/Resources/build_config.json", bytes);  // other bytes and another size
    const fs::path archive = mDir / "out/StreamingAssets/ui/main.ab";
    fs::remove(archive);
    // A pipe without a writer blocks whoever opens it for reading, so a verifier that tried to
    // hash it would hang here.
    ASSERT_EQ(mkfifo(archive.c_str(), 0600), 0);
    engine::CaptureSink log;
    const VerifyResult result = VerifyContentBuild(mDir / "out");
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.checked, 10u);
    EXPECT_EQ(result.missing, std::vector<std::string>{"Resources/ui.bytes"});
    // The order is part of the check: differing files are listed as they are met, from the
    // manifest's end to its start.
    EXPECT_EQ(result.differing, (std::vector<std::string>{"StreamingAssets/ui/main.ab", "Resources/build_config.json"}));
    EXPECT_TRUE(log.Contains("StreamingAssets/ui/main.ab -> " + (mDir / "out").string() + " (not a regular file)"));
    EXPECT_TRUE(log.Contains("(not the listed size)"));

    // A manifest whose size is not the file's, the bytes being right.
    fs::remove(archive);
    // A link to a device looks like an ordinary entry until it is followed, and reading its target
    // never ends.
    fs::create_symlink("/dev/zero", archive);
    std::string manifest = test::ReadFile(mDir / "out/project.manifest");
    const std::size_t size = manifest.find("\"Size\":");
    ASSERT_NE(size, std::string::npos);
    // Replaces the first entry's number up to the next comma or brace. 2^63 is one more than a
    // signed 64-bit integer can hold.
    manifest.replace(size, manifest.find_first_of(",}", size) - size, "\"Size\":9223372036854775808");
    mDir.Write("out/project.manifest", manifest);
    // The archive and build_config.json still differ, and the entry with the changed size makes
    // three. The removed ui.bytes counts as missing, not as differing.
    EXPECT_EQ(VerifyContentBuild(mDir / "out").differing.size(), 3u) << "a link to a device, a size of 2^63";
}

TEST_F(ContentVerifierTest, AnEmptyManifestIsIncompleteAndAMissingOrBrokenOneIsAnError) {
    mDir.Write("out/project.manifest", R"({"DataList":[]})");
    // With no entries nothing can fail, yet a build that lists nothing must not pass as complete.
    EXPECT_FALSE(VerifyContentBuild(mDir / "out").complete);
    mDir.Write("out/project.manifest", R"({"DataList":)");
    EXPECT_THROW(VerifyContentBuild(mDir / "out"), ContentBuildError);
    fs::remove(mDir / "out/project.manifest");
    EXPECT_THROW(VerifyContentBuild(mDir / "out"), ContentBuildError);
}

}  // namespace
}  // namespace zef
