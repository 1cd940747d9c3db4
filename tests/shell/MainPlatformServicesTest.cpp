// The shell starts the platform services and crash reporting, and native messages reach the
// scripts in the runtime of the moment, across soft and hard restarts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/android/NativeSide.h"
#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "res/BuiltinPackageKit.h"
#include "sdk/BuiltInNativeAnswers.h"
#include "sdk/CrashReporter.h"
#include "sdk/SDKBridge.h"
#include "shell/HostExports.h"
#include "shell/LuaManager.h"
#include "shell/Main.h"
#include "support/TempDir.h"

namespace zef {
namespace {

using engine::NativeSide;

// Loading this script creates the messenger that receives native messages. `loads` is a global, so
// it counts loads within one runtime: 1 in a fresh one, 2 if the script ran again in an old one.
// Tests set SOFT or HARD from outside, and the next update acts on it.
const char* kApplication = R"(
Host.Zef.SDKBridge.CreateSDKMessenger()
loads = (loads or 0) + 1
Application = {}
function Application:update(dt)
    if SOFT then SOFT = nil; Host.LuaManager.RestartGame() end
    if HARD then Host.App.Restart() end
end
function Application:lateUpdate(dt) end
GameManager = { restart = function() end }
)";

// Starts a real Main on a simulated Android platform, so each test body begins after the first
// frame, with the scripts loaded and the start-up calls already recorded in NativeSide.
class MainPlatformServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterHostExports();
        engine::Application::Reset();
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        NativeSide::Reset();
        InstallBuiltInNativeAnswers();
        // This flag is static and would carry over from an earlier test, so it is cleared both
        // here and in TearDown.
        SDKBridge::isInitSDKMessenger = false;
        engine::Resources::SetRoot(content.path());
        content.Write("Application.lua.txt", kApplication);
        testing::ShipBuiltinAssets(content.path(), {"Application.lua"});
        player.world().CreateGameObject("MainLogic")->AddComponent<Main>();
        player.Step(1.0 / 60);
    }
    void TearDown() override {
        player.world().DestroyAll();
        CrashReporter::Instance()->Dispose();
        SDKBridge::isInitSDKMessenger = false;
        NativeSide::Reset();
        engine::Application::Reset();
    }
    // The crash-report calls, as the log shows them after the class name.
    std::vector<std::string> CrashCalls() const {
        std::vector<std::string> calls;
        for (const auto& call : NativeSide::calls()) {
            // The tourist id request has no "Crash" in its name but is part of the sequence: its
            // answer is the user id sent in the next call.
            if (call.method.find("Crash") != std::string::npos || call.method == "getTouristID") {
                calls.push_back(
                    engine::Describe(call).substr(std::string("com.plexa.hostside.NativeManager.").size()));
            }
        }
        return calls;
    }
    // Looks the runtime up on each use, because a restart replaces it; a reference kept across a
    // restarting Step would point at the old one.
    lua::LuaRuntime& Runtime() { return *LuaManager::Instance()->LuaRuntime(); }

    test::TempDir content;
    engine::Player player;
    engine::CaptureSink log;
};

TEST_F(MainPlatformServicesTest, StartUpTagsCrashReportsAndEachScriptStartSendsTheContentVersion) {
    const std::vector<std::string> startUp = {
        "getTouristID()", R"(setCrashUserId("tourist-100001"))", R"(setCrashBool("DEBUG", false))",
        R"(setCrashString("PKG_TYPE", "Normal"))", R"(setCrashString("RES_VERSION", "1.0.0"))"};
    EXPECT_EQ(CrashCalls(), startUp);

    NativeSide::ClearCalls();
    // The first step runs update, which asks for the restart; the second rebuilds the script
    // world. Only the content version is sent again, since crash reporting itself keeps running.
    Runtime().DoString("SOFT = true");
    player.Step(1.0 / 60);
    player.Step(1.0 / 60);
    EXPECT_EQ(CrashCalls(), std::vector<std::string>{R"(setCrashString("RES_VERSION", "1.0.0"))"});

    NativeSide::ClearCalls();
    // A hard restart rebuilds Main as well, so the whole start-up sequence is expected again.
    Runtime().DoString("HARD = true");
    player.Step(1.0 / 60);
    player.Step(1.0 / 60);
    EXPECT_EQ(CrashCalls(), startUp);
    engine::EngineLog::Error("lost deal");
    EXPECT_EQ(CrashCalls().back(), R"(reportCrash("lost deal"))");
    EXPECT_EQ(CrashCalls().size(), startUp.size() + 1);  // one report, not one per start
}

TEST_F(MainPlatformServicesTest, AScriptThatSwitchesFoldersAndInitsSendsTheNewVersion) {
    test::TempDir data;
    engine::Application::SetPersistentDataPath(data.path().string());
    data.Write("candy/resources_config.json", R"({"version":"2.0.0","cloudPackages":[]})");
    NativeSide::ClearCalls();
    // With the switch on, Init reads the config under the persistent data path, so the version
    // sent changes from 1.0.0 to 2.0.0 without a restart.
    Runtime().DoString("Host.ResKitUtil.isCandyRes = true; Host.ResManager.Instance:Init()");
    EXPECT_EQ(CrashCalls(), std::vector<std::string>{R"(setCrashString("RES_VERSION", "2.0.0"))"});
    // The switch belongs to the host and not to this runtime, and TearDown does not reset it, so
    // it is put back here.
    Runtime().DoString("Host.ResKitUtil.isCandyRes = false");
}

TEST_F(MainPlatformServicesTest, NativeMessagesRunInTheRuntimeOfTheMoment) {
    // The hard restart follows the soft one in the same world, so the messenger has to survive a
    // chain of restarts.
    for (const char* restart : {"SOFT = true", "HARD = true"}) {
        SCOPED_TRACE(restart);
        Runtime().DoString(restart);
        player.Step(1.0 / 60);
        player.Step(1.0 / 60);
        NativeSide::SendMessage("SDKMessenger", "CallLuaMsg", "heard = loads");
        player.Step(1.0 / 60);
        // An empty value would mean the message never reached this runtime, and 2 that the scripts
        // had loaded twice in it.
        EXPECT_EQ(Runtime().Global().Get<std::optional<int>>("heard"), 1);  // a fresh runtime heard it
    }
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
}

}  // namespace
}  // namespace zef
