// Runs the real zefhost binary (ZEFHOST, set by ctest) for its exit codes and output.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ContentBuildKit.h"

namespace zef {
namespace {

namespace fs = std::filesystem;
using test::Quoted;
using test::RunShell;

class ZefhostCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* binary = std::getenv("ZEFHOST");
        if (binary == nullptr) GTEST_SKIP() << "ZEFHOST names the zefhost binary under ctest";
        mZefhost = binary;
        test::WriteSourceTree(mDir);
    }
    test::ShellResult Zefhost(const std::string& arguments) const {
        return RunShell(Quoted(mZefhost) + " " + arguments);
    }

    std::string mZefhost;
    test::TempDir mDir;
};

TEST_F(ZefhostCommandsTest, PackThenVerifyAndVerifyFailsAfterAFlippedByte) {
    auto pack = Zefhost("pack " + Quoted(mDir / "src") + " " + Quoted(mDir / "out") + " --encrypt");
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    // Not a terminal: one plain line per step.
    EXPECT_NE(pack.output.find("[9/9] project.manifest\n"), std::string::npos) << pack.output;

    auto verify = Zefhost("verify " + Quoted(mDir / "out"));
    EXPECT_EQ(verify.exitCode, 0) << verify.output;
    EXPECT_NE(verify.output.find("[HotCandy] 路径: " + (mDir / "out").string() + " -> 资源是完整"),
              std::string::npos)
        << verify.output;

    std::string bytes = test::ReadFile(mDir / "out/Resources/ui.bytes");
    bytes[3] ^= 0x20;
    mDir.Write("out/Resources/ui.bytes", bytes);
    verify = Zefhost("verify " + Quoted(mDir / "out"));
    EXPECT_EQ(verify.exitCode, 1) << verify.output;
    EXPECT_NE(verify.output.find("[HotCandy] md5 验证失败! file: Resources/ui.bytes"), std::string::npos)
        << verify.output;
    EXPECT_NE(verify.output.find("资源不完整"), std::string::npos) << verify.output;
    // The summary comes after the check's own lines and tells a change from a loss.
    EXPECT_TRUE(verify.output.ends_with("checked 5 of 10 files: Resources/ui.bytes differs from the manifest\n"))
        << verify.output;
    fs::remove(mDir / "out/Resources/ui.bytes");
    verify = Zefhost("verify " + Quoted(mDir / "out"));
    EXPECT_EQ(verify.exitCode, 1);
    EXPECT_NE(verify.output.find("[HotCandy] md5 验证失败! file: Resources/ui.bytes"), std::string::npos);
    EXPECT_TRUE(verify.output.ends_with("checked 5 of 10 files: Resources/ui.bytes is missing\n")) << verify.output;
}

TEST_F(ZefhostCommandsTest, PackWarnsOfALooseFileAndAPackagedFileWithTheSameName) {
    auto pack = Zefhost("pack " + Quoted(mDir / "src") + " " + Quoted(mDir / "out"));
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    EXPECT_EQ(pack.output.find("warning"), std::string::npos) << pack.output;

    mDir.Write("src/Resources/ui/config.json", "{}");  // packaged as packages/ui/main/UI/Config.json
    pack = Zefhost("pack " + Quoted(mDir / "src") + " " + Quoted(mDir / "out"));
    EXPECT_EQ(pack.exitCode, 0) << pack.output;
    EXPECT_NE(pack.output.find("zefhost pack: warning: Resources/ui/config.json and packages/ui/main/UI/Config.json "
                               "give the same name 'ui/config.json': only one of them is ever loaded\n"),
              std::string::npos)
        << pack.output;
}

TEST_F(ZefhostCommandsTest, TheDemoPacksEncryptedAndVerifies) {
    const fs::path demo = fs::path(ZEF_SOURCE_DIR) / "content/demo";
    auto pack = Zefhost("pack " + Quoted(demo) + " " + Quoted(mDir / "demo") + " --encrypt");
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    EXPECT_TRUE(fs::is_regular_file(mDir / "demo/StreamingAssets/lua/scripts.ab"));
    // The scripts load from the archives: the demo ships no built-in table of its own.
    EXPECT_NE(test::ReadFile(mDir / "demo/Resources/resources_config.json").find(R"("packages":["lua"])"),
              std::string::npos);
    EXPECT_EQ(Zefhost("verify " + Quoted(mDir / "demo")).exitCode, 0);
}

TEST_F(ZefhostCommandsTest, BadInputsExitWithOneAndSayWhy) {
    fs::remove(mDir / "src/content.json");
    auto pack = Zefhost("pack " + Quoted(mDir / "src") + " " + Quoted(mDir / "out"));
    EXPECT_EQ(pack.exitCode, 1);
    EXPECT_NE(pack.output.find("content.json"), std::string::npos) << pack.output;
    EXPECT_FALSE(fs::exists(mDir / "out"));

    auto verify = Zefhost("verify " + Quoted(mDir / "src"));
    EXPECT_EQ(verify.exitCode, 1);
    EXPECT_TRUE(verify.output.ends_with("checked 0 files: '" + (mDir / "src").string() + "' has no project.manifest\n"))
        << verify.output;
}

TEST_F(ZefhostCommandsTest, HelpDocumentsEveryOption) {
    auto pack = Zefhost("pack --help");
    EXPECT_EQ(pack.exitCode, 0);
    for (const char* word : {"source", "output", "--encrypt", "docs/content.md"}) {
        EXPECT_NE(pack.output.find(word), std::string::npos) << word << "\n" << pack.output;
    }
    auto verify = Zefhost("verify --help");
    EXPECT_EQ(verify.exitCode, 0);
    EXPECT_NE(verify.output.find("project.manifest"), std::string::npos) << verify.output;
}

}  // namespace
}  // namespace zef
