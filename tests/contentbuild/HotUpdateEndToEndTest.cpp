// A hot update from making to use, through the real zefhost binary (ZEFHOST, set by ctest):
// the demo packed as 1.0.0, a changed script (and start screen title) packed as 1.0.1 with the
// update beside it, the update served by nginx on loopback, the demo's own update module
// downloading it, the soft restart moving it into place, and later starts choosing between it
// and the shipped content.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

#include "ContentBuildKit.h"
#include "support/Nginx.h"
#include "support/TestHttpServer.h"

namespace zef {
namespace {

namespace fs = std::filesystem;
using test::Quoted;
using test::RunShell;

const std::string kGreetingFile = "packages/lua/scripts/demo.greeting.lua";
const std::string kStartScreenFile = "packages/lua/screens/start.template.json";

class HotUpdateEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* binary = std::getenv("ZEFHOST");
        if (binary == nullptr) GTEST_SKIP() << "ZEFHOST names the zefhost binary under ctest";
        mZefhost = binary;
        fs::copy(fs::path(ZEF_SOURCE_DIR) / "content/demo", mDir / "src", fs::copy_options::recursive);
        ASSERT_EQ(Zefhost("pack " + Src() + " " + Quoted(mDir / "v100") + " --encrypt").exitCode, 0);
    }

    test::ShellResult Zefhost(const std::string& arguments) const {
        return RunShell(Quoted(mZefhost) + " " + arguments);
    }
    std::string Src() const { return Quoted(mDir / "src"); }

    // The source tree as version `version` with its greeting changed to `greeting`.
    void EditSource(const std::string& version, const std::string& greeting) const {
        mDir.Write("src/content.json", R"({"version":")" + version + R"(","platform":"linux","gid":"demo"})");
        mDir.Write("src/" + kGreetingFile, "return { text = '" + greeting + "' }\n");
    }
    // The start screen's title, "Zef Solitaire" as shipped, changed to `title`.
    void EditTitle(const std::string& title) const {
        const fs::path file = mDir / "src" / kStartScreenFile;
        std::string text = test::ReadFile(file);
        const std::string shipped = R"("Zef Solitaire")";
        ASSERT_NE(text.find(shipped), std::string::npos);
        mDir.Write("src/" + kStartScreenFile, text.replace(text.find(shipped), shipped.size(), '"' + title + '"'));
    }
    // Packs the source tree as `build` with its update from v100 in `update`.
    test::ShellResult PackUpdate(const std::string& build, const std::string& update) const {
        return Zefhost("pack " + Src() + " " + Quoted(mDir / build) + " --encrypt --update-from " +
                       Quoted(mDir / "v100") + " --update " + Quoted(mDir / update));
    }
    test::ShellResult Run(const std::string& build, const std::string& scriptArgs = "",
                          const std::string& options = "") const {
        return Zefhost("run " + Quoted(mDir / build) + " --data " + Quoted(mDir / "device") + options +
                       (scriptArgs.empty() ? "" : " -- " + scriptArgs));
    }

    std::string mZefhost;
    test::TempDir mDir;
};

// The greeting of each load of the application, in order. Read line by line: std::regex
// recurses once per character it skips and overflows a sanitized build's stack on a long run.
std::vector<std::string> Loads(const std::string& output) {
    static constexpr std::string_view kLoad = "[Demo] Application loaded at ";
    std::vector<std::string> greetings;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(kLoad)) continue;
        const std::size_t greeting = line.find("); ");
        if (greeting != std::string::npos) greetings.push_back(line.substr(greeting + 3));
    }
    return greetings;
}

bool Has(const std::string& output, const std::string& text) {
    return output.find(text) != std::string::npos;
}

// The texts appear in the output in this order. (std::regex recurses once per character it
// skips and overflows the stack of a sanitized build on a long run's output.)
bool InOrder(const std::string& output, std::initializer_list<std::string_view> texts) {
    std::size_t from = 0;
    for (std::string_view text : texts) {
        const std::size_t at = output.find(text, from);
        if (at == std::string::npos) return false;
        from = at + text.size();
    }
    return true;
}

TEST_F(HotUpdateEndToEndTest, AnUpdateIsDownloadedAppliedAtTheRestartAndUsedAtTheNextStart) {
    EditSource("1.0.1", "hello from 1.0.1");
    EditTitle("Zef Solitaire 1.0.1");
    auto pack = PackUpdate("v101", "update");
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    EXPECT_TRUE(Has(pack.output, "update " + (mDir / "update").string() + ": version 1.0.1, 6 of 8 files"))
        << pack.output;
    // The changed archives (both names) and table, the configuration; the unchanged archive not.
    for (const char* file :
         {"lua/scripts.ab", "lua/screens.ab", "lua/lua.bytes", "resources_config.json", "project.manifest"})
        EXPECT_TRUE(fs::exists(mDir / "update" / file)) << file;
    EXPECT_FALSE(fs::exists(mDir / "update/lua/seed.ab"));
    auto verify =
        Zefhost("verify --update " + Quoted(mDir / "update") + " --against " + Quoted(mDir / "v100"));
    EXPECT_EQ(verify.exitCode, 0) << verify.output;

    test::Nginx server(mDir / "update");
    auto first = Run("v100", "--update-url " + server.Url(""));
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_FALSE(Has(first.output, "Exception")) << first.output;
    EXPECT_EQ(Loads(first.output),
              (std::vector<std::string>{"the encrypted greeting module says hello", "hello from 1.0.1"}))
        << first.output;
    EXPECT_TRUE(Has(first.output, "[Demo] content 1.0.1 from the candy folder")) << first.output;

    auto second = Run("v100");
    EXPECT_TRUE(Has(second.output, "[HotCandy] candy available 2 = True")) << second.output;
    ASSERT_FALSE(Loads(second.output).empty()) << second.output;
    EXPECT_EQ(Loads(second.output).front(), "hello from 1.0.1");
    EXPECT_FALSE(fs::exists(mDir / "device/candy_down"));
    // The game's screens show the change.
    auto play = Run("v100", "--play", " --frames 60");
    EXPECT_TRUE(Has(play.output, "[Flow] start screen: Zef Solitaire 1.0.1\n")) << play.output;

    // A new app whose content base moved on: the candy is for the old base and is not used.
    EditSource("2.0.0", "hello from the new app");
    ASSERT_EQ(Zefhost("pack " + Src() + " " + Quoted(mDir / "v200") + " --encrypt").exitCode, 0);
    auto newApp = Run("v200");
    EXPECT_TRUE(Has(newApp.output, "[HotCandy] candy available 2 = False")) << newApp.output;
    EXPECT_TRUE(Has(newApp.output, "[HotCandy] 抢救失败 1.0.1")) << newApp.output;
    ASSERT_FALSE(Loads(newApp.output).empty()) << newApp.output;
    EXPECT_EQ(Loads(newApp.output).front(), "hello from the new app");
}

// Played, the game shows its old start screen before the update restarts it (the README's
// walkthrough pictures both), and the load after that restart is labelled as one.
TEST_F(HotUpdateEndToEndTest, APlayedGameShowsItsOldStartScreenBeforeTheUpdateRestartsIt) {
    EditSource("1.0.1", "hello from 1.0.1");
    EditTitle("Zef Solitaire 1.0.1");
    ASSERT_EQ(PackUpdate("v101", "update").exitCode, 0);
    test::Nginx server(mDir / "update");
    auto run = Run("v100", "--play --update-url " + server.Url(""), " --realtime --frames 300");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(InOrder(run.output, {"(first start); the encrypted greeting module says hello\n",
                                     "[Flow] start screen: Zef Solitaire\n", "RestartGame",
                                     "(after restart); hello from 1.0.1\n",
                                     "[Flow] start screen: Zef Solitaire 1.0.1\n"}))
        << run.output;
}

TEST_F(HotUpdateEndToEndTest, AServedFileThatLiesAboutItsDigestIsNeverUsed) {
    EditSource("1.0.1", "hello from 1.0.1");
    ASSERT_EQ(PackUpdate("v101", "update").exitCode, 0);
    std::string archive = test::ReadFile(mDir / "update/lua/scripts.ab");
    archive[archive.size() / 2] ^= 0x01;
    mDir.Write("update/lua/scripts.ab", archive);
    auto verify =
        Zefhost("verify --update " + Quoted(mDir / "update") + " --against " + Quoted(mDir / "v100"));
    EXPECT_EQ(verify.exitCode, 1);
    EXPECT_TRUE(Has(verify.output, "lua/scripts.ab does not match its digest")) << verify.output;

    test::Nginx server(mDir / "update");
    auto run = Run("v100", "--update-url " + server.Url(""));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run.output, "md5 error")) << run.output;
    EXPECT_EQ(Loads(run.output), std::vector<std::string>{"the encrypted greeting module says hello"});
    // The download never got its configuration, so no later start takes it.
    EXPECT_FALSE(fs::exists(mDir / "device/candy_down/resources_config.json"));
    EXPECT_TRUE(Has(Run("v100").output, "[HotCandy] candy available 2 = False"));
}

// A client stopped part-way: the download folder holds some of the files but not the
// configuration, which comes last. Starts use the shipped content until the download ends.
TEST_F(HotUpdateEndToEndTest, ADownloadStoppedBeforeItsConfigurationIsNeverTaken) {
    EditSource("1.0.1", "hello from 1.0.1");
    ASSERT_EQ(PackUpdate("v101", "update").exitCode, 0);
    const std::vector<std::string> files{"project.manifest", "lua/lua.bytes", "lua/scripts.ab"};
    for (std::size_t count = 0; count <= files.size(); ++count) {
        SCOPED_TRACE(count);
        fs::remove_all(mDir / "device");
        for (std::size_t i = 0; i < count; ++i)
            mDir.Write("device/candy_down/" + files[i], test::ReadFile(mDir / "update" / files[i]));
        auto run = Run("v100");
        EXPECT_TRUE(Has(run.output, "[HotCandy] candy available 2 = False")) << run.output;
        EXPECT_FALSE(fs::exists(mDir / "device/candy"));
    }
    test::Nginx server(mDir / "update");
    auto resumed = Run("v100", "--update-url " + server.Url(""));
    ASSERT_FALSE(Loads(resumed.output).empty()) << resumed.output;
    EXPECT_EQ(Loads(resumed.output).back(), "hello from 1.0.1") << resumed.output;
}

// A complete download the start refused (here a file that does not match its manifest, as a
// broken server or a lost candy leaves it) is not taken as waiting: the client fetches what
// is missing again and the update arrives.
TEST_F(HotUpdateEndToEndTest, ARefusedDownloadIsFetchedAgain) {
    EditSource("1.0.1", "hello from 1.0.1");
    ASSERT_EQ(PackUpdate("v101", "update").exitCode, 0);
    fs::create_directories(mDir / "device");
    fs::copy(mDir / "update", mDir / "device/candy_down", fs::copy_options::recursive);
    mDir.Write("device/candy_down/lua/scripts.ab", "not the archive");

    test::Nginx server(mDir / "update");
    auto run = Run("v100", "--update-url " + server.Url(""));
    EXPECT_TRUE(Has(run.output, "[HotCandy] download not taken: 1.0.1 lacks files")) << run.output;
    EXPECT_TRUE(Has(run.output, "[Update] downloading 1.0.1: ")) << run.output;
    ASSERT_FALSE(Loads(run.output).empty()) << run.output;
    EXPECT_EQ(Loads(run.output).back(), "hello from 1.0.1") << run.output;

    // A download the host cannot move for now (a file blocks the folder it needs) is
    // completed once, and then waits: the client neither fetches it again nor restarts again.
    fs::remove_all(mDir / "device/candy");
    fs::remove_all(mDir / "device/candy_down");
    fs::copy(mDir / "update", mDir / "device/candy_down", fs::copy_options::recursive);
    fs::create_directories(mDir / "device/candy");
    mDir.Write("device/candy/lua", "a file where the move needs a folder");
    auto waiting = Run("v100", "--update-url " + server.Url(""));
    EXPECT_TRUE(Has(waiting.output, "[HotCandy] the move of 1.0.1 stopped: ")) << waiting.output;
    EXPECT_TRUE(Has(waiting.output, "[Demo] update: 1.0.1 is downloaded and waits for the next start"))
        << waiting.output;
    EXPECT_EQ(waiting.exitCode, 0) << waiting.output;
    EXPECT_EQ(Loads(waiting.output).size(), 2u) << waiting.output;
}

// The download runs beside the game: a server that never answers holds up no frame.
TEST_F(HotUpdateEndToEndTest, AStalledServerHoldsUpNothing) {
    test::TestHttpServer server;
    auto run = Run("v100", "--update-url " + server.Url("/hang"), " --frames 300");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run.output, "[Demo] frame 300: 5 s of play")) << run.output;
    EXPECT_EQ(Loads(run.output).size(), 1u) << run.output;
    EXPECT_FALSE(fs::exists(mDir / "device/candy_down/resources_config.json"));
}

TEST_F(HotUpdateEndToEndTest, UpdatesThatCouldNeverBeUsedAreRefused) {
    struct Case {
        std::string version;
        std::string greeting;
        std::string error;
    };
    const Case cases[] = {
        {"2.0.0", "hello", "no device with the old build could use it"},
        {"1.0.1", "the encrypted greeting module says hello", "identical to the old build's"},
        {"1.0.0", "hello again", "has the old build's version 1.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EditSource(c.version, c.greeting);
        if (c.greeting == "the encrypted greeting module says hello")  // the shipped text, byte for byte
            fs::copy_file(fs::path(ZEF_SOURCE_DIR) / "content/demo" / kGreetingFile,
                          mDir / "src" / kGreetingFile, fs::copy_options::overwrite_existing);
        auto pack = PackUpdate("next", "update");
        EXPECT_EQ(pack.exitCode, 1) << pack.output;
        EXPECT_TRUE(Has(pack.output, c.error)) << pack.output;
        EXPECT_FALSE(fs::exists(mDir / "update"));
    }
}

}  // namespace
}  // namespace zef
