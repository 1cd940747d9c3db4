/*
 * Drives the platform services from Lua as game scripts do and checks what arrives at the native
 * side. A script goes through SDKBridge.Instance to a manager, the binding converts the arguments,
 * and the manager makes a native call that the log records or a handler answers. Failed Lua
 * asserts come out of DoString as errors, so the scripts can check return values themselves. Tests
 * that reset the native side also lose its built-in answers and must install them again before a
 * call is meant to succeed.
 */
#include "sdk/SdkExports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "lua/LuaError.h"

namespace zef {
namespace {

using engine::NativeSide;

class SdkExportsTest : public test::PlatformFixture {};

TEST_F(SdkExportsTest, ScriptsReachEveryAndroidManagerUnderTheirOwnNames) {
    // The in-game ad config is the script's own table, unchanged.
    lua::LuaRef seenConfig;
    // The handler keeps a reference to the table it receives, because the call log alone cannot
    // show which table was passed.
    NativeSide::SetHandler(
        "com.plexa.hostside.AdsBridge", "showInGameAds", [&](const engine::NativeCall& call) {
            seenConfig = std::any_cast<lua::LuaRef>(std::get<engine::ScriptValue>(call.args.at(0)).value);
            return engine::NativeResult{};
        });
    // Calls at least one method on most managers, so a missing or misnamed binding stops the
    // script with an error.
    runtime->DoString(R"(
        local sdk = Host.Zef.SDKBridge.Instance
        assert(sdk == Host.Zef.SDKBridge.GetInstance())
        assert(sdk.nativeManager:getPhoneFreeSize() == 4096)
        assert(sdk.nativeManager:GetSystemLanguage() == "en")
        sdk.nativeManager:Vibrate(0.5)
        sdk.nativeManager:Vibrate(40)
        sdk.thridAccountManager:FacebookLogin()
        sdk.analyticManager:OnEvent("g_use_candy_ok", "{}")
        sdk.noticeManager:RegisterNotification("daily", "Play!", "3600", 1)
        assert(sdk.adManager:IsRewardVideoReady())
        sdk.adManager:ShowBannerAD(Host.Zef.ADManager.ADPOS_BOTTOM)
        config = {slot = 2}
        sdk.adManager:ShowInGameAD(config)
        assert(sdk.shareManager ~= nil)
    )");
    // Vibrate ran twice but one call is expected: 0.5 must not reach the native side, while 40
    // arrives as the integer 40.
    EXPECT_EQ(CallsTo("vibrate"), std::vector<std::string>{"com.plexa.hostside.NativeManager.vibrate(40)"});
    EXPECT_EQ(CallsTo("loginFacebook").size(), 1u);
    EXPECT_EQ(CallsTo("onEvent").size(), 1u);
    EXPECT_EQ(CallsTo("setNotice").size(), 1u);
    EXPECT_EQ(CallsTo("showBanner"),
              std::vector<std::string>{R"(com.plexa.hostside.AdsBridge.showBanner("bottom"))"});
    // The log prints a table argument just as the word table, so identity is tested separately
    // through the captured reference.
    EXPECT_EQ(CallsTo("showInGameAds"),
              std::vector<std::string>{"com.plexa.hostside.AdsBridge.showInGameAds(table)"});
    EXPECT_TRUE(seenConfig == runtime->Global().Get<lua::LuaRef>("config"));
}

TEST_F(SdkExportsTest, AMissingNativeMethodIsALuaErrorInTheCallingScript) {
    // Removes the built-in answers that the fixture installed, so no native method can be found
    // from here on.
    NativeSide::Reset();
    // The failure has to be catchable with pcall and to name the missing method. The final true
    // makes find search for plain text instead of a Lua pattern.
    runtime->DoString(R"(
        local ok, message = pcall(function() return Host.Zef.SDKBridge.Instance.nativeManager:GetTouristID() end)
        assert(not ok and tostring(message):find("no native method getTouristID", 1, true), tostring(message))
        -- CustomEvent alone catches it, logging an error.
        Host.Zef.SDKBridge.Instance.analyticManager:CustomEvent("undo", 1)
    )");
    // The pcall failure is not logged, so the one error counted is the one from CustomEvent.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

TEST_F(SdkExportsTest, OnADesktopEveryManagerIsTheBaseClass) {
    // Switching the platform also rebuilds the managers and empties the call log, which the final
    // check relies on.
    UsePlatform(engine::RuntimePlatform::LinuxPlayer);
    // Manager fields accept a manager or nil. Assigning the number 5 must raise an error in Lua
    // instead of storing a value of the wrong type.
    runtime->DoString(R"(
        local sdk = Host.Zef.SDKBridge.Instance
        assert(sdk.nativeManager:GetSystemLanguage() == "zhs")
        assert(sdk.nativeManager:IsNetAvailable())
        assert(sdk.adManager:IsRewardVideoReady() and not sdk.adManager:IsBannerReady())
        sdk.thridAccountManager:FacebookLogin()
        sdk.analyticManager:SetNewUser(true)
        assert(not sdk.analyticManager:GetNewUser())
        assert(sdk.noticeManager:GetPushOpenValue() == "-1")
        -- The fields are the scripts' to replace, or to clear.
        local ads = sdk.adManager
        sdk:InitSDK()
        assert(sdk.adManager ~= ads)
        sdk.adManager = ads
        assert(sdk.adManager == ads)
        sdk.adManager = nil
        assert(sdk.adManager == nil)
        assert(not pcall(function() sdk.adManager = 5 end))
    )");
    EXPECT_TRUE(NativeSide::calls().empty());
}

TEST_F(SdkExportsTest, OptionalTextsMayBeLeftOutAndReachTheNativeSideEmpty) {
    // The script part is appended to the bridge instance, and the call part to the common package
    // prefix, so the rows hold only what differs.
    struct Case {
        const char* script;
        const char* call;
    };
    const Case cases[] = {
        {"analyticManager:OnEvent('level_start')", R"(AnalyticsBridge.onEvent("level_start", ""))"},
        {"analyticManager:SendFirebaseEvent('level_start', nil)",
         R"(AnalyticsBridge.sendFirebaseEvent("level_start", ""))"},
        {"adManager:ShowRewardVideo()", R"(AdsBridge.showRewardVideo(""))"},
        {"adManager:ShowInterstitial(nil)", R"(AdsBridge.showInterstitial(""))"},
        {"noticeManager:CancelNotification(nil)", R"(Notification.closeNotic(""))"},
        {"nativeManager:SendMail('a@b.c', 'Hi', 'Body')", R"(NativeManager.sendMail("a@b.c", "Hi", "Body"))"},
    };
    for (const auto& [script, call] : cases) {
        // Starts each case with an empty log, so the single call found belongs to this script; the
        // reset drops the answers too, hence the reinstall.
        NativeSide::Reset();
        InstallBuiltInNativeAnswers();
        runtime->DoString(std::string("Host.Zef.SDKBridge.Instance.") + script);
        // An ASSERT, because front() on an empty log would be undefined behaviour.
        ASSERT_EQ(NativeSide::calls().size(), 1u) << script;
        EXPECT_EQ(engine::Describe(NativeSide::calls().front()), std::string("com.plexa.hostside.") + call) << script;
    }
    // A text that is not optional is still required.
    EXPECT_THROW(runtime->DoString("Host.Zef.SDKBridge.Instance.analyticManager:OnEvent()"), lua::LuaError);
    // Nil counts as left out: for a required text it is refused even when a later argument is
    // present.
    EXPECT_THROW(runtime->DoString("Host.Zef.SDKBridge.Instance.nativeManager:SendMail('a@b.c', nil, 'x')"),
                 lua::LuaError);
}

// In Lua both 0 and the string 'false' are truthy, so a lenient conversion would turn a script's
// attempt to switch something off into true. A missing argument is refused as well.
TEST_F(SdkExportsTest, BooleanParametersTakeTrueOrFalseOnly) {
    const char* refused[] = {
        "noticeManager:SetPushState(0)",
        "adManager:SetPersonalizedAds('false')",
        "nativeManager:setCrashBool('DEBUG', 0)",
        "nativeManager:openHelpshiftView()",
    };
    for (const char* script : refused) {
        // No answers are installed here, so a call that got past the argument check would fail
        // with a different message.
        NativeSide::Reset();
        // Caught by hand instead of with EXPECT_THROW so that the message can be checked too.
        try {
            runtime->DoString(std::string("Host.Zef.SDKBridge.Instance.") + script);
            ADD_FAILURE() << script << " was accepted";
        } catch (const lua::LuaError& error) {
            EXPECT_NE(std::string(error.what()).find("boolean expected, got"), std::string::npos) << error.what();
        }
        // The refusal must come before the manager does anything native.
        EXPECT_TRUE(NativeSide::calls().empty()) << script;
    }
    // Shows that false itself is accepted and passed on as false, not mistaken for a missing
    // argument.
    NativeSide::Reset();
    InstallBuiltInNativeAnswers();
    runtime->DoString("Host.Zef.SDKBridge.Instance.noticeManager:SetPushState(false)");
    EXPECT_EQ(CallsTo("setPushStatus"), std::vector<std::string>{"com.plexa.hostside.Notification.setPushStatus(false)"});
}

}  // namespace
}  // namespace zef
