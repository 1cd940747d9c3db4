/*
 * Follows errors from the engine log, scripts, tweens and failing native calls to the native
 * reportCrash method, and checks what is sent and what is held back. InitCrashReport tags the user
 * and build and makes the reporter hear log lines; from then on a logged error becomes a report
 * without its stack trace. Tests therefore call InitCrashReport first and usually clear the
 * recorded calls, so that the tagging calls do not mix with the reports. The reporter, the build
 * configuration and NativeSide are shared objects, so the build or platform is chosen before
 * InitCrashReport runs.
 */
#include "sdk/CrashReporter.h"

#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "engine/tween/TweenLog.h"
#include "engine/tween/Tweens.h"
#include "lua/LuaError.h"

namespace zef {
namespace {

using engine::LogType;
using engine::NativeSide;

class CrashReporterTest : public test::PlatformFixture {};

TEST_F(CrashReporterTest, InitTagsTheUserAndTheBuildInOrder) {
    // Both values come back in the calls expected below: debug as the DEBUG flag, and pkgType 1 as
    // the text "HotPkg".
    UseBuildConfig(R"({"debug":true,"pkgType":1})");
    CrashReporter::Instance()->InitCrashReport();
    std::vector<std::string> calls;
    for (const auto& call : NativeSide::calls()) calls.push_back(engine::Describe(call));
    const std::string native = "com.plexa.hostside.NativeManager.";
    // Comparing the whole list fixes the order and rules out extra calls. The tourist id is asked
    // for first and then sent on as the crash user id.
    EXPECT_EQ(calls, (std::vector<std::string>{native + "getTouristID()",
                                               native + R"(setCrashUserId("tourist-100001"))",
                                               native + R"(setCrashBool("DEBUG", true))",
                                               native + R"(setCrashString("PKG_TYPE", "HotPkg"))"}));
}

TEST_F(CrashReporterTest, ErrorsExceptionsAndCaughtTweenErrorsAreReportedWithoutTheStack) {
    // Built from the engine's own prefix constant, so the test follows a change of its wording.
    const std::string tweenError = std::string(engine::kTweenCaughtErrorPrefix) + "nil target";
    struct Case {
        LogType type;
        std::string message;
        bool reported;
    };
    // A warning counts only when the prefix opens the message: with "x " in front of it the same
    // text is not reported. Assert lines are left out too, although Error and Exception go
    // through.
    const Case cases[] = {
        {LogType::Error, "save failed", true},
        {LogType::Exception, "bad move", true},
        {LogType::Warning, tweenError, true},
        {LogType::Warning, "slow frame", false},
        {LogType::Warning, "x " + tweenError, false},
        {LogType::Assert, "assert", false},
        {LogType::Info, "info", false},
    };
    // The second pass runs InitCrashReport again on the same reporter, and each reported case must
    // still give exactly one report.
    for (const char* build : {R"({"debug":false})", R"({"debug":true})"}) {
        UseBuildConfig(build);
        const bool debug = BuildConfig::Instance()->debug;
        CrashReporter::Instance()->InitCrashReport();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.message);
            // Drops the tagging calls and the previous case's report, so the counts below belong
            // to this case alone.
            NativeSide::ClearCalls();
            engine::EngineLog::Write({c.type, c.message, "stack traceback:\n\tgame.lua:9"});
            const auto reports = CallsTo("reportCrash");
            if (!c.reported) {
                EXPECT_TRUE(reports.empty());
                continue;
            }
            // Fatal on purpose: the next check reads reports[0], which does not exist when nothing
            // was reported.
            ASSERT_EQ(reports.size(), 1u);
            // In a debug build "save failed" is sent as "DEBUG_save failed"; otherwise the message
            // goes unchanged. Passing the expected text through Describe quotes it just as in the
            // recorded call. The equality also proves that the traceback written with the line was
            // not appended.
            EXPECT_EQ(reports[0],
                      "com.plexa.hostside.NativeManager.reportCrash(" +
                          engine::Describe(engine::NativeResult((debug ? "DEBUG_" : "") + c.message)) + ")");
        }
    }
}

TEST_F(CrashReporterTest, AScriptErrorReportsItsMessageAlone) {
    CrashReporter::Instance()->InitCrashReport();
    NativeSide::ClearCalls();
    // CallLoggingExceptions keeps the script error from leaving the test and puts it where the
    // reporter can hear it.
    engine::CallLoggingExceptions([&] { runtime->DoString("error('no such card')"); });
    const auto reports = CallsTo("reportCrash");
    ASSERT_EQ(reports.size(), 1u);
    // Searched for rather than compared whole, because Lua's error() puts the script position in
    // front of the message.
    EXPECT_NE(reports[0].find("no such card"), std::string::npos);
    EXPECT_EQ(reports[0].find("traceback"), std::string::npos) << reports[0];
}

// A tween whose work fails as a script callback does, with a traceback that names addresses.
class FailingScriptTween : public engine::Tween {
  public:
    FailingScriptTween() : Tween(nullptr, 1) {}

  protected:
    // Message and traceback are passed separately, so the test can tell them apart afterwards: the
    // message must reach the report, and the address in the traceback must not.
    void Apply(float) override { throw lua::LuaError("tween.lua:3: no card", "stack traceback:\n\t[C]: at 0x564e06a23570"); }
};

TEST_F(CrashReporterTest, AnErrorCaughtInATweenReportsItsMessageAloneAsAFrameErrorDoes) {
    CrashReporter::Instance()->InitCrashReport();
    NativeSide::ClearCalls();
    engine::Tweens::Play(std::make_shared<FailingScriptTween>());
    // Stepping the player is what runs the tween and so its throwing Apply. The step has to return
    // normally, with the exception caught inside it and logged.
    player.Step(0.02);
    // One report, made of the caught-error prefix and the message. The prefix is what lets this
    // line through, as a plain warning would not be reported.
    EXPECT_EQ(CallsTo("reportCrash"),
              std::vector<std::string>{"com.plexa.hostside.NativeManager.reportCrash(" +
                                       engine::Describe(engine::NativeResult(std::string(engine::kTweenCaughtErrorPrefix) +
                                                                             "tween.lua:3: no card")) +
                                       ")"});
    EXPECT_TRUE(log.Contains("tween.lua:3: no card"));
    EXPECT_FALSE(log.Contains("0x564e06a23570")) << "the traceback is the line's stack trace, not its text";
}

TEST_F(CrashReporterTest, OneLineIsOneReportHoweverOftenTheShellStarted) {
    // A hard restart builds a new shell: InitSDK and InitCrashReport run again.
    for (int start = 0; start < 3; ++start) {
        SDKBridge::Instance()->InitSDK();
        CrashReporter::Instance()->InitCrashReport();
    }
    // The tags are sent again on each start, so repeating InitCrashReport is not simply ignored.
    // The single report below shows that the repeats still do not stack up listeners.
    EXPECT_EQ(CallsTo("setCrashUserId").size(), 3u);
    engine::EngineLog::Error("lost deal");
    EXPECT_EQ(CallsTo("reportCrash").size(), 1u);
}

TEST_F(CrashReporterTest, AFailingCustomEventIsOneReportAndTheCallerGoesOn) {
    CrashReporter::Instance()->InitCrashReport();
    // The handler makes customEvent fail with a known text, which can then be looked for in the
    // report. ClearCalls below empties the call list but leaves the handler in place.
    NativeSide::SetHandler("com.plexa.hostside.AnalyticsBridge", "customEvent",
                           [](const engine::NativeCall&) -> engine::NativeResult {
                               throw engine::NativeError("analytics offline");
                           });
    NativeSide::ClearCalls();
    // Nothing here catches an exception, so the test also fails if the native error gets out to
    // the script. The manager logs it instead, and the log line is what the reporter sends.
    runtime->DoString(R"(Host.Zef.SDKBridge.Instance.analyticManager:CustomEvent("undo", 1))");
    const auto reports = CallsTo("reportCrash");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("analytics offline"), std::string::npos) << reports[0];
}

TEST_F(CrashReporterTest, OnADesktopEveryStepRunsAndNothingLeavesTheProcess) {
    // Switched before InitCrashReport, so the tagging calls are covered by the check as well as
    // the reports.
    UsePlatform(engine::RuntimePlatform::LinuxPlayer);
    CrashReporter::Instance()->InitCrashReport();
    engine::EngineLog::Error("lost deal");
    runtime->DoString(
        R"(Host.Zef.CrashReporter.Instance:HandleMessage("from script", "", Host.Engine.LogType.Error))");
    // The list is not cleared beforehand: tagging, the logged error and the direct HandleMessage
    // call must each have left it empty.
    EXPECT_TRUE(NativeSide::calls().empty());
}

TEST_F(CrashReporterTest, ScriptsCanReportThroughTheListener) {
    CrashReporter::Instance()->InitCrashReport();
    NativeSide::ClearCalls();
    runtime->DoString(R"(
        local reporter = Host.Zef.CrashReporter.GetInstance()
        reporter:HandleMessage("from script", "trace", Host.Engine.LogType.Exception)
        reporter:HandleMessage("just a note", "", Host.Engine.LogType.Log)
    )");
    // The Log line is filtered out even when a script calls HandleMessage itself, and the "trace"
    // argument is left out of the report.
    EXPECT_EQ(CallsTo("reportCrash"),
              std::vector<std::string>{R"(com.plexa.hostside.NativeManager.reportCrash("from script"))"});
}

}  // namespace
}  // namespace zef
