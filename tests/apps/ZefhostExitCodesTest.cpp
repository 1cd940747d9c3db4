// The real zefhost binary (ZEFHOST, set by ctest): exit codes and the closing line on
// standard error, for command lines and for content that is broken in the ways authors
// break it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "res/BuiltinPackageKit.h"
#include "support/TempDir.h"

namespace zef {
namespace {

namespace fs = std::filesystem;

// What one run of the binary left behind. The exit code stays -1 when the command could not be
// started or did not exit normally, so it matches none of the codes the tests expect.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::vector<std::string> errLines;
    std::string LastErrLine() const { return errLines.empty() ? "" : errLines.back(); }
};

// Single quotes keep spaces and special characters of a path from the shell that popen starts. The
// path itself must hold no single quote.
std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Splits at line feeds without making an empty last line: "a\nb\n" gives "a" and "b". Blank lines
// in between are kept, so a stray one shows up when a test compares all lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The code 7 differs from the codes these tests expect from zefhost itself (1, 2, 124 and 125), so
// a run that ends with 7 shows that the scripts ran and that their own code came through.
constexpr const char* kQuitsWithSeven = R"(
Application = {}
function Application:update(dt) Host.Engine.Application.Quit(7) end
function Application:lateUpdate(dt) end
)";

// Fails in update on frame 5 only, and would quit cleanly on frame 8.
constexpr const char* kFailsOnFrameFive = R"(
Application = {}
local frames = 0
function Application:update(dt)
    frames = frames + 1
    Host.Engine.Log.Info("frame " .. frames)
    if frames == 5 then error("boom on frame five") end
    if frames == 8 then Host.Engine.Application.Quit(0) end
end
function Application:lateUpdate(dt) end
)";

// The counterpart of the failing script for --strict: it logs a warning and raises an error that
// pcall catches, and neither may count as a logged error.
constexpr const char* kWarnsAndQuits = R"(
Application = {}
function Application:update(dt)
    Host.Engine.Log.Warning("a warning is not an error")
    pcall(error, "a caught error is not logged")
    Host.Engine.Application.Quit(0)
end
function Application:lateUpdate(dt) end
)";

// Builds content in a temporary folder, runs the real binary on it through the shell and hands
// back what it printed and returned. Runs within one test share the content folder, the data
// folder and the file that takes standard error, so what one run leaves in the data folder is
// there for the next.
class ZefhostExitCodesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* binary = std::getenv("ZEFHOST");
        if (binary == nullptr) GTEST_SKIP() << "ZEFHOST names the zefhost binary under ctest";
        mZefhost = binary;
    }

    // A content build whose built-in resources hold one script, Application.lua (and the
    // `more` scripts named), and the build configuration every build ships.
    fs::path Content(const std::string& application, const std::vector<std::string>& more = {}) const {
        // The folder is the same at each call, so a second call in a test replaces Application.lua
        // under a path handed out earlier.
        const fs::path resources = mDir / "content/Resources";
        std::vector<std::string> scripts = {"Application.lua"};
        scripts.insert(scripts.end(), more.begin(), more.end());
        testing::ShipBuiltinAssets(resources, scripts);
        mDir.Write("content/Resources/Application.lua", application);
        mDir.Write("content/Resources/build_config.json", "{}");
        return mDir / "content";
    }

    // `prefix` runs the binary through another command (setpriv ...).
    Outcome Zefhost(const std::string& arguments, const std::string& prefix = "") const {
        const fs::path err = mDir / "stderr.txt";
        // The arguments go to the shell as they are, so callers quote paths themselves and write
        // '' for an empty argument. Standard error goes to a file, which keeps it apart from the
        // standard output read through the pipe.
        const std::string command = prefix + Quoted(mZefhost) + " " + arguments + " 2>" + Quoted(err);
        Outcome outcome;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return outcome;
        char buffer[4096];
        // Read to the end before pclose: a child with more output than the pipe holds would
        // otherwise wait for a reader.
        for (std::size_t count; (count = fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.out.append(buffer, count);
        const int status = pclose(pipe);
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Read after pclose has waited for the command, so the closing line is already in the
        // file.
        outcome.errLines = Lines(test::ReadFile(err));
        return outcome;
    }

    Outcome Run(const fs::path& content, const std::string& options = "") const {
        return Zefhost("run " + Quoted(content) + " --data " + Quoted(mDir / "data") + " " + options);
    }

    std::string mZefhost;
    test::TempDir mDir;
};

// Each way of breaking the start is run with and without --strict and must give 125 both times: a
// failed start has its own code and is not turned into the 124 that --strict gives for logged
// errors.
TEST_F(ZefhostExitCodesTest, ContentThatCannotStartEndsTheRunWith125AndSaysWhy) {
    struct Case {
        const char* what;
        std::string application;
        // Null where the script itself is the fault; otherwise it damages the resources after they
        // have been shipped and before the run.
        void (*breakIt)(const fs::path& resources);
        std::string lastLine;  // RESOURCES stands for the content's Resources folder
    };
    const std::string cannotStart = "zefhost run: the content could not start: ";
    const std::vector<Case> cases = {
        {"typo in Application.lua", "Application = {}\nlocal x = = 1\n", nullptr,
         cannotStart + "error loading module 'Application': Application:2: unexpected symbol near '='"},
        {"no Application table", "local nothing = 1\n", nullptr,
         cannotStart + "field 'Application': table expected, got nil"},
        {"no resource configuration", kQuitsWithSeven,
         [](const fs::path& resources) { fs::remove(resources / "resources_config.json"); },
         cannotStart +
             "[ResManager] Init: no readable resource configuration (resources_config.json in the built-in resources)"},
        {"truncated package table", kQuitsWithSeven,
         [](const fs::path& resources) { fs::resize_file(resources / "builtin.bytes", 12); },
         cannotStart + "[AssetDatas] package table is not a valid encoding (package builtin, file RESOURCES/builtin.bytes)"},
    };
    for (const Case& test : cases) {
        // Shipped anew for each case, so the damage done by the case before does not decide this
        // one's message.
        const fs::path content = Content(test.application);
        if (test.breakIt != nullptr) test.breakIt(content / "Resources");
        std::string lastLine = test.lastLine;
        // The folder lies in a temporary directory, so its path is known only now; 9 is the length
        // of the word RESOURCES.
        if (const auto at = lastLine.find("RESOURCES"); at != std::string::npos)
            lastLine.replace(at, 9, (content / "Resources").string());
        // No frame limit: a failed start must end the run by itself.
        for (const char* options : {"", "--strict"}) {
            const Outcome outcome = Run(content, options);
            EXPECT_EQ(outcome.exitCode, 125) << test.what << " " << options;
            EXPECT_EQ(outcome.LastErrLine(), lastLine) << test.what << " " << options;
        }
    }
}

TEST_F(ZefhostExitCodesTest, ANativeCallOfStartUpThatFailsIsAFailedStart) {
    // The answers file makes one native call fail with the text "offline". The script is sound and
    // would quit with 7, so 125 can come only from that call, and its text must appear as the
    // reason.
    const fs::path answers = mDir.Write(
        "native.json",
        R"({"answers": [{"class": "com.plexa.hostside.NativeManager", "method": "getTouristID", "error": "offline"}]})");
    const Outcome outcome = Run(Content(kQuitsWithSeven), "--platform android --native " + Quoted(answers));
    EXPECT_EQ(outcome.exitCode, 125);
    EXPECT_EQ(outcome.LastErrLine(), "zefhost run: the content could not start: offline");
}

// The save at exit cannot write into a read-only data folder: a warning, and the scripts'
// code stands. Root writes anywhere, so as root the run is made as nobody.
TEST_F(ZefhostExitCodesTest, AReadOnlyDataFolderKeepsTheScriptsExitCode) {
    const fs::path content = Content(kQuitsWithSeven);
    const fs::path data = mDir / "readonly";
    fs::create_directories(data);
    // The other user is neither the owner nor in the group, so files need the read bit for others,
    // and folders also the execute bit, without which nothing inside them can be reached.
    for (const auto& entry : fs::recursive_directory_iterator(mDir.path())) {
        fs::permissions(entry.path(), fs::perms::others_read | fs::perms::group_read, fs::perm_options::add);
        if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::others_exec, fs::perm_options::add);
    }
    fs::permissions(mDir.path(), fs::perms::others_read | fs::perms::others_exec | fs::perms::others_write,
                    fs::perm_options::add);  // stderr.txt is written there
    // Taken away after the loop has opened everything for reading, so the data folder can be read
    // but not written by its owner.
    fs::permissions(data, fs::perms::owner_write, fs::perm_options::remove);
    // User 65534 is nobody by convention. Clearing the groups matters too: root's extra groups
    // could still grant access. Any other user runs the binary directly, with an empty prefix.
    const std::string as = geteuid() == 0 ? "--reuid=65534 --regid=65534 --clear-groups " : "";
    if (!as.empty() && std::system("setpriv --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no setpriv";
    const std::string prefix = as.empty() ? "" : "setpriv " + as;
    const Outcome outcome =
        Zefhost("run " + Quoted(content) + " --data " + Quoted(data), prefix);
    // Given back before the checks, so the folder can be changed again whatever they find.
    fs::permissions(data, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(outcome.exitCode, 7) << outcome.LastErrLine();
    EXPECT_THAT(outcome.LastErrLine(), ::testing::HasSubstr("Warning: PlayerPrefs: cannot save"));
}

// Without a display a window would be drawn nowhere, and without --frames never end.
TEST_F(ZefhostExitCodesTest, AWindowWithoutADisplayIsOneLineAndExitOne) {
    const fs::path content = Content(kQuitsWithSeven);
    // The variables are removed for this command alone, so a display on the machine running the
    // tests cannot open a window and hide the refusal.
    const Outcome outcome = Zefhost("run " + Quoted(content) + " --data " + Quoted(mDir / "data") + " --window",
                                    "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_EQ(outcome.exitCode, 1);
    // All of standard error is compared, so a second line, such as a message of the window
    // library, fails the test.
    EXPECT_EQ(outcome.errLines, std::vector<std::string>{
                                    "zefhost run: cannot open a window: there is no display (DISPLAY and WAYLAND_DISPLAY "
                                    "name none that opens); SDL_VIDEODRIVER=offscreen runs one that shows nothing"});
    // Asked for, the driver that shows nothing runs the window.
    EXPECT_EQ(Zefhost("run " + Quoted(content) + " --data " + Quoted(mDir / "data") + " --window",
                      // The window's libraries keep blocks to the end (see tests/window): no leak check.
                      "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "
                      "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ")
                  .exitCode,
              7);
}

TEST_F(ZefhostExitCodesTest, StrictEndsTheRunAfterTheFrameThatLoggedAnError) {
    const fs::path content = Content(kFailsOnFrameFive);
    const Outcome strict = Run(content, "--strict");
    EXPECT_EQ(strict.exitCode, 124);
    EXPECT_EQ(strict.LastErrLine(),
              "zefhost run: --strict: frame 5 logged an error: Exception: Application:7: boom on frame five");
    // Both sides of the stop are checked: the frame that failed did log its number, and the next
    // one never began its update.
    const auto lines = strict.errLines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "frame 5"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "frame 6"), lines.end());

    // Without --strict the error is logged and the run goes on to the scripts' own quit.
    const Outcome lenient = Run(content);
    // An error in update costs that frame's update and not the run. Frame 8 logs its number before
    // it quits, so that is the last line, and the code is the scripts' 0.
    EXPECT_EQ(lenient.exitCode, 0);
    EXPECT_EQ(lenient.LastErrLine(), "frame 8");

    // With nothing logged as an error, --strict leaves the scripts' code alone, whether it is 0 or
    // 7.
    EXPECT_EQ(Run(Content(kWarnsAndQuits), "--strict").exitCode, 0);
    EXPECT_EQ(Run(Content(kQuitsWithSeven), "--strict").exitCode, 7);
}

TEST_F(ZefhostExitCodesTest, StrictCountsErrorsLoggedBeforeTheFirstFrame) {
    const fs::path content = Content(kQuitsWithSeven);
    // Written where Run points --data, so the binary finds a file that is no database when it
    // opens its settings.
    mDir.Write("data/prefs.sqlite", "this is no settings store, only some words");
    const Outcome strict = Run(content, "--strict");
    // The scripts would quit with 7 on their first update, so 124 shows that the error from before
    // the frames takes precedence over their code.
    EXPECT_EQ(strict.exitCode, 124);
    // Only the beginning is compared, since what follows names the file and the reason.
    EXPECT_THAT(strict.LastErrLine(), ::testing::StartsWith("zefhost run: --strict: the start-up logged an error: "
                                                            "Error: PlayerPrefs: cannot open "));
    // The store was moved aside: the next strict run starts clean.
    EXPECT_EQ(Run(content, "--strict").exitCode, 7);
}

TEST_F(ZefhostExitCodesTest, StrictCountsErrorsLoggedWhileTheWorldIsTornDown) {
    // A behaviour whose onDestroy logs an error; the run ends by the frame limit or by the
    // scripts' own quit, and the error comes when the world is destroyed after the frames.
    const std::string leaves = R"(
Host.Engine.SceneObjectTemplate.Instantiate(Host.Engine.Resources.LoadSceneObject("leaver"))
Application = {}
function Application:update(dt) if QUIT then Host.Engine.Application.Quit(7) end end
function Application:lateUpdate(dt) end
)";
    // Without the prelude QUIT is nil, update does nothing and the frame limit ends the run. With
    // it the scripts ask for 7, which the later teardown error must still replace. The script text
    // begins with a line break, so the prelude stands on a line of its own.
    for (const auto& [prelude, options] : {std::pair{"", "--frames 3"}, std::pair{"QUIT = true", ""}}) {
        const fs::path content = Content(prelude + leaves, {"leaver.lua"});
        // The template's LuaFilePath "leaver" names this script, and Application.lua makes one
        // object from the template at start-up, so there is something to destroy at the end.
        mDir.Write("content/Resources/leaver.lua", R"(function onDestroy() Host.Engine.Log.Error("left") end)");
        mDir.Write("content/Resources/leaver.template.json",
                   R"({"name": "Leaver", "components": [{"type": "LuaBehaviour", "fields": {"LuaFilePath": "leaver"}}]})");
        const Outcome strict = Run(content, std::string("--strict ") + options);
        EXPECT_EQ(strict.exitCode, 124) << options;
        EXPECT_EQ(strict.LastErrLine(), "zefhost run: --strict: the teardown logged an error: Error: left") << options;
    }
}

TEST_F(ZefhostExitCodesTest, RefusedCommandLinesExitWithTwoInOneQuotedLine) {
    // This content is sound and would end with 7, so a refusal shows that the command line was
    // judged before the scripts could settle the code.
    const fs::path content = Content(kQuitsWithSeven);
    const std::string run = "run " + Quoted(content) + " ";
    struct Case {
        std::string arguments;
        int exitCode;
        std::string errLine;
    };
    // Code 2 stands for a command line that is refused, and 1 for a folder or file that exists but
    // does not hold what the run needs. So an absent answers file gives 2, while one with a number
    // as its method gives 1. That second file is written while this table is built, before the
    // first run.
    const std::vector<Case> cases = {
        {"", 2, "zefhost: no command given; see 'zefhost --help'"},
        {"bogus", 2, "zefhost: unknown command 'bogus'; see 'zefhost --help'"},
        {"run", 2, "zefhost run: content is required; see 'zefhost run --help'"},
        {run + "--bogus", 2, "zefhost run: unknown option '--bogus'; see 'zefhost run --help'"},
        {run + "surplus", 2, "zefhost run: unexpected argument 'surplus'; see 'zefhost run --help'"},
        {run + "--frames -1", 2,
         "zefhost run: --frames: '-1' is not a whole number of 0 or more; see 'zefhost run --help'"},
        {run + "--seed-cdn ftp://x", 2,
         "zefhost run: --seed-cdn: 'ftp://x' is not an http:// or https:// address; see 'zefhost run --help'"},
        {run + "--screen 640", 2,
         "zefhost run: --screen: '640' is not WIDTHxHEIGHT (such as 640x1136); see 'zefhost run --help'"},
        {"run " + Quoted(mDir / "absent"), 2,
         "zefhost run: content: '" + (mDir / "absent").string() + "' is not a folder; see 'zefhost run --help'"},
        {"run " + Quoted(mDir.path()), 1,
         "zefhost run: '" + mDir.path().string() + "' is neither a content build (it has no Resources folder) nor a source content tree (no "
         "build_config.json and content.json)"},
        {"run " + Quoted(mDir.path()) + " --watch", 2,
         "zefhost run: --watch: '" + mDir.path().string() +
             "' is not a source content tree to watch; see 'zefhost run --help'"},
        {run + "--native " + Quoted(mDir / "absent.json"), 2,
         "zefhost run: --native: '" + (mDir / "absent.json").string() +
             "' is not a file; see 'zefhost run --help'"},
        {run + "--native " + Quoted(mDir.Write("typo.json", R"({"answers": [{"class": "c", "method": 7}]})")), 1,
         "zefhost run: native answers file '" + (mDir / "typo.json").string() +
             "': answers[0]: \"method\" must be a string"},
        {run + "--snapshot 0:a.png", 2,
         "zefhost run: --snapshot: '0:a.png' is not FRAME:FILE.png (a frame number from 1, a colon, a file); "
         "see 'zefhost run --help'"},
        {run + "--scale 17", 2, "zefhost run: --scale: '17' is not a number from 0 to 16; see 'zefhost run --help'"},
        {"deal --seed ''", 2,
         "zefhost deal: --seed: '' is not a signed 64-bit whole number; see 'zefhost deal --help'"},
        {"deal", 2, "zefhost deal: give --seed or --config; see 'zefhost deal --help'"},
        {"verify", 2, "zefhost verify: give a content folder, or --update DIR --against OLD_BUILD; see 'zefhost verify --help'"},
        {run + "--scale 2", 2, "zefhost run: --scale requires --window; see 'zefhost run --help'"},
        {"help nothing", 2,
         "zefhost help: command: 'nothing' is not one of run, pack, verify, deal, encrypt, api; see 'zefhost help --help'"},
    };
    for (const Case& test : cases) {
        const Outcome outcome = Zefhost(test.arguments);
        EXPECT_EQ(outcome.exitCode, test.exitCode) << test.arguments;
        // Comparing with a list of one line also fails a run that prints a usage text or a second
        // message.
        EXPECT_EQ(outcome.errLines, std::vector<std::string>{test.errLine}) << test.arguments;
    }
    // Help speaks plainly too, without the parser's own notes.
    EXPECT_THAT(Zefhost("help verify").out, ::testing::Not(::testing::HasSubstr("[Between")));
}

// The scripts quit with 0 on frame 1: a snapshot of frame 1 is written, one of frame 5 never
// is, nor one into a missing folder, and either turns the run's 0 into 1.
TEST_F(ZefhostExitCodesTest, ASnapshotNotWrittenFailsARunThatPlayedOut) {
    const fs::path content = Content(kWarnsAndQuits);
    const fs::path shot = mDir / "first.png";
    // The scripts quit during frame 1, yet its picture is written: quitting lets the frame finish,
    // and the snapshot is taken at its end.
    EXPECT_EQ(Run(content, "--snapshot 1:" + Quoted(shot)).exitCode, 0);
    EXPECT_TRUE(fs::is_regular_file(shot));

    // The run is over after frame 1, so the request for frame 5 is never tried, and the message
    // says so instead of naming a writing fault.
    const Outcome late = Run(content, "--snapshot 5:" + Quoted(mDir / "late.png"));
    EXPECT_EQ(late.exitCode, 1);
    EXPECT_EQ(late.LastErrLine(), "zefhost run: --snapshot: the run ended before frame 5, so '" +
                                      (mDir / "late.png").string() + "' was not written");
    // Here the frame does come, but the folder "absent" is never made, so the fault is in writing.
    // Only the beginning is compared, as a reason may follow the path.
    const Outcome nowhere = Run(content, "--snapshot 1:" + Quoted(mDir / "absent/a.png"));
    EXPECT_EQ(nowhere.exitCode, 1);
    EXPECT_THAT(nowhere.LastErrLine(), ::testing::StartsWith("zefhost run: --snapshot: frame 1: cannot write the picture '" +
                                                             (mDir / "absent/a.png").string() + "'"));
}

TEST_F(ZefhostExitCodesTest, VersionHelpAndDefaults) {
    const Outcome version = Zefhost("--version");
    EXPECT_EQ(version.exitCode, 0);
    // The version itself is left open, so a new one does not break the test.
    EXPECT_TRUE(version.out.starts_with("zefhost ")) << version.out;
    const Outcome help = Zefhost("help run");
    EXPECT_EQ(help.exitCode, 0);
    // Both ways of asking must print the same text, so the checks below hold for either.
    EXPECT_EQ(Zefhost("run --help").out, help.out);
    // These pieces must stay in the help: some defaults, the kinds of values options take, and the
    // exit codes 124 and 125, which scripts calling zefhost need to tell apart from the content's
    // own.
    for (const char* text : {"=linux", "=640x1136", "--data TEXT=", "--seed-cdn TEXT:URL=http", "--snapshot", "124", "125"}) {
        EXPECT_NE(help.out.find(text), std::string::npos) << text << "\n" << help.out;
    }
}

TEST_F(ZefhostExitCodesTest, ADealThatIsNotHandedOutIsAFailure) {
    // An empty list can be read but holds no deals, so the second refusal below comes from the
    // lookup and not from a broken file.
    const fs::path config = mDir.Write("config.json", "[]");
    // Ends with a space because each call appends its own --constant.
    const std::string pick = "deal --config " + Quoted(config) + " --type Normal --draw Draw1 --index 40 ";
    const Outcome closed = Zefhost(pick + "--constant ''");
    EXPECT_EQ(closed.exitCode, 1);
    EXPECT_EQ(closed.LastErrLine(), "zefhost deal: no deal: the constant '' closes the seed system");
    // A refusal leaves standard output empty, so a caller that reads the deal from there does not
    // take a message for one.
    EXPECT_EQ(closed.out, "");
    // The quotes are needed: the shell would take the bar and the semicolons as its own. This
    // constant passes the check that stopped the empty one, and the run gets as far as looking in
    // the configuration.
    const Outcome none = Zefhost(pick + "--constant '1|3-0;100;0;0'");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.LastErrLine(),
              "zefhost deal: no deal: " + config.string() + " has no deal of type Normal and draw Draw1");
}

// A run of a source tree killed while it packed leaves staging folders and temporary files in
// its cache folder; the next run clears them, so they never pile up.
TEST_F(ZefhostExitCodesTest, ASourceRunClearsWhatAnInterruptedPackLeftInItsCache) {
    const std::string run = "run " + Quoted(fs::path(ZEF_SOURCE_DIR) / "content/demo") + " --frames 1 --data " +
                            Quoted(mDir / "data");
    // Asserted, because the next line takes the first entry of a folder that this run has to
    // create.
    ASSERT_EQ(Zefhost(run).exitCode, 0);
    // The data folder is new and one source tree has been run, so the first entry is that tree's
    // cache.
    const fs::path cache = fs::directory_iterator(mDir / "data/source-builds")->path();
    fs::create_directories(cache / ".build.pack-a8dlIj/Resources");
    fs::create_directories(cache / ".build.pack-bbznOa.old");
    // Write takes a path inside the temporary folder, so the cache's full path is made relative
    // first.
    mDir.Write(fs::relative(cache / ".build.archives.json.s6DIJS", mDir.path()).string(), "{}");
    ASSERT_EQ(Zefhost(run).exitCode, 0);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(cache)) left.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    // The finished build and its archive list must survive. The leftover file differs from that
    // list only by its ending, so clearing by the shared beginning of the name would remove too
    // much.
    EXPECT_EQ(left, (std::vector<std::string>{".build.archives.json", "build"}));
}

}  // namespace
}  // namespace zef
