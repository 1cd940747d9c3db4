/*
 * Answers questions about the app and the device and runs small system services, once for the base
 * class and once for Android. The base methods need no native code: they give fixed values, read
 * the build configuration or ask the engine, and those with an empty body do nothing. The Android
 * methods make static calls through one shared class handle, _jc, and cache nothing, so each query
 * goes to the native side again. A base method that Android does not override still runs there, so
 * its fixed answer or empty body holds on Android too.
 */
#include "sdk/NativeManager.h"

#include <sys/statvfs.h>

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/app/Clipboard.h"
#include "engine/app/Screen.h"
#include "util/BuildConfig.h"
#include "sdk/NativeClassNames.h"
#include "util/Format.h"

namespace zef {

// Defaults for platforms without a native side.

bool NativeManager::IsIPhoneX() {
    return false;
}
std::string NativeManager::GetPackageName() {
    return BuildConfig::Instance()->packageName;
}
std::string NativeManager::GetAppName() {
    return "";
}
std::int32_t NativeManager::GetVersionCode() {
    return BuildConfig::Instance()->versionCode;
}
std::string NativeManager::GetVersionName() {
    return BuildConfig::Instance()->versionName;
}
std::string NativeManager::GetPluginVersion() {
    return "1.0.1";
}
std::string NativeManager::GetDeviceID() {
    return engine::Application::deviceName();
}
std::string NativeManager::GetOpenUDID() {
    return "";
}
std::string NativeManager::GetTouristID() {
    return "";
}
std::string NativeManager::GetPraiseUrl() {
    return "";
}
void NativeManager::SendMail(std::string, std::string, std::string, std::string, std::string, std::string) {}
void NativeManager::OpenURL(std::string url) {
    engine::Application::OpenURL(url);
}
std::string NativeManager::GetSystemLanguage() {
    return "zhs";
}
// Too large for a 32-bit integer, so a caller that turns it into a number needs 64 bits or a
// double.
std::string NativeManager::GetAppInstallTime() {
    return "1624882683000";
}
std::string NativeManager::GetAppChannel() {
    return "";
}
std::string NativeManager::GetDeviceModel() {
    return "";
}
std::string NativeManager::GetDeviceOSVersion() {
    return "";
}
std::string NativeManager::GetNetworkCountryIso() {
    return "CN";
}
void NativeManager::ShowFirebaseADPN() {}
void NativeManager::SetShareStatus(bool) {}
void NativeManager::CopyClipboardByText(std::string text) {
    engine::Clipboard::SetText(std::move(text));
}
void NativeManager::StartRecording() {}
void NativeManager::StopRecording() {}
void NativeManager::PauseRecording() {}
void NativeManager::ResumeRecording() {}
void NativeManager::PlayLastRecording() {}
void NativeManager::GetFilePath() {}
bool NativeManager::IsSupportedEveryPlay() {
    return false;
}
bool NativeManager::IsRecordingSupportedEveryPlay() {
    return false;
}
void NativeManager::ShareImage() {}
void NativeManager::ShareVideo() {}
void NativeManager::SendAuthLogin() {}
bool NativeManager::IsSupportedDouyinShare() {
    return false;
}
bool NativeManager::IsInstalledDouyin() {
    return false;
}
// GetOpenUDID is virtual. Here it gives an empty text, so the user id is empty too; Android does
// not override GetUserID, but gets its native getOpenUDID value through this call.
std::string NativeManager::GetUserID() {
    return GetOpenUDID();
}
// Android overrides only the integer overload below, so a float duration does nothing there
// either.
void NativeManager::Vibrate(float) {}
void NativeManager::Vibrate(std::int32_t) {}
bool NativeManager::JoinQQGroup(std::string) {
    return false;
}
std::int32_t NativeManager::GetNetWorkStatus() {
    // Any reachable network gives 1, whatever its kind. Android returns the native side's own
    // number, so callers should test only for zero or not zero.
    return engine::Application::internetReachability() == engine::NetworkReachability::NotReachable ? 0 : 1;
}
bool NativeManager::IsNetAvailable() {
    return true;
}
void NativeManager::ReportCrash(std::string) {}
void NativeManager::setCrashUserId(std::string) {}
void NativeManager::setCrashString(std::string, std::string) {}
void NativeManager::setCrashBool(std::string, bool) {}
void NativeManager::testCrash() {}
bool NativeManager::isUpLevel21() {
    return true;
}
bool NativeManager::isUpVersionCode(std::int32_t) {
    return true;
}
void NativeManager::naiteReView() {}
void NativeManager::openIDFAView() {}
void NativeManager::openIDFASetView() {}
bool NativeManager::getIDFAStatus() {
    return true;
}
bool NativeManager::getIDFACanShowPop() {
    return true;
}
// The free space of the file system that holds the data folder (its nearest existing
// parent before the folder is made), as the phone reports its own storage.
std::int64_t NativeManager::getPhoneFreeSize() {
    std::filesystem::path folder = engine::Application::persistentDataPath();
    std::error_code error;
    // With an error argument, exists gives false on a failure instead of throwing, so a folder
    // that cannot be checked is climbed past like a missing one. A root is its own parent, which
    // the last test needs to end the loop; a relative path ends empty instead. For /data/app/files
    // with only /data made, the loop passes /data/app and stops at /data.
    while (!folder.empty() && !std::filesystem::exists(folder, error) && folder != folder.parent_path())
        folder = folder.parent_path();
    struct statvfs space {};
    // An empty path or a failed statvfs gives the fixed figure, which a caller cannot tell from a
    // real reading of the same size.
    if (folder.empty() || statvfs(folder.c_str(), &space) != 0) return kUnknownFreeMB;
    // f_bavail counts the blocks open to ordinary processes, in units of f_frsize bytes. The cast
    // comes before the product, so it is worked out in 64 bits even where the fields are narrower.
    // The product is taken before the shift: 1000000 blocks of 4096 bytes are 4096000000 bytes,
    // which gives 3906 whole megabytes.
    return static_cast<std::int64_t>(static_cast<unsigned long long>(space.f_bavail) * space.f_frsize >> 20);
}
std::string NativeManager::GetSafeArea() {
    const engine::Rect area = engine::Screen::safeArea();
    // The area is measured from the bottom of the screen, so area.y is itself the bottom inset.
    // With a screen height of 2400, y 60 and an area height of 2240, the top inset is 2400 - 2300
    // = 100.
    const float top = static_cast<float>(engine::Screen::height()) - (area.y + area.height);
    // The zeros keep the text at four parts between slashes. The area's x and width are not read,
    // so insets at the sides are not reported.
    return Format("{0}/{1}/{2}/{3}", top, 0, area.y, 0);
}
void NativeManager::openHelpshiftView(bool) {}
void NativeManager::OnGameStart() {}
std::int32_t NativeManager::GetBuildSdkInt() {
    return 0;
}
// A fixed figure, as in GetFreeMemorySize below, so choices made by memory size come out the same
// on every machine that uses the base class.
std::int32_t NativeManager::GetTotalMemorySize() {
    return 12000;
}
std::int32_t NativeManager::GetFreeMemorySize() {
    return 2000;
}

// Android: static calls into the native class.

NativeManager_Android::NativeManager_Android() : _jc(std::string(native_class::kNativeManager)) {}

// The quoted name is the native method's and can differ from the C++ one: getPhoneFreeSize calls
// getROMAvailableSize, for example. Renaming a C++ method must leave the quoted name alone, and
// the compiler cannot check it.
std::string NativeManager_Android::GetPackageName() {
    return _jc.CallStatic<std::string>("getAppPackageName");
}
std::string NativeManager_Android::GetAppName() {
    return _jc.CallStatic<std::string>("getAppName");
}
std::int32_t NativeManager_Android::GetVersionCode() {
    return _jc.CallStatic<std::int32_t>("getVersionCode");
}
std::string NativeManager_Android::GetVersionName() {
    return _jc.CallStatic<std::string>("getVersionName");
}
std::string NativeManager_Android::GetPluginVersion() {
    return _jc.CallStatic<std::string>("getPluginVersion");
}
std::string NativeManager_Android::GetDeviceID() {
    return _jc.CallStatic<std::string>("getDeviceID");
}
std::string NativeManager_Android::GetOpenUDID() {
    return _jc.CallStatic<std::string>("getOpenUDID");
}
std::string NativeManager_Android::GetTouristID() {
    return _jc.CallStatic<std::string>("getTouristID");
}
void NativeManager_Android::SendMail(std::string address, std::string title, std::string message, std::string,
                                     std::string, std::string) {
    _jc.CallStatic("sendMail", {std::move(address), std::move(title), std::move(message)});
}
void NativeManager_Android::OpenURL(std::string url) {
    _jc.CallStatic("openURL", {std::move(url)});
}
std::string NativeManager_Android::GetSystemLanguage() {
    return _jc.CallStatic<std::string>("getSysLanguage");
}
std::string NativeManager_Android::GetAppInstallTime() {
    return _jc.CallStatic<std::string>("getAppInstallTime");
}
std::string NativeManager_Android::GetAppChannel() {
    return _jc.CallStatic<std::string>("getAppChannel");
}
std::string NativeManager_Android::GetDeviceModel() {
    return _jc.CallStatic<std::string>("getDeviceModel");
}
std::string NativeManager_Android::GetDeviceOSVersion() {
    return _jc.CallStatic<std::string>("getDeviceOSVersion");
}
std::string NativeManager_Android::GetNetworkCountryIso() {
    return _jc.CallStatic<std::string>("getNetworkCountryIso");
}
void NativeManager_Android::ShowFirebaseADPN() {
    _jc.CallStatic("showFirebaseADPN");
}
void NativeManager_Android::CopyClipboardByText(std::string text) {
    _jc.CallStatic("copyClipboardByText", {std::move(text)});
}
void NativeManager_Android::Vibrate(std::int32_t duration) {
    _jc.CallStatic("vibrate", {duration});
}
bool NativeManager_Android::JoinQQGroup(std::string groupKey) {
    return _jc.CallStatic<bool>("joinQQGroup", {std::move(groupKey)});
}
std::int32_t NativeManager_Android::GetNetWorkStatus() {
    return _jc.CallStatic<std::int32_t>("getInternetConnectionStatus");
}
bool NativeManager_Android::IsNetAvailable() {
    // Any value but 0 counts as connected. This asks through GetNetWorkStatus, so each check makes
    // a new native call.
    return GetNetWorkStatus() != 0;
}
void NativeManager_Android::ReportCrash(std::string err) {
    _jc.CallStatic("reportCrash", {std::move(err)});
}
void NativeManager_Android::setCrashUserId(std::string userId) {
    _jc.CallStatic("setCrashUserId", {std::move(userId)});
}
void NativeManager_Android::setCrashString(std::string key, std::string value) {
    _jc.CallStatic("setCrashString", {std::move(key), std::move(value)});
}
void NativeManager_Android::setCrashBool(std::string key, bool value) {
    _jc.CallStatic("setCrashBool", {std::move(key), value});
}
void NativeManager_Android::testCrash() {
    _jc.CallStatic("testCrash");
}
bool NativeManager_Android::isUpLevel21() {
    return _jc.CallStatic<bool>("isUpLevel21");
}
bool NativeManager_Android::isUpVersionCode(std::int32_t version) {
    return _jc.CallStatic<bool>("isUpVersionCode", {version});
}
void NativeManager_Android::naiteReView() {
    _jc.CallStatic("naiteReView");
}
std::int64_t NativeManager_Android::getPhoneFreeSize() {
    // Passed on without conversion, so the native side has to answer in megabytes already, the
    // unit the base class computes.
    return _jc.CallStatic<std::int64_t>("getROMAvailableSize");
}
std::string NativeManager_Android::GetSafeArea() {
    return _jc.CallStatic<std::string>("getDisplayMargin");
}
void NativeManager_Android::openHelpshiftView(bool enableContactUs) {
    _jc.CallStatic("openHelpshiftView", {enableContactUs});
}
void NativeManager_Android::OnGameStart() {
    _jc.CallStatic("onGameStart");
}
std::int32_t NativeManager_Android::GetBuildSdkInt() {
    return _jc.CallStatic<std::int32_t>("getBuildSdkInt");
}
std::int32_t NativeManager_Android::GetTotalMemorySize() {
    return _jc.CallStatic<std::int32_t>("getTotalMemorySize");
}
std::int32_t NativeManager_Android::GetFreeMemorySize() {
    return _jc.CallStatic<std::int32_t>("getFreeMemorySize");
}

}  // namespace zef
