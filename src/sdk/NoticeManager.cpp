/*
 * Handles local notices, the push switch and push topics. The base methods ignore their arguments
 * and give fixed answers. The Android ones use two class handles, _jc for notices and the push
 * state and _firebaseJc for topics. Android leaves InitNotifiction, PushCallBack and both
 * every-day methods to the base, so they do nothing there either.
 */
#include "sdk/NoticeManager.h"

#include "sdk/NativeClassNames.h"

namespace zef {

void NoticeManager::SubscribeToTopic(std::string, std::string) {}
void NoticeManager::UnsubscribeFromTopic(std::string) {}
void NoticeManager::SetPushState(bool) {}
bool NoticeManager::GetPushState() {
    return false;
}
std::string NoticeManager::GetPushOpenValue() {
    return "-1";
}
void NoticeManager::PushCallBack(std::string) {}
void NoticeManager::InitNotifiction() {}
// Takes the message before the tag, the reverse of RegisterNotification; both are strings, so a
// swap still compiles.
void NoticeManager::EveryDayLocalNotification(std::string, std::string, std::string, std::int32_t) {}
void NoticeManager::CancelEveryDayLocalNotification(std::string) {}
void NoticeManager::RegisterNotification(std::string, std::string, std::string, std::int32_t) {}
void NoticeManager::CancelNotification(std::string) {}

NoticeManager_Android::NoticeManager_Android()
    : _jc(std::string(native_class::kNotification)),
      _firebaseJc(std::string(native_class::kFirebaseNotification)) {}

void NoticeManager_Android::SubscribeToTopic(std::string tag, std::string topic) {
    _firebaseJc.CallStatic("subscribeToTopic", {std::move(tag), std::move(topic)});
}
void NoticeManager_Android::UnsubscribeFromTopic(std::string tag) {
    _firebaseJc.CallStatic("unsubscribeFromTopic", {std::move(tag)});
}
void NoticeManager_Android::SetPushState(bool isOpen) {
    _jc.CallStatic("setPushStatus", {isOpen});
}
bool NoticeManager_Android::GetPushState() {
    return _jc.CallStatic<bool>("getPushStatus");
}
std::string NoticeManager_Android::GetPushOpenValue() {
    return _jc.CallStatic<std::string>("getPushOpenValue");
}
void NoticeManager_Android::RegisterNotification(std::string tag, std::string, std::string fireTimeSinceNow,
                                                 std::int32_t) {
    // The time goes first here: tag "daily" with time "3600" calls setNotice("3600", "daily").
    // CancelNotification must later get the same tag.
    _jc.CallStatic("setNotice", {std::move(fireTimeSinceNow), std::move(tag)});
}
void NoticeManager_Android::CancelNotification(std::string tag) {
    _jc.CallStatic("closeNotic", {std::move(tag)});
}

}  // namespace zef
