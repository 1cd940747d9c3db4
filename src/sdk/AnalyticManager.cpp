/*
 * Hands analytics events and user properties to one native class, one static call per method, in
 * the order the callers make them. The Android overrides add no queue, cache or check, so a text
 * that is not valid JSON leaves here unchanged. Failures travel up to the caller from all of them
 * but CustomEvent, so a new forwarding method has to choose between the two behaviours.
 */
#include "sdk/AnalyticManager.h"

#include "engine/log/EngineLog.h"
#include "sdk/NativeClassNames.h"

namespace zef {

// Without a native side every operation does nothing.

void AnalyticManager::SetAccount(std::string) {}
void AnalyticManager::OnEvent(std::string, std::string) {}
void AnalyticManager::SetUserProperty(std::string) {}
void AnalyticManager::SetUserProperties(std::string) {}
void AnalyticManager::SetUserOnce(std::string, std::string) {}
void AnalyticManager::UserAdd(std::string, std::int32_t) {}
// EndTimedEvent, SetLaunchData, SetNewUser and GetNewUser have no Android override, so these
// bodies run on every platform.
void AnalyticManager::EndTimedEvent(std::string) {}
void AnalyticManager::SetLaunchData(lua::LuaRef) {}
void AnalyticManager::SetNewUser(bool) {}
bool AnalyticManager::GetNewUser() {
    return false;
}
void AnalyticManager::SendFirebaseEvent(std::string, std::string) {}
void AnalyticManager::SetFirebaseUserProperty(std::string, std::string) {}
void AnalyticManager::SendAppsFlyerEvent(std::string, std::string) {}
void AnalyticManager::SendFacebookEvent(std::string, std::string) {}
void AnalyticManager::SetOnceProperties(std::string) {}
void AnalyticManager::SendAdSenseShow(std::string) {}
void AnalyticManager::SendAdSenseButtonShow(std::string, std::string) {}
void AnalyticManager::SendAdSenseButtonClick(std::string, std::string) {}
void AnalyticManager::SendAdSenseShowAd(std::string, std::string) {}
void AnalyticManager::SendAdSenseRewarded(std::string, std::string) {}
void AnalyticManager::LevelCompleted(std::string) {}
void AnalyticManager::CustomEvent(std::string, std::int32_t) {}

AnalyticManager_Android::AnalyticManager_Android() : _jc(std::string(native_class::kAnalyticsBridge)) {}

void AnalyticManager_Android::SetAccount(std::string userId) {
    _jc.CallStatic("setAccount", {std::move(userId)});
}
void AnalyticManager_Android::OnEvent(std::string eventName, std::string data) {
    _jc.CallStatic("onEvent", {std::move(eventName), std::move(data)});
}
// Uses the same native method as SetUserProperties, so on Android the two are interchangeable; a
// change to the native name has to be made in both.
void AnalyticManager_Android::SetUserProperty(std::string json) {
    _jc.CallStatic("setUserProperties", {std::move(json)});
}
void AnalyticManager_Android::SetUserProperties(std::string data) {
    _jc.CallStatic("setUserProperties", {std::move(data)});
}
// One key and one value go to setOnceProperty; SetOnceProperties sends a whole JSON text to
// setOnceProperties. The names differ only in their ending, but the argument lists differ too.
void AnalyticManager_Android::SetUserOnce(std::string key, std::string value) {
    _jc.CallStatic("setOnceProperty", {std::move(key), std::move(value)});
}
// The value crosses as a 32-bit integer, not as text: UserAdd("wins", 1) sends the string "wins"
// and the number 1.
void AnalyticManager_Android::UserAdd(std::string key, std::int32_t value) {
    _jc.CallStatic("setAddedProperty", {std::move(key), value});
}
void AnalyticManager_Android::SendFirebaseEvent(std::string eventName, std::string data) {
    _jc.CallStatic("sendFirebaseEvent", {std::move(eventName), std::move(data)});
}
void AnalyticManager_Android::SetFirebaseUserProperty(std::string key, std::string value) {
    _jc.CallStatic("setFirebaseUserProperty", {std::move(key), std::move(value)});
}
void AnalyticManager_Android::SendAppsFlyerEvent(std::string eventName, std::string data) {
    _jc.CallStatic("sendAppsFlyerEvent", {std::move(eventName), std::move(data)});
}
void AnalyticManager_Android::SendFacebookEvent(std::string eventName, std::string data) {
    _jc.CallStatic("sendFacebookEvent", {std::move(eventName), std::move(data)});
}
void AnalyticManager_Android::SetOnceProperties(std::string json) {
    _jc.CallStatic("setOnceProperties", {std::move(json)});
}
void AnalyticManager_Android::SendAdSenseShow(std::string sceneName) {
    _jc.CallStatic("sendAdSenseShow", {std::move(sceneName)});
}
// Scene first, then button, as in the three methods below. Both are strings, so swapped arguments
// would compile without a warning.
void AnalyticManager_Android::SendAdSenseButtonShow(std::string sceneName, std::string buttonName) {
    _jc.CallStatic("sendAdSenseButtonShow", {std::move(sceneName), std::move(buttonName)});
}
void AnalyticManager_Android::SendAdSenseButtonClick(std::string sceneName, std::string buttonName) {
    _jc.CallStatic("sendAdSenseButtonClick", {std::move(sceneName), std::move(buttonName)});
}
void AnalyticManager_Android::SendAdSenseShowAd(std::string sceneName, std::string buttonName) {
    _jc.CallStatic("sendAdSenseShowAd", {std::move(sceneName), std::move(buttonName)});
}
void AnalyticManager_Android::SendAdSenseRewarded(std::string sceneName, std::string buttonName) {
    _jc.CallStatic("sendAdSenseRewarded", {std::move(sceneName), std::move(buttonName)});
}
void AnalyticManager_Android::LevelCompleted(std::string levelType) {
    _jc.CallStatic("levelCompleted", {std::move(levelType)});
}
void AnalyticManager_Android::CustomEvent(std::string key, std::int32_t num) {
    // The one guarded call: a counter must never break the game flow that bumps it.
    try {
        // Building the argument list is inside the try as well. Only exceptions derived from
        // std::exception are caught; others still reach the caller.
        _jc.CallStatic("customEvent", {std::move(key), num});
    } catch (const std::exception& error) {
        // By now key may have been moved from, so the message must not use it. Once CrashReporter
        // listens to the log, this error line is also sent as a crash report.
        engine::EngineLog::Error(std::string("[AnalyticManager] CustomEvent: ") + error.what());
    }
}

}  // namespace zef
