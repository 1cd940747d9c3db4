/*
 * Turns log lines into native crash reports. A line passes from the log listener to HandleMessage,
 * is filtered by IsReported, and leaves through ReportCrash. Native() looks the manager up on each
 * use, so a replaced one is picked up, but SDKBridge must have been initialised before
 * InitCrashReport.
 */
#include "sdk/CrashReporter.h"

#include <stdexcept>

#include "engine/tween/TweenLog.h"
#include "util/BuildConfig.h"
#include "res/ResManager.h"
#include "sdk/SDKBridge.h"

namespace zef {

namespace {

// The registry's manager; empty before InitSDK, which is a fault of the caller.
NativeManager& Native() {
    const auto& manager = SDKBridge::Instance()->nativeManager;
    if (!manager)
        throw std::logic_error("CrashReporter: SDKBridge.InitSDK has not run, nativeManager is empty");
    return *manager;
}

bool IsReported(const std::string& logString, engine::LogType type) {
    switch (type) {
        case engine::LogType::Error:
        case engine::LogType::Exception:
            return true;
        case engine::LogType::Warning:
            // Other warnings stay in the log; the prefix alone decides.
            return logString.starts_with(engine::kTweenCaughtErrorPrefix);
        case engine::LogType::Assert:
        case engine::LogType::Info:
            return false;
    }
    return false;
}

}  // namespace

CrashReporter::~CrashReporter() {
    // The listener holds this object's raw pointer, so it must go first. The flag, not the id,
    // tells whether there is a subscription.
    if (mListening) engine::EngineLog::RemoveListener(mListener);
}

void CrashReporter::InitCrashReport() {
    // Fetched first: if it throws, nothing has been subscribed yet.
    NativeManager& native = Native();
    const auto config = BuildConfig::Instance();
    native.setCrashUserId(native.GetTouristID());
    native.setCrashBool("DEBUG", config->debug);
    native.setCrashString("PKG_TYPE", std::string(EnumName(config->pkgType)));
    // Every load of a resource configuration (a script's ResManager.Init after switching
    // folders too) sends its version; without platform services there is nobody to tell.
    ResManager::SetInitListener([] {
        if (SDKBridge::Instance()->nativeManager) Instance()->SetResVersion();
    });
    if (mListening) return;
    mListener = engine::EngineLog::AddListener([this](const engine::LogMessage& message) {
        HandleMessage(message.message, message.stackTrace, message.type);
    });
    mListening = true;
}

void CrashReporter::SetResVersion() {
    const auto& config = ResManager::Instance()->ResConfig();
    // Without a loaded configuration an empty version is sent.
    Native().setCrashString("RES_VERSION", config ? config->version : std::string());
}

void CrashReporter::HandleMessage(const std::string& logString, const std::string&, engine::LogType type) {
    if (IsReported(logString, type)) ReportCrash(logString);
}

void CrashReporter::ReportCrash(const std::string& errorMsg) {
    // With debug on, "load failed" goes out as "DEBUG_load failed".
    Native().ReportCrash(BuildConfig::Instance()->debug ? "DEBUG_" + errorMsg : errorMsg);
}

}  // namespace zef
