#pragma once
// Crash reports for the native crash reporter, made from the engine's log. InitCrashReport
// tags the reporter with the user and the build and starts listening to the log; from then on
// every error and exception line, and every warning in which the tween layer reports an error
// caught inside a tween, is sent at once through the registry's NativeManager (on platforms
// without a native side it goes nowhere). The stack trace is never sent. Nothing is buffered.
// Called by the shell at start-up and from scripts (HandleMessage). Main thread only.
#include <memory>
#include <string>

#include "engine/log/EngineLog.h"
#include "util/Singleton.h"

namespace zef {

class CrashReporter : public Singleton<CrashReporter> {
    friend class SingletonCreator;

  public:
    static std::shared_ptr<CrashReporter> GetInstance() { return Instance(); }
    ~CrashReporter() override;

    // The user id (the tourist id), "DEBUG" and "PKG_TYPE", then the log subscription. A hard
    // restart calls it again: the keys are sent again, the subscription stays the one made
    // first, so one log line is one report however often the shell was rebuilt. From then on
    // each ResManager.Init sends "RES_VERSION".
    void InitCrashReport();
    // "RES_VERSION": the version of the resource configuration the resource manager loaded.
    void SetResVersion();
    // The log listener: reports errors, exceptions and the tween layer's caught errors.
    void HandleMessage(const std::string& logString, const std::string& logStackTrace, engine::LogType type);

  private:
    CrashReporter() = default;
    // "DEBUG_" in front in debug builds.
    void ReportCrash(const std::string& errorMsg);

    bool mListening = false;
    engine::EngineLog::ListenerId mListener = 0;
};

}  // namespace zef
