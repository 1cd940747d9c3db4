/*
 * Checks how analytics operations turn into native calls on Android, and that the base and iOS
 * managers drop them. The mapping test hands its rows to CheckNativeTable, which answers one
 * native method per row and compares the recorded call as text. The failure test takes the
 * opposite setup: no method has an answer, so each call fails and the test sees whether the error
 * is logged or thrown. They share the static NativeSide, so each run starts from a reset.
 */
#include "sdk/AnalyticManager.h"

#include <gtest/gtest.h>

#include "engine/log/LogSinks.h"
#include "sdk/NativeCallTable.h"

namespace zef {
namespace {

using engine::NativeSide;
using Row = test::NativeRow<AnalyticManager>;

TEST(AnalyticManagerAndroid, EveryOperationMapsToItsNativeMethod) {
    // Expected text is the call as Describe prints it, with quotes inside an argument escaped: the
    // data {"v":1} shows up as "{\"v\":1}". Numbers stay bare, as in setAddedProperty("coins",
    // -3). The order of rows matters once: GetNewUser runs after SetNewUser(true) on the same
    // manager and must still answer false.
    const std::vector<Row> rows = {
        {"SetAccount", [](auto& m) { m.SetAccount("u"); }, R"(AnalyticsBridge.setAccount("u"))"},
        {"OnEvent", [](auto& m) { m.OnEvent("g_use_candy_ok", R"({"v":1})"); },
         R"(AnalyticsBridge.onEvent("g_use_candy_ok", "{\"v\":1}"))"},
        {"OnEvent, empty data", [](auto& m) { m.OnEvent("g_not_enoughsize", ""); },
         R"(AnalyticsBridge.onEvent("g_not_enoughsize", ""))"},
        {"SetUserProperty", [](auto& m) { m.SetUserProperty("{}"); },
         R"(AnalyticsBridge.setUserProperties("{}"))"},
        {"SetUserProperties", [](auto& m) { m.SetUserProperties("[]"); },
         R"(AnalyticsBridge.setUserProperties("[]"))"},
        {"SetUserOnce", [](auto& m) { m.SetUserOnce("k", "v"); },
         R"(AnalyticsBridge.setOnceProperty("k", "v"))"},
        {"UserAdd", [](auto& m) { m.UserAdd("coins", -3); },
         R"(AnalyticsBridge.setAddedProperty("coins", -3))"},
        {"EndTimedEvent", [](auto& m) { m.EndTimedEvent("e"); }, ""},
        {"SetLaunchData", [](auto& m) { m.SetLaunchData({}); }, ""},
        {"SetNewUser", [](auto& m) { m.SetNewUser(true); }, ""},
        {"GetNewUser", [](auto& m) { EXPECT_FALSE(m.GetNewUser()); }, ""},
        {"SendFirebaseEvent", [](auto& m) { m.SendFirebaseEvent("e", "d"); },
         R"(AnalyticsBridge.sendFirebaseEvent("e", "d"))"},
        {"SetFirebaseUserProperty", [](auto& m) { m.SetFirebaseUserProperty("k", "v"); },
         R"(AnalyticsBridge.setFirebaseUserProperty("k", "v"))"},
        {"SendAppsFlyerEvent", [](auto& m) { m.SendAppsFlyerEvent("e", "d"); },
         R"(AnalyticsBridge.sendAppsFlyerEvent("e", "d"))"},
        {"SendFacebookEvent", [](auto& m) { m.SendFacebookEvent("e", "d"); },
         R"(AnalyticsBridge.sendFacebookEvent("e", "d"))"},
        {"SetOnceProperties", [](auto& m) { m.SetOnceProperties("{}"); },
         R"(AnalyticsBridge.setOnceProperties("{}"))"},
        {"SendAdSenseShow", [](auto& m) { m.SendAdSenseShow("win"); },
         R"(AnalyticsBridge.sendAdSenseShow("win"))"},
        {"SendAdSenseButtonShow", [](auto& m) { m.SendAdSenseButtonShow("win", "x2"); },
         R"(AnalyticsBridge.sendAdSenseButtonShow("win", "x2"))"},
        {"SendAdSenseButtonClick", [](auto& m) { m.SendAdSenseButtonClick("win", "x2"); },
         R"(AnalyticsBridge.sendAdSenseButtonClick("win", "x2"))"},
        {"SendAdSenseShowAd", [](auto& m) { m.SendAdSenseShowAd("win", "x2"); },
         R"(AnalyticsBridge.sendAdSenseShowAd("win", "x2"))"},
        {"SendAdSenseRewarded", [](auto& m) { m.SendAdSenseRewarded("win", "x2"); },
         R"(AnalyticsBridge.sendAdSenseRewarded("win", "x2"))"},
        {"LevelCompleted", [](auto& m) { m.LevelCompleted("klondike"); },
         R"(AnalyticsBridge.levelCompleted("klondike"))"},
        {"CustomEvent", [](auto& m) { m.CustomEvent("undo", 2); },
         R"(AnalyticsBridge.customEvent("undo", 2))"},
    };
    AnalyticManager_Android manager;
    // The kind column is left out in each row, so the check also requires these calls to ask for
    // no result. A wrong number of calls ends the check at that row, because the helper's ASSERT
    // returns from it.
    test::CheckNativeTable<AnalyticManager>(manager, rows);
}

TEST(AnalyticManagerAndroid, OnlyCustomEventCatchesANativeFailure) {
    // The reset leaves no handler installed, so a native call made below fails with NativeError.
    NativeSide::Reset();
    // The sink has to exist before the failing call, since it is what the error count is read
    // from.
    engine::CaptureSink capture;
    AnalyticManager_Android manager;
    // This must return normally: the failure becomes one Error line that names the native method.
    // An exception leaving it would end the test here.
    manager.CustomEvent("undo", 1);
    ASSERT_EQ(capture.Count(engine::LogType::Error), 1u);
    EXPECT_TRUE(capture.Contains("customEvent"));
    EXPECT_THROW(manager.OnEvent("g_use_candy_ok", "{}"), engine::NativeError);
    EXPECT_THROW(manager.UserAdd("coins", 1), engine::NativeError);
    // The count is still 1, so the two operations that threw did not log an error as well. A
    // caller sees such a failure once, as the exception.
    EXPECT_EQ(capture.Count(engine::LogType::Error), 1u);
}

TEST(AnalyticManagerBase, EveryOperationDoesNothing) {
    NativeSide::Reset();
    const std::shared_ptr<AnalyticManager> managers[] = {std::make_shared<AnalyticManager>(),
                                                         std::make_shared<AnalyticManager_iOS>()};
    for (const auto& manager : managers) {
        // The value is not kept: the getter answers false right after true was set.
        manager->SetNewUser(true);
        EXPECT_FALSE(manager->GetNewUser());
        manager->OnEvent("e", "");
        manager->CustomEvent("k", 1);
        manager->SendAdSenseRewarded("s", "b");
    }
    EXPECT_TRUE(NativeSide::calls().empty());
}

}  // namespace
}  // namespace zef
