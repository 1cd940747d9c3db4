#include "sdk/SdkExports.h"

#include <cmath>

#include "lua/bind/Binding.h"
#include "sdk/CrashReporter.h"
#include "sdk/SDKBridge.h"

namespace zef::lua::bind {

// A script value handed to the native side unchanged. The call log shows plain values as
// they are and other values by their Lua type.
template <>
struct Converter<engine::ScriptValue> {
    using Stored = engine::ScriptValue;
    static void Push(lua_State* L, const engine::ScriptValue& value) {
        if (const auto* ref = std::any_cast<LuaRef>(&value.value)) {
            ref->Push(L);
        } else {
            lua_pushnil(L);
        }
    }
    static engine::ScriptValue Get(lua_State* L, int index) {
        std::string text;
        switch (lua_type(L, index)) {
            case LUA_TSTRING:
                text = engine::Describe(engine::NativeResult(std::string(lua_tostring(L, index))));
                break;
            case LUA_TNUMBER:
                // On a copy: lua_tostring turns the slot it reads into a string.
                lua_pushvalue(L, index);
                text = lua_tostring(L, -1);
                lua_pop(L, 1);
                break;
            case LUA_TBOOLEAN:
                text = lua_toboolean(L, index) ? "true" : "false";
                break;
            default:
                text = luaL_typename(L, index);
                break;
        }
        return {LuaRef::At(L, index), std::move(text)};
    }
};

}  // namespace zef::lua::bind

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

void RegisterADManager(lua::BindingRegistry& registry) {
    using A = ADManager;
    registry.Class<A>(kNamespace, "ADManager")
        .StaticProperty("ADPOS_BOTTOM", [] { return std::string(A::ADPOS_BOTTOM); })
        .StaticProperty("ADPOS_BOTTOM_LEFT", [] { return std::string(A::ADPOS_BOTTOM_LEFT); })
        .StaticProperty("ADPOS_BOTTOM_RIGHT", [] { return std::string(A::ADPOS_BOTTOM_RIGHT); })
        .StaticProperty("ADPOS_TOP", [] { return std::string(A::ADPOS_TOP); })
        .StaticProperty("ADPOS_TOP_LEFT", [] { return std::string(A::ADPOS_TOP_LEFT); })
        .StaticProperty("ADPOS_TOP_RIGHT", [] { return std::string(A::ADPOS_TOP_RIGHT); })
        .StaticProperty("ADPOS_TADPOS_NONEOP", [] { return std::string(A::ADPOS_TADPOS_NONEOP); })
        .Method("Start", &A::Start)
        .Method("SetBannerId", &A::SetBannerId)
        .Method("SetVideoId", &A::SetVideoId)
        .Method("SetAdControlData", &A::SetAdControlData)
        .Method("GetConfigConstant", &A::GetConfigConstant)
        .Method("IsRewardVideoReady", &A::IsRewardVideoReady)
        .Method("ShowRewardVideo", &A::ShowRewardVideo)
        .Method("IsInterstitialReady", &A::IsInterstitialReady)
        .Method("ShowInterstitial", &A::ShowInterstitial)
        .Method("ShowOpenAD", &A::ShowOpenAD)
        .Method("UseCNServer", &A::UseCNServer)
        .Method("IsBannerReady", &A::IsBannerReady)
        .Method("ShowBannerAD", &A::ShowBannerAD)
        .Method("HideBannerAD", &A::HideBannerAD)
        .Method("HideAllAds", &A::HideAllAds)
        .Method("ShowInGameAD", &A::ShowInGameAD)
        .Method("HideInGameAD", &A::HideInGameAD)
        .Method("IsInGameADReady", &A::IsInGameADReady)
        .Method("ShareGame", &A::ShareGame)
        .Method("SetPersonalizedAds", &A::SetPersonalizedAds)
        .Method("IsShowForm", &A::IsShowForm)
        .Method("ShowForm", &A::ShowForm)
        .Method("ResetForm", &A::ResetForm);
    registry.Class<ADManager_Android>(kNamespace, "ADManager_Android").Base<A>();
    registry.Class<ADManager_iOS>(kNamespace, "ADManager_iOS").Base<A>();
}

void RegisterNoticeManager(lua::BindingRegistry& registry) {
    using N = NoticeManager;
    using Param = N::RegisterNoticeParam;
    registry.Class<Param>(kNamespace, "RegisterNoticeParam")
        .Static("New", [] { return std::make_shared<Param>(); })
        .Field("message", &Param::message)
        .Field("tag", &Param::tag)
        .Field("fireTime", &Param::fireTime)
        .Field("repeatInterval", &Param::repeatInterval);
    registry.Class<N>(kNamespace, "NoticeManager")
        .Method("SubscribeToTopic", &N::SubscribeToTopic)
        .Method("UnsubscribeFromTopic", &N::UnsubscribeFromTopic)
        .Method("SetPushState", &N::SetPushState)
        .Method("GetPushState", &N::GetPushState)
        .Method("GetPushOpenValue", &N::GetPushOpenValue)
        .Method("PushCallBack", &N::PushCallBack)
        .Method("InitNotifiction", &N::InitNotifiction)
        .Method("EveryDayLocalNotification", &N::EveryDayLocalNotification)
        .Method("CancelEveryDayLocalNotification", &N::CancelEveryDayLocalNotification)
        .Method("RegisterNotification", &N::RegisterNotification)
        .Method("CancelNotification", &N::CancelNotification);
    registry.Class<NoticeManager_Android>(kNamespace, "NoticeManager_Android").Base<N>();
    registry.Class<NoticeManager_iOS>(kNamespace, "NoticeManager_iOS").Base<N>();
}

void RegisterAccountAndShare(lua::BindingRegistry& registry) {
    registry.Class<ThirdAccountManager>(kNamespace, "ThirdAccountManager")
        .Method("FacebookLogin", &ThirdAccountManager::FacebookLogin);
    registry.Class<ThirdAccountManager_Android>(kNamespace, "ThirdAccountManager_Android")
        .Base<ThirdAccountManager>();
    registry.Class<ThirdAccountManager_iOS>(kNamespace, "ThirdAccountManager_iOS")
        .Base<ThirdAccountManager>();
    registry.Class<ShareManager>(kNamespace, "ShareManager");
    registry.Class<ShareManager_Android>(kNamespace, "ShareManager_Android").Base<ShareManager>();
    registry.Class<ShareManager_iOS>(kNamespace, "ShareManager_iOS").Base<ShareManager>();
}

void RegisterBridge(lua::BindingRegistry& registry) {
    using Messenger = SDKBridge::SDKMessengerLogic;
    registry.Class<SDKBridge>(kNamespace, "SDKBridge")
        .StaticProperty("Instance", &SDKBridge::Instance)
        .Static("GetInstance", &SDKBridge::GetInstance)
        .StaticProperty(
            "isInitSDKMessenger", [] { return SDKBridge::isInitSDKMessenger; },
            [](bool made) { SDKBridge::isInitSDKMessenger = made; })
        .Static("CreateSDKMessenger", &SDKBridge::CreateSDKMessenger)
        .Field("nativeManager", &SDKBridge::nativeManager)
        .Field("adManager", &SDKBridge::adManager)
        .Field("analyticManager", &SDKBridge::analyticManager)
        .Field("noticeManager", &SDKBridge::noticeManager)
        .Field("shareManager", &SDKBridge::shareManager)
        .Field("thridAccountManager", &SDKBridge::thridAccountManager)
        .Method("InitSDK", &SDKBridge::InitSDK);
    registry.Class<Messenger>(kNamespace, "SDKMessengerLogic")
        .Base<engine::Component>()
        .Method("CallLuaMsg", &Messenger::CallLuaMsg);
}

void RegisterCrashReporter(lua::BindingRegistry& registry) {
    registry.Class<CrashReporter>(kNamespace, "CrashReporter")
        .StaticProperty("Instance", &CrashReporter::Instance)
        .Static("GetInstance", &CrashReporter::GetInstance)
        .Method("InitCrashReport", &CrashReporter::InitCrashReport)
        .Method("SetResVersion", &CrashReporter::SetResVersion)
        .Method("HandleMessage", &CrashReporter::HandleMessage);
}

}  // namespace

void RegisterSdkExports(lua::BindingRegistry& registry) {
    RegisterNativeManager(registry);
    RegisterADManager(registry);
    RegisterAnalyticManager(registry);
    RegisterNoticeManager(registry);
    RegisterAccountAndShare(registry);
    RegisterBridge(registry);
    RegisterCrashReporter(registry);
}

}  // namespace zef
