/*
 * Runs the shell's Main component frame by frame in a test player and checks which script
 * functions it calls, in what order and in which frame. The Lua application used here logs a line
 * per call, and the fixture filters those lines out of the captured log. Soft restarts go through
 * a request that a frame step picks up and a later frame carries out, while a hard restart
 * replaces Main and LuaManager too. The tests also cover failed starts, pausing, key and size
 * events, and teardown from inside a callback.
 */
#include "shell/Main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "debug/DebugShowFPS.h"
#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "engine/prefs/PlayerPrefs.h"
#include "lua/LuaError.h"
#include "res/BuiltinPackageKit.h"
#include "shell/App.h"
#include "shell/HostExports.h"
#include "shell/LuaManager.h"
#include "support/TempDir.h"
#include "util/BuildConfig.h"
#include "util/MonoSingleton.h"

namespace zef {
namespace {

// Every script call is logged as "call NAME", so a test reads the order of calls from the log.
const char* kRecordingApplication = R"(
local Log = Host.Engine.Log
local function record(name) return function(self, ...) Log.Info("call " .. name) end end
Application = {
    run = record("run"), onKeyBack = record("onKeyBack"), onSizeChange = record("onSizeChange"),
    onEnterBackground = record("onEnterBackground"), onEnterForeground = record("onEnterForeground"),
    lateUpdate = record("lateUpdate"),
}
function Application:update(dt)
    Log.Info("call update")
    if RESTART_ON_UPDATE then RESTART_ON_UPDATE = RESTART_ON_UPDATE - 1; Host.LuaManager.RestartGame() end
    if HARD_RESTART_ON_UPDATE then Host.App.Restart() end
end
GameManager = { restart = function() Log.Info("call GameManager:restart") end }
Log.Info("loaded")
)";

// Gives each test its own resources folder, player and log. Main is not created in SetUp, so a
// test can first replace the application script or the build config.
class MainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // As in the app: a disposed singleton lives on until the end of the frame.
        MonoSingletonCreator::SetIsUnitTestMode(false);
        RegisterHostExports();
        engine::Application::Reset();
        engine::Resources::SetRoot(content.path());
        content.Write("Application.lua.txt", kRecordingApplication);
        // Scripts load by name through the package tables, so the build lists its script.
        testing::ShipBuiltinAssets(content.path(), {"Application.lua"});
        // Set before any Main exists, so that the first frame sees a known size and later size
        // changes are measured against 640 x 1136.
        player.SetScreenSize(640, 1136);
    }
    void TearDown() override {
        // The request flag is static, so a restart still pending at the end of one test would
        // otherwise hit the next test's Main.
        LuaManager::willRestart = false;
        player.world().DestroyAll();
    }

    // Steps one frame before returning, so the scripts have loaded and the first update has run by
    // then. The pointer is good only until a hard restart or DestroyAll.
    Main* StartMain() {
        auto* main = player.world().CreateGameObject("MainLogic")->AddComponent<Main>();
        player.Step(1.0 / 60);
        return main;
    }
    // Rebuilds the list from the whole log on each call, so it covers everything since the test
    // began or since the last log.Clear(). Besides the "call " lines it keeps the load and restart
    // markers, which lets a test check where a restart falls between calls.
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const auto& message : log.messages()) {
            if (message.message.rfind("call ", 0) == 0 || message.message == "loaded" ||
                message.message == "****** RestartGame ******") {
                calls.push_back(message.message);
            }
        }
        return calls;
    }
    // Compares whole lines, and only those that Calls lets through; other log text counts as 0.
    std::size_t Count(const std::string& text) const {
        std::size_t count = 0;
        for (const auto& call : Calls()) count += call == text;
        return count;
    }

    test::TempDir content;
    engine::Player player;
    engine::CaptureSink log;
};

TEST_F(MainTest, StartLoadsTheApplicationAndDrivesEveryFrame) {
    Main* main = StartMain();
    ASSERT_NE(main->luaApplication, nullptr);
    EXPECT_EQ(main->widthInPixels, 640);
    EXPECT_EQ(main->heightInPixels, 1136);
    // The script records `run` too, so this list also shows that Main does not call it at start.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"loaded", "call update", "call lateUpdate"}));
    EXPECT_EQ(player.targetFrameRate(), 60);
    EXPECT_EQ(player.vSyncCount(), 0);
}

TEST_F(MainTest, OnlyADebugBuildAddsTheOverlays) {
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        content.Write("build_config.json", debug ? R"({"debug":true})" : R"({"debug":false})");
        // The config singleton keeps what it has read, so it is dropped to make the next
        // Instance() read the file just written.
        BuildConfig::Instance()->Dispose();
        // The canvas has to exist before Main starts, because the start puts the notch overlay on
        // it; the FPS display goes on Main's own object.
        engine::GameObject* canvas = player.world().CreateGameObject("Canvas");
        Main* main = StartMain();
        EXPECT_EQ(main->gameObject()->GetComponent<DebugShowFPS>() != nullptr, debug);
        EXPECT_EQ(canvas->GetComponent<DebugNotchScreen>() != nullptr, debug);
        player.world().DestroyAll();
    }
    // The last pass read debug = true; dropping the singleton keeps that out of later tests.
    BuildConfig::Instance()->Dispose();
}

TEST_F(MainTest, RestartRequestedInUpdateIsSeenInTheSameFrame) {
    // The prefix is part of the script, so each load sets the counter to 2 again. The test ends
    // before an update in the new world could ask for another restart.
    content.Write("Application.lua.txt", std::string("RESTART_ON_UPDATE = 2\n") + kRecordingApplication);
    StartMain();
    // The missing lateUpdate is the point: once update has asked for a restart, the old world gets
    // no more calls in that frame.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"loaded", "call update"}));
    player.Step(1.0 / 60);  // the routine rebuilds the script world; no update in this frame
    EXPECT_EQ(Calls(), (std::vector<std::string>{"loaded", "call update", "****** RestartGame ******",
                                                 "loaded", "call lateUpdate"}));
}

TEST_F(MainTest, TwoRequestsBeforeTheFrameStepMakeOneRestart) {
    Main* main = StartMain();
    LuaManager::RestartGame();
    LuaManager::RestartGame();
    // One frame takes the request and the next rebuilds; the third leaves room for a wrongly
    // queued second restart to show up.
    for (int i = 0; i < 3; ++i) player.Step(1.0 / 60);
    EXPECT_EQ(Count("****** RestartGame ******"), 1u);
    EXPECT_NE(main->luaApplication, nullptr);
}

TEST_F(MainTest, SoftRestartGivesANewRuntimeAndReadsTheScriptsAgain) {
    StartMain();
    lua::LuaRuntime* before = LuaManager::Instance()->LuaRuntime();
    // The added line runs in the same chunk, so it can use the script's local Log. It runs once
    // per load, so a count of 1 means the changed file was read exactly once after the restart.
    content.Write("Application.lua.txt",
                  std::string(kRecordingApplication) + "Log.Info('call second version')");
    LuaManager::RestartGame();
    player.Step(1.0 / 60);
    player.Step(1.0 / 60);
    EXPECT_NE(LuaManager::Instance()->LuaRuntime(), before);
    EXPECT_EQ(Count("call second version"), 1u);
}

TEST_F(MainTest, HeldBackKeyGivesOneOnKeyBack) {
    StartMain();
    // The key is never released, so a check for "is down" would give one call per frame, four in
    // all, where a check for "went down" gives one.
    player.PressKey(engine::KeyCode::Escape);
    for (int i = 0; i < 4; ++i) player.Step(1.0 / 60);
    EXPECT_EQ(Count("call onKeyBack"), 1u);
}

TEST_F(MainTest, HeightChangeAloneGivesOneOnSizeChange) {
    Main* main = StartMain();
    player.SetScreenSize(640, 1000);
    // The first step reports the change and stores the new height; the second proves that the
    // stored value stops a repeat.
    player.Step(1.0 / 60);
    player.Step(1.0 / 60);
    EXPECT_EQ(Count("call onSizeChange"), 1u);
    EXPECT_EQ(main->heightInPixels, 1000);
}

TEST_F(MainTest, PauseAndResumeReachTheApplicationOnlyWhenBound) {
    // The error is raised while the script loads, so no Application table is bound and the pause
    // events below have nothing to call.
    content.Write("Application.lua.txt", "error('broken on purpose')");
    Main* main = StartMain();
    EXPECT_EQ(main->luaApplication, nullptr);
    EXPECT_TRUE(log.Contains("broken on purpose"));
    player.SetPaused(true);
    player.SetPaused(false);
    player.Step(1.0 / 60);
    EXPECT_EQ(Count("call onEnterBackground") + Count("call onEnterForeground"), 0u);

    content.Write("Application.lua.txt", kRecordingApplication);
    // The script loader keeps the text it has read; a fresh script world reads the file again.
    LuaManager::ReallyRestartGame();
    main->StartLuaGame();
    // No frame is stepped between these calls and the checks, so both callbacks must run directly
    // inside SetPaused.
    player.SetPaused(true);
    player.SetPaused(false);
    EXPECT_EQ(Count("call onEnterBackground"), 1u);
    EXPECT_EQ(Count("call onEnterForeground"), 1u);
}

TEST_F(MainTest, AFailedStartIsKeptUntilARestartStartsTheScripts) {
    content.Write("Application.lua.txt", "error('broken on purpose')");
    Main* main = StartMain();
    // The exception is kept as thrown, so rethrowing it still gives the original LuaError type.
    ASSERT_NE(main->StartFailure(), nullptr);
    EXPECT_THROW(std::rethrow_exception(main->StartFailure()), lua::LuaError);
    // A further frame must neither clear the failure nor retry the start; only the restart below
    // does that.
    player.Step(1.0 / 60);
    EXPECT_NE(main->StartFailure(), nullptr);

    content.Write("Application.lua.txt", kRecordingApplication);
    LuaManager::RestartGame();
    player.Step(1.0 / 60);  // the frame step takes the request
    player.Step(1.0 / 60);  // the restart routine rebuilds and starts the scripts
    EXPECT_EQ(main->StartFailure(), nullptr);
    EXPECT_NE(main->luaApplication, nullptr);
}

TEST_F(MainTest, MissingFunctionIsAnErrorOfThatFrameOnly) {
    // The table exists, so the start succeeds, but each call into it fails.
    content.Write("Application.lua.txt", "Application = {}");
    StartMain();
    player.Step(1.0 / 60);
    EXPECT_TRUE(log.Contains("no such function update"));
    // Two frames have run, and each logs at least the failed update. The bound is a minimum
    // because lateUpdate is missing as well.
    EXPECT_GE(log.Count(engine::LogType::Exception), 2u);
}

TEST_F(MainTest, HardRestartTellsTheScriptsFirstAndRebuildsMain) {
    // Weak pointers let the test see the old objects die without keeping them alive.
    std::weak_ptr<Main> old = engine::WeakOf(StartMain());
    std::weak_ptr<LuaManager> oldManager = engine::WeakOf(LuaManager::Instance());
    // Set in the live runtime and not in the script file, so the flag goes with the old runtime
    // and the reloaded scripts do not restart again.
    LuaManager::Instance()->LuaRuntime()->DoString("HARD_RESTART_ON_UPDATE = true");
    player.Step(1.0 / 60);  // update asks for the hard restart
    EXPECT_TRUE(old.expired());
    EXPECT_TRUE(oldManager.expired());
    // GameManager:restart comes last, so the scripts were told before the teardown and no
    // lateUpdate followed it.
    EXPECT_EQ(Calls().back(), "call GameManager:restart");
    player.Step(1.0 / 60);  // the new Main starts and loads the scripts into a new runtime
    Main* fresh = player.world().Find("MainLogic")->GetComponent<Main>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->luaApplication, nullptr);
    EXPECT_EQ(Count("loaded"), 2u);
    EXPECT_EQ(Calls().back(), "call lateUpdate");
}

// Old-world code running on after App.Restart reaches its own closed runtime, never a new
// one its successor would then start in.
TEST_F(MainTest, AHardRestartKeepsTheDyingManagerUntilTheFrameEnds) {
    StartMain();
    const std::weak_ptr<LuaManager> old = engine::WeakOf(LuaManager::Instance());
    // Called between frames, so the old manager has to stay in place, with its runtime closed,
    // until the next step ends. The new Main already starts within that step, so one step is
    // enough here, whereas a restart asked for inside update needs a second one.
    App::Restart();
    ASSERT_EQ(LuaManager::Instance(), old.lock().get());
    EXPECT_FALSE(LuaManager::Instance()->LuaRuntime()->IsAlive());
    player.Step(1.0 / 60);
    EXPECT_TRUE(old.expired());
    ASSERT_NE(LuaManager::Instance(), nullptr);
    EXPECT_TRUE(LuaManager::Instance()->LuaRuntime()->IsAlive());
    EXPECT_EQ(Count("loaded"), 2u);
}

// A script may tear its world down from any callback: the hard restart, or the soft
// restart's teardown called directly. The old world then gets no further call, no exception
// is logged, and the new world's application runs from the next frame on.
TEST_F(MainTest, ARestartFromAnyCallbackStopsTheOldWorldsCalls) {
    // Wraps five callbacks so that the one named in RESTART_IN tears the world down after logging
    // its own call. The "restarted" mark is kept in PlayerPrefs because Lua globals vanish with
    // the runtime; without it the reloaded script would restart again and again.
    const std::string restarting = R"(
local Prefs = Host.Engine.PlayerPrefs
local function restartOnce(name)
    if RESTART_IN ~= name or Prefs.GetInt("restarted", 0) == 1 then return end
    Prefs.SetInt("restarted", 1)
    if RESTART_KIND == "hard" then Host.App.Restart() else Host.LuaManager.ReallyRestartGame() end
end
for _, name in ipairs({"update", "lateUpdate", "onSizeChange", "onKeyBack", "onEnterBackground"}) do
    local record = Application[name]
    Application[name] = function(self, ...) record(self, ...); restartOnce(name) end
end
)";
    for (const char* kind : {"soft", "hard"}) {
        for (const char* callback :
             {"update", "lateUpdate", "onSizeChange", "onKeyBack", "onEnterBackground"}) {
            SCOPED_TRACE(std::string(kind) + " restart in " + callback);
            // Ten combinations share one fixture, so the log and the stored mark are cleared for
            // each. A leftover mark would suppress the restart, and old lines would spoil the
            // counts.
            log.Clear();
            engine::PlayerPrefs::DeleteAll();
            // Puts a line such as RESTART_IN, RESTART_KIND = 'update', 'soft' in front of the
            // script, so the wrappers find both values when they run.
            content.Write("Application.lua.txt", std::string("RESTART_IN, RESTART_KIND = '") + callback +
                                                     "', '" + kind + "'\n" + kRecordingApplication +
                                                     restarting);
            // For update and lateUpdate the restart already happens inside this call, and the
            // events below then reach the new world.
            StartMain();
            // Every callback comes up in the same frame.
            player.SetScreenSize(640, 1000);
            player.PressKey(engine::KeyCode::Escape);
            player.SetPaused(true);
            player.SetPaused(false);
            for (int i = 0; i < 3; ++i) player.Step(1.0 / 60);
            player.ReleaseKey(engine::KeyCode::Escape);

            const std::vector<std::string> calls = Calls();
            // The first call of the chosen callback is the one that restarts, because the mark is
            // not yet set.
            const auto restart = std::find(calls.begin(), calls.end(), std::string("call ") + callback);
            ASSERT_NE(restart, calls.end());
            auto next = restart + 1;
            // Only a hard restart tells the scripts first, as in "call update", "call
            // GameManager:restart", "loaded". After a soft one "loaded" follows directly.
            if (next != calls.end() && *next == "call GameManager:restart") ++next;
            ASSERT_NE(next, calls.end());
            EXPECT_EQ(*next, "loaded") << "the old world got a call after it was torn down";
            // One load per world; a third would mean that the new world had restarted as well.
            EXPECT_EQ(Count("loaded"), 2u);
            EXPECT_EQ(calls.back(), "call lateUpdate") << "the new world runs";
            for (const auto& message : log.messages()) {
                EXPECT_NE(message.type, engine::LogType::Exception) << message.message;
            }

            // Removes this round's Main and restores the height, so that the next round's change
            // to 1000 is a change again.
            player.world().DestroyAll();
            player.SetScreenSize(640, 1136);
        }
    }
}

}  // namespace
}  // namespace zef
