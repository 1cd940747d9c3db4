#include "sdk/BuiltInNativeAnswers.h"

#include <cstdint>
#include <string>

#include "engine/android/NativeSide.h"
#include "engine/app/Application.h"
#include "engine/app/Clipboard.h"
#include "util/BuildConfig.h"
#include "sdk/NativeClassNames.h"

namespace zef {

namespace {

using engine::NativeCall;
using engine::NativeResult;
using engine::NativeSide;

void Answer(std::string_view className, const char* method, NativeResult result) {
    NativeSide::SetHandler(std::string(className), method, [result](const NativeCall&) { return result; });
}

void Answer(std::string_view className, const char* method, NativeSide::Handler handler) {
    NativeSide::SetHandler(std::string(className), method, std::move(handler));
}

// Methods without a result: the call shows in the log and does nothing else.
void Accept(std::string_view className, std::initializer_list<const char*> methods) {
    for (const char* method : methods) Answer(className, method, std::monostate{});
}

const std::string& FirstString(const NativeCall& call) {
    return std::get<std::string>(call.args.at(0));
}

void InstallDevice() {
    const auto cls = native_class::kNativeManager;
    // The app reports what it was built as.
    Answer(cls, "getAppPackageName",
           [](const NativeCall&) -> NativeResult { return BuildConfig::Instance()->packageName; });
    Answer(cls, "getVersionCode",
           [](const NativeCall&) -> NativeResult { return BuildConfig::Instance()->versionCode; });
    Answer(cls, "getVersionName",
           [](const NativeCall&) -> NativeResult { return BuildConfig::Instance()->versionName; });
    Answer(cls, "getAppName", std::string("Zef Solitaire"));
    Answer(cls, "getPluginVersion", std::string("1.0.1"));
    Answer(cls, "getDeviceID", std::string("a1b2c3d4e5f60718"));
    Answer(cls, "getOpenUDID", std::string("0f1e2d3c4b5a69788796a5b4c3d2e1f0"));
    Answer(cls, "getTouristID", std::string("tourist-100001"));
    Answer(cls, "getSysLanguage", std::string("en"));
    Answer(cls, "getAppInstallTime", std::string("1700000000000"));
    Answer(cls, "getAppChannel", std::string("GooglePlay"));
    Answer(cls, "getDeviceModel", std::string("Pixel 7"));
    Answer(cls, "getDeviceOSVersion", std::string("14"));
    Answer(cls, "getNetworkCountryIso", std::string("us"));
    Answer(cls, "joinQQGroup", false);
    // The phone is online exactly when this machine is.
    Answer(cls, "getInternetConnectionStatus", [](const NativeCall&) -> NativeResult {
        return std::int32_t{engine::Application::internetReachability() !=
                            engine::NetworkReachability::NotReachable};
    });
    Answer(cls, "isUpLevel21", true);
    Answer(cls, "isUpVersionCode", true);
    Answer(cls, "getROMAvailableSize", std::int64_t{4096});
    Answer(cls, "getDisplayMargin", std::string("0/0/0/0"));
    Answer(cls, "getBuildSdkInt", std::int32_t{34});
    Answer(cls, "getTotalMemorySize", std::int32_t{8192});
    Answer(cls, "getFreeMemorySize", std::int32_t{3072});
    // The engine's own services stand in for the phone's, so the effect can be seen.
    Answer(cls, "openURL", [](const NativeCall& call) -> NativeResult {
        engine::Application::OpenURL(FirstString(call));
        return std::monostate{};
    });
    Answer(cls, "copyClipboardByText", [](const NativeCall& call) -> NativeResult {
        engine::Clipboard::SetText(FirstString(call));
        return std::monostate{};
    });
    Accept(cls, {"sendMail", "showFirebaseADPN", "vibrate", "reportCrash", "setCrashUserId", "setCrashString",
                 "setCrashBool", "testCrash", "naiteReView", "openHelpshiftView", "onGameStart"});
}

void InstallAds() {
    const auto cls = native_class::kAdsBridge;
    Answer(cls, "getConfigConstant", std::string("{}"));
    Answer(cls, "isRewardVideoReady", true);
    Answer(cls, "isInterstitialReady", true);
    Answer(cls, "isBannerReady", true);
    Answer(cls, "isInGameAdsReady", false);
    Answer(cls, "isShowForm", false);
    Accept(cls, {"start", "showRewardVideo", "showInterstitial", "showOpenAds", "useCNServer", "showBanner",
                 "hideBanner", "hideAllAds", "showInGameAds", "hideInGameAds", "setPersonalizedAds",
                 "showForm", "resetForm"});
}

void InstallAnalytics() {
    Accept(native_class::kAnalyticsBridge,
           {"setAccount", "onEvent", "setUserProperties", "setOnceProperty", "setAddedProperty",
            "sendFirebaseEvent", "setFirebaseUserProperty", "sendAppsFlyerEvent", "sendFacebookEvent",
            "setOnceProperties", "sendAdSenseShow", "sendAdSenseButtonShow", "sendAdSenseButtonClick",
            "sendAdSenseShowAd", "sendAdSenseRewarded", "levelCompleted", "customEvent"});
}

void InstallNotices() {
    Answer(native_class::kNotification, "getPushStatus", true);
    Answer(native_class::kNotification, "getPushOpenValue", std::string("-1"));
    Accept(native_class::kNotification, {"setPushStatus", "setNotice", "closeNotic"});
    Accept(native_class::kFirebaseNotification, {"subscribeToTopic", "unsubscribeFromTopic"});
    Accept(native_class::kFacebookManager, {"loginFacebook"});
}

}  // namespace

void InstallBuiltInNativeAnswers() {
    InstallDevice();
    InstallAds();
    InstallAnalytics();
    InstallNotices();
}

}  // namespace zef
