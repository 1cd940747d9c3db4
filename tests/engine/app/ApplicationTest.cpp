/*
 * Covers process-wide application state held behind static functions: platform, folders,
 * reachability, opened addresses, clipboard and wall clock. A test sets a value and reads it back,
 * directly or through something that depends on it, such as the streaming assets path, which reads
 * differently on Android. What a test sets stays until it is reset, so the fixture resets the
 * application and the clock after each one. Playing and quitting have no setter and follow the
 * Player that currently exists.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "engine/app/Application.h"
#include "engine/app/Clipboard.h"
#include "engine/app/WallClock.h"
#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"

namespace zef::engine {
namespace {

class ApplicationTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Application::Reset();
        WallClock::Reset();
    }
};

TEST_F(ApplicationTest, ValuesAreSettableAndResetRestoresDefaults) {
    // Read before the setters run, so that the value after Reset has something to be compared
    // with.
    const std::string defaultData = Application::dataPath();
    EXPECT_FALSE(defaultData.empty());
    EXPECT_FALSE(Application::deviceName().empty());
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::isEditor());

    // Setting an editor platform is enough to turn isEditor on; no separate flag is set.
    Application::SetPlatform(RuntimePlatform::OSXEditor);
    Application::SetDataPath("/content");
    Application::SetStreamingAssetsPath("/content/StreamingAssets");
    Application::SetPersistentDataPath("/data");
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_TRUE(Application::isEditor());
    EXPECT_EQ(Application::persistentDataPath(), "/data");
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);

    Application::Reset();
    EXPECT_EQ(Application::dataPath(), defaultData);
}

// Reachability is the system's: in a network namespace of its own, with only a loopback
// interface that is down, there is none. An offline run has none whatever is set.
TEST_F(ApplicationTest, ReachabilityFollowsTheSystemsInterfacesAndOfflineHasNone) {
    // Going offline hides this value without erasing it, so it shows again once offline is
    // switched off.
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetOffline(true);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Application::SetOffline(false);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);

    // Drops the value set above, so that the child below gets its answer from the system.
    Application::Reset();
    // unshare moves its caller into the new namespace for good, so it is done in a child process.
    // Done here, it would leave the tests that follow without a network.
    const pid_t child = fork();
    if (child == 0) {
        // The result travels as an exit code, because a failed check in the child wouldn't reach
        // the parent's test report. 77 says that the namespace was refused. _exit skips the exit
        // handlers and buffered output copied from the parent.
        if (unshare(CLONE_NEWNET) != 0) _exit(77);
        _exit(Application::internetReachability() == NetworkReachability::NotReachable ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code, so this comes before WEXITSTATUS.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no network namespace may be made here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ApplicationTest, OnAndroidTheStreamingAssetsFolderIsAPackageAddress) {
    // The path is stored plain and turned into an address when it is read on Android. That is why
    // the switch back to Linux at the end returns it unchanged.
    Application::SetStreamingAssetsPath("/games/build/StreamingAssets");
    Application::SetPlatform(RuntimePlatform::Android);
    EXPECT_EQ(Application::streamingAssetsPath(), "jar:file:///games/build!/StreamingAssets");
    // The way back drops the jar prefix and the "!" that parts the package from the path inside
    // it. The last two texts aren't jar addresses and come back as given.
    for (const auto& [given, local] : std::initializer_list<std::pair<const char*, const char*>>{
             {"jar:file:///games/build!/StreamingAssets/lua/a.ab", "/games/build/StreamingAssets/lua/a.ab"},
             {"jar:file:///games/build.apk", "/games/build.apk"},
             {"/plain/path", "/plain/path"},
             {"file:///not/a/package", "file:///not/a/package"},
         }) {
        EXPECT_EQ(Application::LocalPathOf(given), local) << given;
    }
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(Application::streamingAssetsPath(), "/games/build/StreamingAssets");
}

TEST_F(ApplicationTest, OpenURLIsRecordedAndLoggedOnly) {
    CaptureSink log;
    Application::OpenURL("https://example.invalid/rate");
    EXPECT_EQ(Application::openedURLs(), std::vector<std::string>{"https://example.invalid/rate"});
    EXPECT_TRUE(log.Contains("OpenURL: https://example.invalid/rate"));
}

TEST_F(ApplicationTest, PlayingAndQuitFollowTheCurrentPlayer) {
    EXPECT_FALSE(Application::isPlaying());
    Application::Quit(1);  // no player: nothing to do
    Player player;
    EXPECT_TRUE(Application::isPlaying());
    // isPlaying turns false at once, though the player still exists and has run no frame.
    Application::Quit(7);
    EXPECT_TRUE(player.IsQuitting());
    EXPECT_EQ(player.ExitCode(), 7);
    EXPECT_FALSE(Application::isPlaying());
}

TEST_F(ApplicationTest, ClipboardKeepsTheLastText) {
    Clipboard::SetText("seed 42");
    EXPECT_EQ(Clipboard::text(), "seed 42");
    // An empty text replaces the former one; it isn't ignored.
    Clipboard::SetText("");
    EXPECT_EQ(Clipboard::text(), "");
}

TEST_F(ApplicationTest, WallClockFollowsTheSystemUnlessFixed) {
    const auto before = std::chrono::system_clock::now();
    const auto now = WallClock::Now();
    EXPECT_GE(now, before);
    EXPECT_LT(now - before, std::chrono::seconds(5));

    // Now keeps to UTC, and LocalNow adds the offset: midnight on 1 March 2024 reads as 08:00.
    const WallClock::TimePoint fixed = std::chrono::sys_days{std::chrono::year{2024} / 3 / 1};
    WallClock::SetNow(fixed);
    WallClock::SetUtcOffset(std::chrono::hours(8));
    EXPECT_EQ(WallClock::Now(), fixed);
    EXPECT_EQ(WallClock::UtcOffset(), std::chrono::hours(8));
    EXPECT_EQ(WallClock::LocalNow(), fixed + std::chrono::hours(8));
    // Lifts the fixed time. The fixed date lies before the moment noted at the start, so the check
    // would fail if it still held.
    WallClock::SetNow(std::nullopt);
    EXPECT_GE(WallClock::Now(), before);
}

TEST_F(ApplicationTest, WallClockOffsetComesFromTheLocalZone) {
    // The text is copied because setenv may invalidate what getenv returned. Later the pointer
    // serves just to tell an unset TZ from an empty one.
    const char* previous = std::getenv("TZ");
    const std::string saved = previous ? previous : "";
    // A zone rule written out in full: five hours behind UTC, four from the second Sunday in March
    // to the first Sunday in November. tzset makes the C library take it up.
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
    const auto winter = std::chrono::sys_days{std::chrono::year{2024} / 1 / 15};
    const auto summer = std::chrono::sys_days{std::chrono::year{2024} / 7 / 15};
    EXPECT_EQ(WallClock::UtcOffset(winter), std::chrono::hours(-5));
    EXPECT_EQ(WallClock::UtcOffset(summer), std::chrono::hours(-4));
    // TZ belongs to the whole process and no fixture restores it. The checks above are EXPECTs,
    // which don't return early, so this runs after a failed one too.
    if (previous) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
}  // namespace zef::engine
