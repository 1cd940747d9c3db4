/*
 * Follows messages from the native side into Lua: SendMessage queues a chunk, the next player step
 * delivers it to the SDKMessenger object, and the fixture's runtime runs it. The tests watch the
 * effect through Lua globals and through the log and the recorded crash reports.
 */
#include <gtest/gtest.h>

#include "PlatformFixture.h"

namespace zef {
namespace {

using engine::NativeSide;

class SDKMessengerTest : public test::PlatformFixture {
  protected:
    // An unset global reads as 0, so the chunks in these tests assign non-zero values to show that
    // they ran.
    int Global(const char* name) { return runtime->Global().Get<std::optional<int>>(name).value_or(0); }
    std::size_t Messengers() {
        std::size_t count = 0;
        for (auto* object : player.world().RootObjects()) count += object->name() == "SDKMessenger";
        return count;
    }
};

TEST_F(SDKMessengerTest, MessagesRunAsChunksBetweenFramesOnceTheScriptsMadeTheMessenger) {
    NativeSide::SendMessage("SDKMessenger", "CallLuaMsg", "early = 1");
    player.Step(1.0 / 60);

    // Creating twice must still leave one object, or a message could be handled more than once.
    runtime->DoString("Host.Zef.SDKBridge.CreateSDKMessenger() Host.Zef.SDKBridge.CreateSDKMessenger()");
    EXPECT_TRUE(SDKBridge::isInitSDKMessenger);
    EXPECT_EQ(Messengers(), 1u);
    player.Step(1.0 / 60);
    EXPECT_EQ(Global("early"), 0);  // sent before the messenger existed: lost for good

    NativeSide::SendMessage("SDKMessenger", "CallLuaMsg", "got = (got or 0) + 1");
    // Sending alone runs nothing; the chunk has to wait for the step below.
    EXPECT_EQ(Global("got"), 0);
    player.Step(1.0 / 60);
    EXPECT_EQ(Global("got"), 1);

    // The messenger survives scene changes and keeps receiving.
    player.world().LoadScene("Game");
    SDKBridge::CreateSDKMessenger();
    EXPECT_EQ(Messengers(), 1u);
    NativeSide::SendMessage("SDKMessenger", "CallLuaMsg", "got = got + 1");
    player.Step(1.0 / 60);
    EXPECT_EQ(Global("got"), 2);
}

TEST_F(SDKMessengerTest, AMessageThatIsNotLuaIsOneExceptionAndOneReportAndLaterMessagesStillRun) {
    CrashReporter::Instance()->InitCrashReport();
    SDKBridge::CreateSDKMessenger();
    // Drops whatever starting the crash reporter recorded, so that only calls caused by the bad
    // message are counted.
    NativeSide::ClearCalls();
    NativeSide::SendMessage("SDKMessenger", "CallLuaMsg", "this is not lua");
    NativeSide::SendMessage("SDKMessenger", "CallLuaMsg", "after = 1");
    player.Step(1.0 / 60);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1u);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
    const auto reports = CallsTo("reportCrash");
    ASSERT_EQ(reports.size(), 1u);
    // The logged call shows its string arguments with quotes escaped, so the chunk name appears
    // with backslashes before its quotes.
    EXPECT_NE(reports[0].find("[string \\\"chunk\\\"]:1:"), std::string::npos) << reports[0];
    EXPECT_EQ(Global("after"), 1);
}

}  // namespace
}  // namespace zef
