// Runs the real zefhost binary (ZEFHOST, set by ctest) for its exit codes and output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "ContentBuildKit.h"

namespace zef {
namespace {

namespace fs = std::filesystem;
using test::Quoted;
using test::RunShell;

// Gives a test a temporary folder holding a source tree under src, and a way to run the binary on
// it. The tests put their builds, updates and keys beside src in the same folder, so a pack never
// finds its own results among its inputs unless a test arranges that on purpose.
class ZefhostCommandsTest : public ::testing::Test {
  protected:
    // GTEST_SKIP returns from SetUp at once and the test body is then not run, so without ZEFHOST
    // no source tree is written and mZefhost is never used while empty.
    void SetUp() override {
        const char* binary = std::getenv("ZEFHOST");
        if (binary == nullptr) GTEST_SKIP() << "ZEFHOST names the zefhost binary under ctest";
        mZefhost = binary;
        test::WriteSourceTree(mDir);
    }
    // The arguments reach the shell as they are, so callers must quote paths themselves. That also
    // lets a test add redirections and pipes after the command.
    test::ShellResult Zefhost(const std::string& arguments) const {
        return RunShell(Quoted(mZefhost) + " " + arguments);
    }

    std::string mZefhost;
    // GoogleTest builds a new fixture object for each test, so one test's edits to the tree are
    // not seen by the next.
    test::TempDir mDir;
};

// One build is packed, then damaged step by step: a changed byte, a lost file, a second lost file.
// The steps build on each other, so their order matters.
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

    // Flipping one bit of the fourth byte keeps the file's length, so a check that compared sizes
    // alone would pass. The file must hold at least four bytes for this index.
    std::string bytes = test::ReadFile(mDir / "out/Resources/ui.bytes");
    bytes[3] ^= 0x20;
    mDir.Write("out/Resources/ui.bytes", bytes);
    verify = Zefhost("verify " + Quoted(mDir / "out"));
    EXPECT_EQ(verify.exitCode, 1) << verify.output;
    EXPECT_NE(verify.output.find("[HotCandy] md5 验证失败! file: Resources/ui.bytes"), std::string::npos)
        << verify.output;
    EXPECT_NE(verify.output.find("资源不完整"), std::string::npos) << verify.output;
    // The summary comes after the check's own lines and tells a change from a loss.
    EXPECT_TRUE(verify.output.ends_with("checked 10 of 10 files: 1 differs from the manifest: Resources/ui.bytes\n"))
        << verify.output;
    // A lost file gives the same md5 line as a changed one, so the closing summary is what tells
    // the two apart.
    fs::remove(mDir / "out/Resources/ui.bytes");
    verify = Zefhost("verify " + Quoted(mDir / "out"));
    EXPECT_EQ(verify.exitCode, 1);
    EXPECT_NE(verify.output.find("[HotCandy] md5 验证失败! file: Resources/ui.bytes"), std::string::npos);
    // With two files gone the summary still says 10 of 10: a missing file counts as checked, and
    // both losses are listed rather than the first alone.
    fs::remove(mDir / "out/Resources/build_config.json");
    verify = Zefhost("verify " + Quoted(mDir / "out"));
    EXPECT_TRUE(verify.output.ends_with(
        "checked 10 of 10 files: 2 are missing: Resources/ui.bytes, Resources/build_config.json\n"))
        << verify.output;
}

// A name clash is a warning, not an error: the exit code stays 0 and the build is still made.
TEST_F(ZefhostCommandsTest, PackWarnsOfALooseFileAndAPackagedFileWithTheSameName) {
    auto pack = Zefhost("pack " + Quoted(mDir / "src") + " " + Quoted(mDir / "out"));
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    // The untouched tree must pack without a warning, otherwise the search further down could
    // succeed for a reason other than the added file.
    EXPECT_EQ(pack.output.find("warning"), std::string::npos) << pack.output;

    // The clash shows after the leading folders are dropped and case is ignored:
    // Resources/ui/config.json gives ui/config.json, and packages/ui/main/UI/Config.json gives
    // UI/Config.json, which is the same name in lower case.
    mDir.Write("src/Resources/ui/config.json", "{}");  // packaged as packages/ui/main/UI/Config.json
    // This packs over the output of the first run, which is accepted.
    pack = Zefhost("pack " + Quoted(mDir / "src") + " " + Quoted(mDir / "out"));
    EXPECT_EQ(pack.exitCode, 0) << pack.output;
    EXPECT_NE(pack.output.find("zefhost pack: warning: Resources/ui/config.json and packages/ui/main/UI/Config.json "
                               "give the same name 'ui/config.json': only one of them is ever loaded\n"),
              std::string::npos)
        << pack.output;
}

// Packs the demo content from the source directory rather than the small tree of the fixture, so a
// change to the demo that breaks packing or verifying fails here.
TEST_F(ZefhostCommandsTest, TheDemoPacksEncryptedAndVerifies) {
    const fs::path demo = fs::path(ZEF_SOURCE_DIR) / "content/demo";
    auto pack = Zefhost("pack " + Quoted(demo) + " " + Quoted(mDir / "demo") + " --encrypt");
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    EXPECT_TRUE(fs::is_regular_file(mDir / "demo/StreamingAssets/lua/scripts.ab"));
    // The scripts load from the archives: the demo ships no built-in table of its own.
    EXPECT_NE(test::ReadFile(mDir / "demo/Resources/resources_config.json").find(R"("packages":["lua"])"),
              std::string::npos);
    EXPECT_EQ(Zefhost("verify " + Quoted(mDir / "demo")).exitCode, 0);

    // A damaged or missing script archive: the closing line names the archive and its fault.
    const fs::path scripts = mDir / "demo/StreamingAssets/lua/scripts.ab";
    // The junk has to be written after the verify above, which expects an intact build.
    mDir.Write("demo/StreamingAssets/lua/scripts.ab", "not an archive");
    // The faults are in the order the loop produces them. The first pass meets the junk file, and
    // the remove at the end of the body leaves no file for the second pass.
    for (const char* fault : {"Not a zip archive", "no file"}) {
        // The order of the redirections matters: stderr is pointed at the pipe first, then stdout
        // is thrown away, so tail sees error output alone and keeps its last line. The pipeline's
        // exit code would be that of tail, so the test looks at the text instead.
        const auto run = Zefhost("run " + Quoted(mDir / "demo") + " --data " + Quoted(mDir / "data") + " 2>&1 >/dev/null | tail -1");
        EXPECT_TRUE(run.output.starts_with("zefhost run: the content could not start: ")) << run.output;
        EXPECT_NE(run.output.find("scripts.ab"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(fault), std::string::npos) << run.output;
        fs::remove(scripts);
    }
}

// Walks through several bad inputs in turn, repairing or removing the previous fault before the
// next one, so that a run fails for the reason under test.
TEST_F(ZefhostCommandsTest, BadInputsExitWithOneAndSayWhy) {
    fs::remove(mDir / "src/content.json");
    auto pack = Zefhost("pack " + Quoted(mDir / "src") + " " + Quoted(mDir / "out"));
    EXPECT_EQ(pack.exitCode, 1);
    EXPECT_NE(pack.output.find("content.json"), std::string::npos) << pack.output;
    // A pack that fails on its input must not leave an output folder behind, since a half-made
    // build could be taken for a real one.
    EXPECT_FALSE(fs::exists(mDir / "out"));

    // The source tree was never packed, so it stands in for a folder without a manifest. The
    // summary must report zero checked files and exit with 1, not pass because nothing differed.
    auto verify = Zefhost("verify " + Quoted(mDir / "src"));
    EXPECT_EQ(verify.exitCode, 1);
    EXPECT_TRUE(verify.output.ends_with("checked 0 files: '" + (mDir / "src").string() + "' has no project.manifest\n"))
        << verify.output;

    // Each in one plain line: a name JSON cannot carry, an output that is the working folder.
    mDir.Write("src/content.json", R"({"version":"2.10.3","platform":"linux","gid":"g7"})");
    // The byte E9 opens a three-byte sequence in UTF-8, but a dot follows it, so the name is
    // invalid. In the C++ literal the dot also ends the hex escape.
    mDir.Write("src/Resources/caf\xE9.txt", "latin-1 name");
    pack = Zefhost("pack " + Quoted(mDir / "src") + " " + Quoted(mDir / "out"));
    EXPECT_EQ(pack.exitCode, 1);
    // The whole output is compared, so an extra line would fail. The bad byte is printed as the
    // four characters \xE9, which keeps the message itself valid UTF-8.
    EXPECT_EQ(pack.output, "zefhost pack: '" + (mDir / "src/Resources/caf").string() +
                               "\\xE9.txt' has a name that is not UTF-8; rename it\n");
    // Without this removal the next pack could fail on the file name and not on its output path.
    fs::remove(mDir / "src/Resources/caf\xE9.txt");
    fs::create_directories(mDir / "here");
    // The command changes folder first, so the dot names the folder the process itself runs in.
    pack = RunShell("cd " + Quoted(mDir / "here") + " && " + Quoted(mZefhost) + " pack " + Quoted(mDir / "src") + " .");
    EXPECT_EQ(pack.exitCode, 1);
    EXPECT_EQ(pack.output, "zefhost pack: output '.' is the folder the command runs in, or holds it; name a folder beside it\n");
}

// A build and its update are served as they lie, so they follow the umask like cp's copies.
TEST_F(ZefhostCommandsTest, BuildsAndUpdatesFollowTheUmask) {
    ASSERT_EQ(Zefhost("pack " + Quoted(mDir / "src") + " " + Quoted(mDir / "old")).exitCode, 0);
    // The new version and the changed packaged file give the second build something to differ in
    // from the old one.
    mDir.Write("src/content.json", R"({"version":"2.10.4","platform":"linux","gid":"g7"})");
    mDir.Write("src/packages/ui/main/UI/Config.json", R"({"scale":3})");
    // The umask is set inside the shell that runs this one command, so the test process and the
    // old build keep their own.
    auto pack = RunShell("umask 027 && " + Quoted(mZefhost) + " pack " + Quoted(mDir / "src") + " " +
                         Quoted(mDir / "new") + " --update-from " + Quoted(mDir / "old") + " --update " +
                         Quoted(mDir / "update"));
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    // Folders start from 0777, and clearing the bits of 027 leaves 0750. Files start from 0666 and
    // end at 0640.
    for (const char* folder : {"new", "new/StreamingAssets", "update"})
        EXPECT_EQ(fs::status(mDir / folder).permissions(), static_cast<fs::perms>(0750)) << folder;
    for (const char* file : {"new/project.manifest", "update/project.manifest"})
        EXPECT_EQ(fs::status(mDir / file).permissions(), static_cast<fs::perms>(0640)) << file;
}

// Paths that would make the pack destroy what it reads are refused before anything is written.
TEST_F(ZefhostCommandsTest, PackRefusesAnUpdateThatWouldDestroyItsInputs) {
    ASSERT_EQ(Zefhost("pack " + Quoted(mDir / "src") + " " + Quoted(mDir / "old")).exitCode, 0);
    // Kept from before the refused runs, to prove that they left the old build as it was.
    const std::string oldManifest = test::ReadFile(mDir / "old/project.manifest");
    mDir.Write("src/content.json", R"({"version":"2.10.4","platform":"linux","gid":"g7"})");
    struct Case {
        std::string output;
        std::string update;
        std::string error;
    };
    // The first case writes the new build over the one it is compared with. The second puts the
    // update in the tree being read. Both must be refused, and the old build is shared between
    // them, so damage from one would show in the other.
    for (const Case& c : {Case{"old", "update", "is the output: packing would replace the old build"},
                          Case{"new", "src/update", "lies inside the source tree"}}) {
        SCOPED_TRACE(c.error);
        auto pack = Zefhost("pack " + Quoted(mDir / "src") + " " + Quoted(mDir / c.output) + " --update-from " +
                            Quoted(mDir / "old") + " --update " + Quoted(mDir / c.update));
        EXPECT_EQ(pack.exitCode, 1);
        EXPECT_NE(pack.output.find(c.error), std::string::npos) << pack.output;
        EXPECT_EQ(test::ReadFile(mDir / "old/project.manifest"), oldManifest);
        // The first case never names this folder, so the check has its weight in the second, where
        // the output is acceptable and the update alone is at fault.
        EXPECT_FALSE(fs::exists(mDir / "new"));
        EXPECT_FALSE(fs::exists(mDir / c.update));
    }
}

// Signatures made by pack verify with openssl, and signatures made by openssl verify with
// zefhost, for a build whose configuration carries the public key.
TEST_F(ZefhostCommandsTest, SignedUpdatesRoundTripWithOpenssl) {
    // These strings are already quoted for the shell, so they are joined into commands without a
    // further Quoted.
    const std::string key = Quoted(mDir / "key.pem"), pub = Quoted(mDir / "pub.pem");
    ASSERT_EQ(RunShell("openssl genpkey -algorithm ed25519 -out " + key + " && openssl pkey -in " + key +
                       " -pubout -out " + pub + " && openssl genpkey -algorithm ed25519 -out " +
                       Quoted(mDir / "other.pem"))
                  .exitCode,
              0);
    // The public key has to be in the configuration before the old build is packed, because the
    // update is later checked against that build. The JSON library escapes the line breaks of the
    // PEM text.
    mDir.Write("src/build_config.json",
               nlohmann::json{{"pkgType", 1}, {"updatePublicKey", test::ReadFile(mDir / "pub.pem")}}.dump());
    ASSERT_EQ(Zefhost("pack " + Quoted(mDir / "src") + " " + Quoted(mDir / "old") + " --sign " + key).exitCode, 0);
    mDir.Write("src/content.json", R"({"version":"2.10.4","platform":"linux","gid":"g7"})");
    mDir.Write("src/packages/ui/main/UI/Config.json", R"({"scale":3})");
    auto pack = Zefhost("pack " + Quoted(mDir / "src") + " " + Quoted(mDir / "new") + " --update-from " +
                        Quoted(mDir / "old") + " --update " + Quoted(mDir / "update") + " --sign " + key);
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    // Ed25519 signs the message itself and not a digest made beforehand, hence -rawin with the
    // manifest as input. openssl exits with 0 when the signature fits.
    auto opensslVerifies = [&](const std::string& folder) {
        return RunShell("openssl pkeyutl -verify -pubin -inkey " + pub + " -rawin -in " +
                        Quoted(mDir / folder / "project.manifest") + " -sigfile " +
                        Quoted(mDir / folder / "project.manifest.sig"))
                   .exitCode == 0;
    };
    for (const char* folder : {"old", "new", "update"}) EXPECT_TRUE(opensslVerifies(folder)) << folder;
    const std::string verify =
        "verify --update " + Quoted(mDir / "update") + " --against " + Quoted(mDir / "old");
    EXPECT_EQ(Zefhost(verify).exitCode, 0);

    struct Case {
        std::string what;
        std::string signCommand;  // empty: no signature
        int exitCode;
        std::string output;
    };
    // Ends with the key option left open, so a case completes the command by appending the key
    // file it signs with.
    const std::string sign = "openssl pkeyutl -sign -rawin -in " + Quoted(mDir / "update/project.manifest") +
                             " -out " + Quoted(mDir / "update/project.manifest.sig") + " -inkey ";
    for (const Case& c : {Case{"unsigned", "", 1, "project.manifest.sig is missing"},
                          Case{"another key", sign + Quoted(mDir / "other.pem"), 1, "does not match the build's key"},
                          Case{"openssl with the key", sign + key, 0, ""}}) {
        SCOPED_TRACE(c.what);
        // Removed at the start of each case, so the signature of the case before cannot be
        // accepted in its place. For the unsigned case this is the whole setup.
        fs::remove(mDir / "update/project.manifest.sig");
        if (!c.signCommand.empty()) {
            ASSERT_EQ(RunShell(c.signCommand).exitCode, 0);
        }
        auto result = Zefhost(verify);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        EXPECT_NE(result.output.find(c.output), std::string::npos) << result.output;
    }

    // A key that is not an Ed25519 private key stops the pack before anything is written.
    auto badKey = Zefhost("pack " + Quoted(mDir / "src") + " " + Quoted(mDir / "none") + " --sign " + pub);
    EXPECT_EQ(badKey.exitCode, 1);
    EXPECT_NE(badKey.output.find("is not an Ed25519 private key"), std::string::npos) << badKey.output;
    EXPECT_FALSE(fs::exists(mDir / "none"));
}

TEST_F(ZefhostCommandsTest, HelpDocumentsEveryOption) {
    auto pack = Zefhost("pack --help");
    EXPECT_EQ(pack.exitCode, 0);
    // The trailing space in the last word matters: without it the text --update-from would satisfy
    // the search even if --update itself were undocumented.
    for (const char* word :
         {"source", "output", "--encrypt", "docs/content.md", "--update-from", "--update "}) {
        EXPECT_NE(pack.output.find(word), std::string::npos) << word << "\n" << pack.output;
    }
    auto verify = Zefhost("verify --help");
    EXPECT_EQ(verify.exitCode, 0);
    for (const char* word : {"project.manifest", "--update", "--against"})
        EXPECT_NE(verify.output.find(word), std::string::npos) << word << "\n" << verify.output;
    auto run = Zefhost("run --help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("commandLineArgs"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace zef
