#include "contentbuild/ContentVerifier.h"

#include <gtest/gtest.h>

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
    EXPECT_TRUE(result.firstDifference.empty());
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_EQ(steps.front().item, "StreamingAssets/ui/main.ab");
    EXPECT_EQ(steps.back().done, 10u);
    EXPECT_EQ(steps.back().total, 10u);
}

TEST_F(ContentVerifierTest, StopsAtTheFirstDifferenceAndNamesIt) {
    fs::remove(mDir / "out/Resources/ui.bytes");
    engine::CaptureSink log;
    const VerifyResult result = VerifyContentBuild(mDir / "out");
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.firstDifference, "Resources/ui.bytes");
    EXPECT_TRUE(result.missing);
    EXPECT_EQ(result.checked, 5u);  // the four archive files, then ui.bytes
    EXPECT_EQ(result.listed, 10u);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains("[HotCandy] md5 验证失败! file: Resources/ui.bytes"));
}

TEST_F(ContentVerifierTest, AnEmptyManifestIsIncompleteAndAMissingOrBrokenOneIsAnError) {
    mDir.Write("out/project.manifest", R"({"DataList":[]})");
    EXPECT_FALSE(VerifyContentBuild(mDir / "out").complete);
    mDir.Write("out/project.manifest", R"({"DataList":)");
    EXPECT_THROW(VerifyContentBuild(mDir / "out"), ContentBuildError);
    fs::remove(mDir / "out/project.manifest");
    EXPECT_THROW(VerifyContentBuild(mDir / "out"), ContentBuildError);
}

}  // namespace
}  // namespace zef
