/*
 * Fills the native side with ready-made handlers, so that the Android managers' static calls get
 * answers without a phone. One walk over four install functions serves two purposes: with a plain
 * Installer each handler is registered in NativeSide, and with a table the same walk only records
 * the names and the result flags. A method added to an install function therefore appears in the
 * handlers and in the table alike. The names must match the strings the managers pass to
 * CallStatic.
 */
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

// Installs answers on the native side, or only notes which methods exist (`known`).
class Installer {
  public:
    // The pointer chooses the mode for the installer's whole life: null registers handlers, a
    // table only collects. The table is borrowed and must outlive the installer.
    explicit Installer(engine::NativeMethodTable* known = nullptr) : mKnown(known) {}

    // Wraps a fixed result in a handler that holds its own copy, so each call gives the same value
    // and the handler does not depend on the installer.
    void Answer(std::string_view className, const char* method, NativeResult result) {
        Answer(className, method, [result](const NativeCall&) { return result; });
    }
    void Answer(std::string_view className, const char* method, NativeSide::Handler handler) {
        Add(className, method, true, std::move(handler));
    }
    // Methods without a result: the call shows in the log and does nothing else.
    void Accept(std::string_view className, std::initializer_list<const char*> methods) {
        for (const char* method : methods) {
            // The empty alternative, std::monostate, stands for "no result"; the false flag puts
            // the same fact in the method table.
            Add(className, method, false, [](const NativeCall&) -> NativeResult { return std::monostate{}; });
        }
    }

  private:
    // The single point through which both modes pass. When collecting, the handler is dropped
    // unrun, and naming a method twice keeps the last flag.
    void Add(std::string_view className, const char* method, bool returnsValue, NativeSide::Handler handler) {
        if (mKnown != nullptr) {
            (*mKnown)[std::string(className)][method] = returnsValue;
        } else {
            NativeSide::SetHandler(std::string(className), method, std::move(handler));
        }
    }

    engine::NativeMethodTable* mKnown;
};

// Throws when the call has no arguments or the first is not a string. The reference points into
// the call, so it must not be kept after the handler returns.
const std::string& FirstString(const NativeCall& call) {
    return std::get<std::string>(call.args.at(0));
}

// The three build answers read BuildConfig when they are called, not when they are installed, so
// the configuration need not be ready at installation and later changes show.
void InstallDevice(Installer& to) {
    const auto cls = native_class::kNativeManager;
    // The app reports what it was built as.
    to.Answer(cls, "getAppPackageName",
           [](const NativeCall&) -> NativeResult { return BuildConfig::Instance()->packageName; });
    to.Answer(cls, "getVersionCode",
           [](const NativeCall&) -> NativeResult { return BuildConfig::Instance()->versionCode; });
    to.Answer(cls, "getVersionName",
           [](const NativeCall&) -> NativeResult { return BuildConfig::Instance()->versionName; });
    to.Answer(cls, "getAppName", std::string("Zef Solitaire"));
    to.Answer(cls, "getPluginVersion", std::string("1.0.1"));
    to.Answer(cls, "getDeviceID", std::string("a1b2c3d4e5f60718"));
    to.Answer(cls, "getOpenUDID", std::string("0f1e2d3c4b5a69788796a5b4c3d2e1f0"));
    to.Answer(cls, "getTouristID", std::string("tourist-100001"));
    to.Answer(cls, "getSysLanguage", std::string("en"));
    to.Answer(cls, "getAppInstallTime", std::string("1700000000000"));
    to.Answer(cls, "getAppChannel", std::string("GooglePlay"));
    to.Answer(cls, "getDeviceModel", std::string("Pixel 7"));
    to.Answer(cls, "getDeviceOSVersion", std::string("14"));
    to.Answer(cls, "getNetworkCountryIso", std::string("us"));
    to.Answer(cls, "joinQQGroup", false);
    // The phone is online exactly when this machine is.
    to.Answer(cls, "getInternetConnectionStatus", [](const NativeCall&) -> NativeResult {
        // The comparison becomes 1 when any network is reachable and 0 when none is; it is made
        // afresh on each call.
        return std::int32_t{engine::Application::internetReachability() !=
                            engine::NetworkReachability::NotReachable};
    });
    to.Answer(cls, "isUpLevel21", true);
    to.Answer(cls, "isUpVersionCode", true);
    // The written type decides which kind of number the result holds: 64 bits here, 32 bits for
    // the sizes below.
    to.Answer(cls, "getROMAvailableSize", std::int64_t{4096});
    to.Answer(cls, "getDisplayMargin", std::string("0/0/0/0"));
    to.Answer(cls, "getBuildSdkInt", std::int32_t{34});
    to.Answer(cls, "getTotalMemorySize", std::int32_t{8192});
    to.Answer(cls, "getFreeMemorySize", std::int32_t{3072});
    // The engine's own services stand in for the phone's, so the effect can be seen.
    to.Answer(cls, "openURL", [](const NativeCall& call) -> NativeResult {
        engine::Application::OpenURL(FirstString(call));
        return std::monostate{};
    });
    to.Answer(cls, "copyClipboardByText", [](const NativeCall& call) -> NativeResult {
        engine::Clipboard::SetText(FirstString(call));
        return std::monostate{};
    });
    to.Accept(cls, {"sendMail", "showFirebaseADPN", "vibrate", "reportCrash", "setCrashUserId", "setCrashString",
                 "setCrashBool", "testCrash", "naiteReView", "openHelpshiftView", "onGameStart"});
}

void InstallAds(Installer& to) {
    const auto cls = native_class::kAdsBridge;
    to.Answer(cls, "getConfigConstant", std::string("{}"));
    to.Answer(cls, "isRewardVideoReady", true);
    to.Answer(cls, "isInterstitialReady", true);
    // Differs from the base ADManager, where banners are not ready: with these answers the Android
    // path reports a banner as ready.
    to.Answer(cls, "isBannerReady", true);
    to.Answer(cls, "isInGameAdsReady", false);
    to.Answer(cls, "isShowForm", false);
    to.Accept(cls, {"start", "showRewardVideo", "showInterstitial", "showOpenAds", "useCNServer", "showBanner",
                 "hideBanner", "hideAllAds", "showInGameAds", "hideInGameAds", "setPersonalizedAds",
                 "showForm", "resetForm"});
}

void InstallAnalytics(Installer& to) {
    to.Accept(native_class::kAnalyticsBridge,
           {"setAccount", "onEvent", "setUserProperties", "setOnceProperty", "setAddedProperty",
            "sendFirebaseEvent", "setFirebaseUserProperty", "sendAppsFlyerEvent", "sendFacebookEvent",
            "setOnceProperties", "sendAdSenseShow", "sendAdSenseButtonShow", "sendAdSenseButtonClick",
            "sendAdSenseShowAd", "sendAdSenseRewarded", "levelCompleted", "customEvent"});
}

void InstallNotices(Installer& to) {
    to.Answer(native_class::kNotification, "getPushStatus", true);
    to.Answer(native_class::kNotification, "getPushOpenValue", std::string("-1"));
    to.Accept(native_class::kNotification, {"setPushStatus", "setNotice", "closeNotic"});
    to.Accept(native_class::kFirebaseNotification, {"subscribeToTopic", "unsubscribeFromTopic"});
    to.Accept(native_class::kFacebookManager, {"loginFacebook"});
}

void InstallAll(Installer& to) {
    InstallDevice(to);
    InstallAds(to);
    InstallAnalytics(to);
    InstallNotices(to);
}

}  // namespace

// The local installer may go away afterwards, since no handler refers to it.
void InstallBuiltInNativeAnswers() {
    Installer to;
    InstallAll(to);
}

const engine::NativeMethodTable& NativeMethods() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. Collecting touches no installed handler.
    static const engine::NativeMethodTable known = [] {
        engine::NativeMethodTable table;
        Installer to(&table);
        InstallAll(to);
        return table;
    }();
    return known;
}

}  // namespace zef
