#include "sdk/SdkExports.h"

#include <cmath>

#include "lua/bind/Binding.h"
#include "sdk/SDKBridge.h"

namespace zef {

namespace {

constexpr const char* kNamespace = "Zef";

void RegisterNativeManager(lua::BindingRegistry& registry) {
    using N = NativeManager;
    registry.Class<N>(kNamespace, "NativeManager")
        .Method("IsIPhoneX", &N::IsIPhoneX)
        .Method("GetPackageName", &N::GetPackageName)
        .Method("GetAppName", &N::GetAppName)
        .Method("GetVersionCode", &N::GetVersionCode)
        .Method("GetVersionName", &N::GetVersionName)
        .Method("GetPluginVersion", &N::GetPluginVersion)
        .Method("GetDeviceID", &N::GetDeviceID)
        .Method("GetOpenUDID", &N::GetOpenUDID)
        .Method("GetTouristID", &N::GetTouristID)
        .Method("GetPraiseUrl", &N::GetPraiseUrl)
        .Method("SendMail", &N::SendMail)
        .Method("OpenURL", &N::OpenURL)
        .Method("GetSystemLanguage", &N::GetSystemLanguage)
        .Method("GetAppInstallTime", &N::GetAppInstallTime)
        .Method("GetAppChannel", &N::GetAppChannel)
        .Method("GetDeviceModel", &N::GetDeviceModel)
        .Method("GetDeviceOSVersion", &N::GetDeviceOSVersion)
        .Method("GetNetworkCountryIso", &N::GetNetworkCountryIso)
        .Method("ShowFirebaseADPN", &N::ShowFirebaseADPN)
        .Method("SetShareStatus", &N::SetShareStatus)
        .Method("CopyClipboardByText", &N::CopyClipboardByText)
        .Method("StartRecording", &N::StartRecording)
        .Method("StopRecording", &N::StopRecording)
        .Method("PauseRecording", &N::PauseRecording)
        .Method("ResumeRecording", &N::ResumeRecording)
        .Method("PlayLastRecording", &N::PlayLastRecording)
        .Method("GetFilePath", &N::GetFilePath)
        .Method("IsSupportedEveryPlay", &N::IsSupportedEveryPlay)
        .Method("IsRecordingSupportedEveryPlay", &N::IsRecordingSupportedEveryPlay)
        .Method("ShareImage", &N::ShareImage)
        .Method("ShareVideo", &N::ShareVideo)
        .Method("SendAuthLogin", &N::SendAuthLogin)
        .Method("IsSupportedDouyinShare", &N::IsSupportedDouyinShare)
        .Method("IsInstalledDouyin", &N::IsInstalledDouyin)
        .Method("GetUserID", &N::GetUserID)
        // Lua has one number type: a whole number takes the integer overload (the one that
        // reaches the native side), any other the float one.
        .Method("Vibrate",
                [](N& manager, double duration) {
                    if (duration == std::floor(duration) && std::abs(duration) <= 2147483647.0) {
                        manager.Vibrate(static_cast<std::int32_t>(duration));
                    } else {
                        manager.Vibrate(static_cast<float>(duration));
                    }
                })
        .Method("JoinQQGroup", &N::JoinQQGroup)
        .Method("GetNetWorkStatus", &N::GetNetWorkStatus)
        .Method("IsNetAvailable", &N::IsNetAvailable)
        .Method("ReportCrash", &N::ReportCrash)
        .Method("setCrashUserId", &N::setCrashUserId)
        .Method("setCrashString", &N::setCrashString)
        .Method("setCrashBool", &N::setCrashBool)
        .Method("testCrash", &N::testCrash)
        .Method("isUpLevel21", &N::isUpLevel21)
        .Method("isUpVersionCode", &N::isUpVersionCode)
        .Method("naiteReView", &N::naiteReView)
        .Method("openIDFAView", &N::openIDFAView)
        .Method("openIDFASetView", &N::openIDFASetView)
        .Method("getIDFAStatus", &N::getIDFAStatus)
        .Method("getIDFACanShowPop", &N::getIDFACanShowPop)
        .Method("getPhoneFreeSize", &N::getPhoneFreeSize)
        .Method("GetSafeArea", &N::GetSafeArea)
        .Method("openHelpshiftView", &N::openHelpshiftView)
        .Method("OnGameStart", &N::OnGameStart)
        .Method("GetBuildSdkInt", &N::GetBuildSdkInt)
        .Method("GetTotalMemorySize", &N::GetTotalMemorySize)
        .Method("GetFreeMemorySize", &N::GetFreeMemorySize);
    registry.Class<NativeManager_Android>(kNamespace, "NativeManager_Android").Base<N>();
    registry.Class<NativeManager_iOS>(kNamespace, "NativeManager_iOS").Base<N>();
}

void RegisterAnalyticManager(lua::BindingRegistry& registry) {
    using A = AnalyticManager;
    registry.Class<A>(kNamespace, "AnalyticManager")
        .Method("SetAccount", &A::SetAccount)
        .Method("OnEvent", &A::OnEvent)
        .Method("SetUserProperty", &A::SetUserProperty)
        .Method("SetUserProperties", &A::SetUserProperties)
        .Method("SetUserOnce", &A::SetUserOnce)
        .Method("UserAdd", &A::UserAdd)
        .Method("EndTimedEvent", &A::EndTimedEvent)
        .Method("SetLaunchData", &A::SetLaunchData)
        .Method("SetNewUser", &A::SetNewUser)
        .Method("GetNewUser", &A::GetNewUser)
        .Method("SendFirebaseEvent", &A::SendFirebaseEvent)
        .Method("SetFirebaseUserProperty", &A::SetFirebaseUserProperty)
        .Method("SendAppsFlyerEvent", &A::SendAppsFlyerEvent)
        .Method("SendFacebookEvent", &A::SendFacebookEvent)
        .Method("SetOnceProperties", &A::SetOnceProperties)
        .Method("SendAdSenseShow", &A::SendAdSenseShow)
        .Method("SendAdSenseButtonShow", &A::SendAdSenseButtonShow)
        .Method("SendAdSenseButtonClick", &A::SendAdSenseButtonClick)
        .Method("SendAdSenseShowAd", &A::SendAdSenseShowAd)
        .Method("SendAdSenseRewarded", &A::SendAdSenseRewarded)
        .Method("LevelCompleted", &A::LevelCompleted)
        .Method("CustomEvent", &A::CustomEvent);
    registry.Class<AnalyticManager_Android>(kNamespace, "AnalyticManager_Android").Base<A>();
    registry.Class<AnalyticManager_iOS>(kNamespace, "AnalyticManager_iOS").Base<A>();
}

void RegisterBridge(lua::BindingRegistry& registry) {
    registry.Class<SDKBridge>(kNamespace, "SDKBridge")
        .StaticProperty("Instance", &SDKBridge::Instance)
        .Static("GetInstance", &SDKBridge::GetInstance)
        .Field("nativeManager", &SDKBridge::nativeManager)
        .Field("analyticManager", &SDKBridge::analyticManager)
        .Method("InitSDK", &SDKBridge::InitSDK);
}

}  // namespace

void RegisterSdkExports(lua::BindingRegistry& registry) {
    RegisterNativeManager(registry);
    RegisterAnalyticManager(registry);
    RegisterBridge(registry);
}

}  // namespace zef
