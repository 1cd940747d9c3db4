// `zefhost run --window` under a virtual X server the test starts itself (Xvfb), driven with
// xdotool: the window opens at the screen size, a click at a button's screen position reaches
// the button's script handler, a held button and the pointer's position reach the scripts (so
// they can follow a drag), a resize reaches the scripts' size callback, and the end of the
// session (SIGTERM, which SDL turns into the same quit event as the window's close button)
// quits with 0; a script-drawn debug window takes clicks and typing; the demo game takes its
// clicks, drags and back key from the mouse and keys.
// Skipped, saying why, only when Xvfb or xdotool cannot run here.
#include <SDL.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZEF_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEF_LEAK_CHECKED 1
#endif
#endif
#if ZEF_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

#include "res/BuiltinPackageKit.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace zef::window {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A 200 x 100 button centred 75 pixels above the middle of a 400 x 300 screen; every click,
// pointer position while the primary button is held and size change logs.
constexpr const char* kButtonScreen = R"(
local Engine = Host.Engine
local button = Engine.GameObject.New("Button", Engine.GameObject.Find("Canvas"))
local rect = button:AddRectTransform()
rect.sizeDelta = Engine.Vector2.New(200, 100)
rect.anchoredPosition = Engine.Vector2.New(0, 75)
button:AddComponent("Image")
local clicks = 0
button:AddComponent("Button").onClick:AddListener(function()
    clicks = clicks + 1
    Host.Engine.Log.Info("clicked " .. clicks)
end)
Application = {}
local held
function Application:update(dt)
    if not Engine.Input.GetMouseButton(0) then return end
    local at = Engine.Input.mousePosition
    local text = string.format("held at %d,%d", at.x, at.y)
    if text ~= held then Host.Engine.Log.Info(text) end
    held = text
end
function Application:lateUpdate(dt) end
function Application:onSizeChange()
    Host.Engine.Log.Info("size " .. Engine.Screen.width .. "x" .. Engine.Screen.height)
end
Host.Engine.Log.Info("ready, window " .. tostring(Engine.Application.hasWindow))
)";

int RunQuietly(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the run's log lines until one ends with `wanted` (defined below).
bool ReadUntil(test::ChildProcess& run, const std::string& wanted, std::chrono::milliseconds timeout = 10s);

class GameWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* binary = std::getenv("ZEFHOST");
        if (binary == nullptr) GTEST_SKIP() << "ZEFHOST names the zefhost binary under ctest";
        mZefhost = binary;
        if (RunQuietly("command -v xdotool") != 0) GTEST_SKIP() << "xdotool is not installed (scripts/setup.sh --tests)";
        try {
            mXvfb.emplace(std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"},
                          test::ChildProcess::Stderr::Discard);
            mDisplay = ":" + mXvfb->ReadLine(10s);
        } catch (const std::exception& error) {
            mXvfb.reset();
            GTEST_SKIP() << "Xvfb cannot start, so no window can be tested: " << error.what();
        }
        setenv("DISPLAY", mDisplay.c_str(), 1);
    }

    fs::path Content() const {
        testing::ShipBuiltinAssets(mDir / "content/Resources", {"Application.lua"});
        mDir.Write("content/Resources/Application.lua", kButtonScreen);
        mDir.Write("content/Resources/build_config.json", "{}");
        return mDir / "content";
    }

    // xdotool against the test's display; true when it succeeded.
    static bool Xdotool(const std::string& arguments) { return RunQuietly("xdotool " + arguments) == 0; }

    // `zefhost run CONTENT --window` with its log on standard output (see the first test for
    // why the sanitizers check no leaks there).
    test::ChildProcess RunInWindow(const fs::path& content, const std::string& options) const {
        return test::ChildProcess({"sh", "-c",
                                   "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" exec \"$0\" run \"$1\" "
                                   "--data \"$2\" " + options + " --window 2>&1",
                                   mZefhost, content.string(), (mDir / "data").string()});
    }

    // The id of the run's window once it is shown, empty when none comes.
    static std::string FindWindow() {
        std::string window;
        for (int attempt = 0; attempt < 50 && window.empty(); ++attempt) {
            FILE* pipe = popen("xdotool search --onlyvisible --name '^zefhost$' 2>/dev/null", "r");
            char line[64] = {};
            if (pipe != nullptr && fgets(line, sizeof line, pipe) != nullptr) window = std::string(line, strcspn(line, "\n"));
            if (pipe != nullptr) pclose(pipe);
            if (window.empty()) std::this_thread::sleep_for(100ms);
        }
        return window;
    }

    // Clicks at `point` of the window until the run logs `wanted`: a window just mapped may
    // not take input yet. Up to 20 tries, each given a second for the answer (a sanitized
    // build's frames on a loaded machine are slow). An xdotool call can fail while the window
    // is still being mapped: the window is looked up again for the next try. Empty when
    // answered; otherwise what each try met, for the failure message.
    static std::string ClickUntilAnswered(test::ChildProcess& run, std::string& window, const std::string& point,
                                          const std::string& wanted) {
        std::string misses;
        for (int attempt = 1; attempt <= 20; ++attempt) {
            const std::string what = "try " + std::to_string(attempt) + " on window " + window + ": ";
            if (RunQuietly("xdotool mousemove --window " + window + " " + point + " click 1") != 0) {
                misses += what + "xdotool failed\n";
                std::this_thread::sleep_for(100ms);
                if (std::string found = FindWindow(); !found.empty()) window = found;
            } else if (ReadUntil(run, wanted, 1s)) {
                return {};
            } else {
                misses += what + "no \"" + wanted + "\" within a second\n";
            }
        }
        return misses;
    }

    std::string mZefhost;
    std::optional<test::ChildProcess> mXvfb;
    std::string mDisplay;
    test::TempDir mDir;
};

// Reads the run's log lines (its standard error, which the shell sends to standard output)
// until one ends with `wanted`; false when none comes within `timeout` of the last line.
bool ReadUntil(test::ChildProcess& run, const std::string& wanted, std::chrono::milliseconds timeout) {
    try {
        while (!run.ReadLine(timeout).ends_with(wanted)) {
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

TEST_F(GameWindowTest, ClickResizeAndCloseReachTheScripts) {
    const fs::path content = Content();
    // Under the sanitizers the window's run checks no leaks: the X and D-Bus libraries SDL
    // loads keep blocks to the end, in modules unloaded before the report can name them.
    test::ChildProcess run = RunInWindow(content, "--screen 400x300 --scale 1");
    ASSERT_TRUE(ReadUntil(run, "ready, window true"));
    std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << "no zefhost window appeared on " << mDisplay;

    // The button covers window pixels 100..300 across and 25..125 down: a click there only
    // hits it when window rows (from the top) become screen rows (from the bottom).
    const std::string misses = ClickUntilAnswered(run, window, "120 40", "clicked 1");
    EXPECT_TRUE(misses.empty()) << misses;
    ASSERT_TRUE(Xdotool("mousemove --window " + window + " 50 250 mousedown 1 mousemove --window " + window +
                        " 300 200"));
    EXPECT_TRUE(ReadUntil(run, "held at 300,100"));  // window row 200 from the top is screen row 100
    ASSERT_TRUE(Xdotool("mouseup 1"));
    ASSERT_TRUE(Xdotool("windowsize " + window + " 500 320"));
    EXPECT_TRUE(ReadUntil(run, "size 500x320"));

    kill(run.pid(), SIGTERM);
    EXPECT_EQ(run.Wait(), 0);
}

// A script-drawn debug window (a behaviour script's onGUI): its button answers a click on
// the picture, and its text field, once clicked, takes the keyboard's typing and Backspace.
constexpr const char* kDebugPanelScreen = R"(
local Engine = Host.Engine
local panel = Engine.GameObject.New("Panel")
panel:SetActive(false)
panel:AddComponent("LuaBehaviour").LuaFilePath = "panel"
panel:SetActive(true)
Application = {}
function Application:update(dt) end
function Application:lateUpdate(dt) end
Host.Engine.Log.Info("ready")
)";
constexpr const char* kDebugPanelScript = R"(
local Layout = Host.Zef.DebugGuiLayout
local presses, text = 0, "ab"
function onGUI()
    Layout.Window(1, Host.Engine.Rect.New(20, 20, 200, 120), function()
        if Layout.Button("Go") then
            presses = presses + 1
            Host.Engine.Log.Info("gui button " .. presses)
        end
        local edited = Layout.TextField(text)
        if edited ~= text then Host.Engine.Log.Info("text " .. edited) end
        text = edited
    end, "Debug")
end
)";

TEST_F(GameWindowTest, ADebugWindowAnswersThePointerAndTheKeyboard) {
    testing::ShipBuiltinAssets(mDir / "content/Resources", {"Application.lua", "panel.lua"});
    mDir.Write("content/Resources/Application.lua", kDebugPanelScreen);
    mDir.Write("content/Resources/panel.lua", kDebugPanelScript);
    mDir.Write("content/Resources/build_config.json", "{}");
    test::ChildProcess run = RunInWindow(mDir / "content", "--screen 400x300 --scale 1");
    ASSERT_TRUE(ReadUntil(run, "ready"));
    std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << "no zefhost window appeared on " << mDisplay;
    // The window's inside starts 6 pixels in and 20 down: the button is rows 40..60, the
    // field 62..82.
    const std::string misses = ClickUntilAnswered(run, window, "120 50", "gui button 1");
    EXPECT_TRUE(misses.empty()) << misses;
    ASSERT_TRUE(Xdotool("mousemove --window " + window + " 120 72 click 1"));
    std::this_thread::sleep_for(200ms);  // the press gives the field the keyboard
    ASSERT_TRUE(Xdotool("type --window " + window + " cd"));
    EXPECT_TRUE(ReadUntil(run, "text abcd"));
    ASSERT_TRUE(Xdotool("key --window " + window + " BackSpace"));
    EXPECT_TRUE(ReadUntil(run, "text abc"));
    kill(run.pid(), SIGTERM);
    EXPECT_EQ(run.Wait(), 0);
}

// Text the game copies reaches the desktop's clipboard, where another program pastes it from;
// a window destroyed by another client (not closed through the window manager) ends the run
// as a close does, with 0.
TEST_F(GameWindowTest, CopiedTextReachesTheDesktopAndAWindowDestroyedFromOutsideEndsWithZero) {
    testing::ShipBuiltinAssets(mDir / "content/Resources", {"Application.lua"});
    mDir.Write("content/Resources/Application.lua", R"(
Host.Zef.SDKBridge.Instance.nativeManager:CopyClipboardByText("copied by zef")
Application = {}
function Application:update(dt) end
function Application:lateUpdate(dt) end
function Application:onEnterBackground() end
function Application:onEnterForeground() end
Host.Engine.Log.Info("copied")
)");
    mDir.Write("content/Resources/build_config.json", "{}");
    test::ChildProcess run = RunInWindow(mDir / "content", "--screen 200x100 --scale 1");
    ASSERT_TRUE(ReadUntil(run, "copied"));
    const std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << "no zefhost window appeared on " << mDisplay;

    // Another program on the same display: it asks the run, which owns the clipboard. The
    // desktop libraries SDL loads (D-Bus) keep blocks to the end, so the leak check looks away.
#if ZEF_LEAK_CHECKED
    __lsan_disable();
#endif
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    char* pasted = SDL_GetClipboardText();
    const std::string text = pasted != nullptr ? pasted : "";
    SDL_free(pasted);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
#if ZEF_LEAK_CHECKED
    __lsan_enable();
#endif
    EXPECT_EQ(text, "copied by zef");

    ASSERT_TRUE(Xdotool("windowclose " + window));
    EXPECT_EQ(run.Wait(), 0);
}

// The demo in a window is the game played with the mouse: a click on the start screen's draw
// one button opens the table, a card dragged from the first pile onto the stock is refused
// (whatever the deal, nothing goes onto the stock), and Escape leaves the game. The window is
// half the 640 x 1136 screen, so window points are half the screen's, rows from the top.
TEST_F(GameWindowTest, TheDemoIsPlayedWithTheMouse) {
    const fs::path content = mDir / "demo";
    ASSERT_EQ(RunQuietly("'" + mZefhost + "' pack '" ZEF_SOURCE_DIR "/content/demo' '" + content.string() + "'"), 0);
    test::ChildProcess run = RunInWindow(content, "--scale 0.5");
    // Once the start screen shows, the window has been on screen for many frames.
    ASSERT_TRUE(ReadUntil(run, "start screen: Zef Solitaire"));
    const std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << "no zefhost window appeared on " << mDisplay;
    // A window just shown may not take input yet: the click is repeated until one lands.
    bool playing = false;
    for (int attempt = 0; attempt < 20 && !playing; ++attempt) {
        ASSERT_TRUE(Xdotool("mousemove --window " + window + " 160 234 click 1"));  // draw one
        playing = ReadUntil(run, "draw 1", 1s);
    }
    ASSERT_TRUE(playing);
    // The first pile's only card, its top strip, to the stock.
    ASSERT_TRUE(Xdotool("mousemove --window " + window + " 28 115 mousedown 1 mousemove --window " + window +
                        " 28 90 mousemove --window " + window + " 28 64"));
    std::this_thread::sleep_for(200ms);  // frames that see the button held and the pointer over the stock
    ASSERT_TRUE(Xdotool("mouseup 1"));
    EXPECT_TRUE(ReadUntil(run, "move refused: not a move"));
    ASSERT_TRUE(Xdotool("key Escape"));
    EXPECT_TRUE(ReadUntil(run, "game over: quit after 0 moves"));
    kill(run.pid(), SIGTERM);
    EXPECT_EQ(run.Wait(), 0);
}

// A game played in the window with --record replays headless from the recording to the same
// end: the same pictures at the same frames, byte for byte, and the same lines from the scripts.
TEST_F(GameWindowTest, ARecordedSessionReplaysHeadlessToTheSamePictures) {
    const fs::path content = mDir / "demo";
    ASSERT_EQ(RunQuietly("'" + mZefhost + "' pack '" ZEF_SOURCE_DIR "/content/demo' '" + content.string() + "'"), 0);
    const std::vector<int> frames = {60, 120, 180, 240, 300, 360, 420};
    auto snapshots = [&](const std::string& prefix) {
        std::string options;
        for (int frame : frames) {
            options += " --snapshot " + std::to_string(frame) + ":" + (mDir / (prefix + std::to_string(frame) + ".png")).string();
        }
        return options;
    };
    const fs::path recording = mDir / "session.json";
    test::ChildProcess run = RunInWindow(content, "--scale 0.5 --frames 420 --record " + recording.string() + snapshots("window"));
    std::string windowLog;  // every line the window's run logged
    auto readUntil = [&](const std::string& wanted, std::chrono::milliseconds timeout = 10s) {
        try {
            for (;;) {
                const std::string line = run.ReadLine(timeout);
                windowLog += line + "\n";
                if (line.ends_with(wanted)) return true;
            }
        } catch (const std::exception&) {
            return false;
        }
    };
    ASSERT_TRUE(readUntil("start screen: Zef Solitaire"));
    const std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << "no zefhost window appeared on " << mDisplay;
    bool playing = false;
    for (int attempt = 0; attempt < 20 && !playing; ++attempt) {
        ASSERT_TRUE(Xdotool("mousemove --window " + window + " 160 234 click 1"));  // draw one
        playing = readUntil("draw 1", 1s);
    }
    ASSERT_TRUE(playing);
    ASSERT_TRUE(Xdotool("mousemove --window " + window + " 28 115 mousedown 1 mousemove --window " + window +
                        " 28 90 mousemove --window " + window + " 60 64"));
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(Xdotool("mouseup 1"));
    EXPECT_TRUE(readUntil("move refused: not a move"));
    readUntil("the end of the run", 20s);  // reads to the run's end
    ASSERT_EQ(run.Wait(), 0);

    const fs::path replayLog = mDir / "replay.log";
    ASSERT_EQ(RunQuietly("{ '" + mZefhost + "' run '" + content.string() + "' --data '" + (mDir / "replay-data").string() +
                         "' --frames 420 --input '" + recording.string() + "'" + snapshots("replay") + " 2>'" +
                         replayLog.string() + "'; }"),
              0)
        << test::ReadFile(replayLog);
    for (int frame : frames) {
        const std::string name = std::to_string(frame) + ".png";
        EXPECT_EQ(test::ReadFile(mDir / ("window" + name)), test::ReadFile(mDir / ("replay" + name))) << "frame " << frame;
    }
    auto gameLines = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("[Flow]") || line.starts_with("[Table]")) lines.push_back(line);
        }
        return lines;
    };
    EXPECT_EQ(gameLines(test::ReadFile(replayLog)), gameLines(windowLog));
}

}  // namespace
}  // namespace zef::window
