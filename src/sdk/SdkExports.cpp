/*
 * Describes the SDK services to the Lua binding registry so that scripts can call them.
 * RegisterSdkExports runs one function per group; each names its classes under kNamespace and
 * chains their methods, fields and properties, and the platform variants are then added on top of
 * their base class. Script calls go through pointers to the base methods, so the object held in an
 * SDKBridge field decides which variant runs. Nothing here calls Instance or InitSDK itself. The
 * converter for script values stands first because a template specialization must be declared
 * before code that uses it.
 */
#include "sdk/SdkExports.h"

#include <cmath>
#include <memory>
#include <optional>

#include "lua/bind/Binding.h"
#include "lua/bind/OptionalText.h"
#include "sdk/CrashReporter.h"
#include "sdk/SDKBridge.h"

namespace zef::lua::bind {

// A script value handed to the native side unchanged. The call log shows plain values as
// they are and other values by their Lua type.
template <>
struct Converter<engine::ScriptValue> {
    using Stored = engine::ScriptValue;
    // Only a value that holds a LuaRef, as those made by Get do, goes back as the script's own
    // value; any other content, or none, becomes nil. The pointer form of any_cast gives null on a
    // mismatch instead of throwing.
    static void Push(lua_State* L, const engine::ScriptValue& value) {
        if (const auto* ref = std::any_cast<LuaRef>(&value.value)) {
            ref->Push(L);
        } else {
            lua_pushnil(L);
        }
    }
    // Makes two things from one stack slot: a reference to the Lua value itself and a text for the
    // call log. The reference is taken last, so no step before it may change the slot. The number
    // 5 is logged as 5, true as true and a table as table.
    static engine::ScriptValue Get(lua_State* L, int index) {
        std::string text;
        switch (lua_type(L, index)) {
            case LUA_TSTRING:
                // The log text ends at the first zero byte, because lua_tostring is read as a C
                // string here; the reference still holds the whole value. A slot that is already a
                // string is not changed by this call, so no copy is needed.
                text = engine::Describe(engine::NativeResult(std::string(lua_tostring(L, index))));
                break;
            case LUA_TNUMBER:
                // On a copy: lua_tostring turns the slot it reads into a string.
                lua_pushvalue(L, index);
                // The characters belong to the Lua string on the stack, so they are copied into
                // text before the pop, after which Lua may free them.
                text = lua_tostring(L, -1);
                lua_pop(L, 1);
                break;
            case LUA_TBOOLEAN:
                // lua_tostring gives null for a boolean, so the words are written out here.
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

// The classes below are all registered under this name, so changing it moves them all for the
// scripts.
constexpr const char* kNamespace = "Zef";

// The quoted names are the ones scripts use, so odd spellings such as naiteReView have to stay
// even if the C++ method is renamed. Each Describe belongs to the Method just before it and names
// that method's parameters in order.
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
        .Method("SendMail", lua::bind::TextsOptionalFrom<4>(&N::SendMail))
        .Describe("Opens a mail to address on Android; the three alert texts are not passed on",
                  {"address", "title", "message", "alertTitle", "alertMessage", "alertBtnTitle"})
        .Method("OpenURL", &N::OpenURL)
        .Describe("Opens the address with the system's handler", {"url"})
        .Method("GetSystemLanguage", &N::GetSystemLanguage)
        .Method("GetAppInstallTime", &N::GetAppInstallTime)
        .Method("GetAppChannel", &N::GetAppChannel)
        .Method("GetDeviceModel", &N::GetDeviceModel)
        .Method("GetDeviceOSVersion", &N::GetDeviceOSVersion)
        .Method("GetNetworkCountryIso", &N::GetNetworkCountryIso)
        .Method("ShowFirebaseADPN", &N::ShowFirebaseADPN)
        .Method("SetShareStatus", &N::SetShareStatus)
        .Describe("Does nothing on any platform", {"state"})
        .Method("CopyClipboardByText", &N::CopyClipboardByText)
        .Describe("Sets the copy buffer: on the desktop the process's own, and in a window run (--window) the "
                  "desktop's clipboard too",
                  {"text"})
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
                    // The range is tested before the cast because converting a double that does
                    // not fit an int32 is undefined. 200 passes both tests; 0.5 fails the first
                    // and 3000000000 the second. NaN equals nothing, so it fails the first, and
                    // infinity fails the second. -2147483648 also takes the float path, as its
                    // absolute value is one over the limit.
                    if (duration == std::floor(duration) && std::abs(duration) <= 2147483647.0) {
                        // Both branches need their cast: a plain double converts equally well to
                        // either overload, so the call would be ambiguous.
                        manager.Vibrate(static_cast<std::int32_t>(duration));
                    } else {
                        manager.Vibrate(static_cast<float>(duration));
                    }
                })
        .Describe("Vibrates on Android for a whole-number duration; any other number does nothing",
                  {"duration"})
        .Method("JoinQQGroup", &N::JoinQQGroup)
        .Describe("", {"groupKey"})
        .Method("GetNetWorkStatus", &N::GetNetWorkStatus)
        .Method("IsNetAvailable", &N::IsNetAvailable)
        .Method("ReportCrash", &N::ReportCrash)
        .Describe("Sends a crash report with that text", {"err"})
        .Method("setCrashUserId", &N::setCrashUserId)
        .Describe("The user id of later crash reports", {"userId"})
        .Method("setCrashString", &N::setCrashString)
        .Describe("Sets a text key of later crash reports", {"key", "value"})
        .Method("setCrashBool", &N::setCrashBool)
        .Describe("Sets a boolean key of later crash reports", {"key", "value"})
        .Method("testCrash", &N::testCrash)
        .Method("isUpLevel21", &N::isUpLevel21)
        .Method("isUpVersionCode", &N::isUpVersionCode)
        .Describe("", {"version"})
        .Method("naiteReView", &N::naiteReView)
        .Method("openIDFAView", &N::openIDFAView)
        .Method("openIDFASetView", &N::openIDFASetView)
        .Method("getIDFAStatus", &N::getIDFAStatus)
        .Method("getIDFACanShowPop", &N::getIDFACanShowPop)
        .Method("getPhoneFreeSize", &N::getPhoneFreeSize)
        .Method("GetSafeArea", &N::GetSafeArea)
        .Method("openHelpshiftView", &N::openHelpshiftView)
        .Describe("Opens the help centre", {"enableContactUs"})
        .Method("OnGameStart", &N::OnGameStart)
        .Method("GetBuildSdkInt", &N::GetBuildSdkInt)
        .Method("GetTotalMemorySize", &N::GetTotalMemorySize)
        .Method("GetFreeMemorySize", &N::GetFreeMemorySize);
    // The variants list no methods of their own. The pointers above name virtual methods, so a
    // call on a NativeManager_Android object reaches its override, or the base body where it has
    // none. A new service therefore needs a virtual method in the base and one entry above; a
    // method declared only on a variant would stay out of the scripts' reach.
    registry.Class<NativeManager_Android>(kNamespace, "NativeManager_Android").Base<N>();
    registry.Class<NativeManager_iOS>(kNamespace, "NativeManager_iOS").Base<N>();
}

void RegisterAnalyticManager(lua::BindingRegistry& registry) {
    using A = AnalyticManager;
    // Similar names take different arguments. SetUserProperty, SetUserProperties and
    // SetOnceProperties take one JSON text that holds all the properties, while SetUserOnce,
    // UserAdd and SetFirebaseUserProperty take a single key and its value. A script has to encode
    // its table as JSON before it calls the first three.
    registry.Class<A>(kNamespace, "AnalyticManager")
        .Method("SetAccount", &A::SetAccount)
        .Describe("", {"userId"})
        .Method("OnEvent", lua::bind::TextsOptionalFrom<2>(&A::OnEvent))
        .Describe("data: a JSON text, passed on unread", {"eventName", "data"})
        .Method("SetUserProperty", &A::SetUserProperty)
        .Describe("json: user properties as a JSON text", {"json"})
        .Method("SetUserProperties", &A::SetUserProperties)
        .Describe("data: user properties as a JSON text", {"data"})
        .Method("SetUserOnce", &A::SetUserOnce)
        .Describe("A user property that keeps its first value", {"key", "value"})
        .Method("UserAdd", &A::UserAdd)
        .Describe("Adds value to a numeric user property", {"key", "value"})
        .Method("EndTimedEvent", &A::EndTimedEvent)
        .Describe("Does nothing on any platform", {"eventName"})
        .Method("SetLaunchData", &A::SetLaunchData)
        .Describe("Does nothing on any platform", {"data"})
        .Method("SetNewUser", &A::SetNewUser)
        .Describe("Does nothing on any platform: GetNewUser stays false", {"isNewUser"})
        .Method("GetNewUser", &A::GetNewUser)
        .Method("SendFirebaseEvent", lua::bind::TextsOptionalFrom<2>(&A::SendFirebaseEvent))
        .Describe("", {"eventName", "data"})
        .Method("SetFirebaseUserProperty", &A::SetFirebaseUserProperty)
        .Describe("", {"key", "value"})
        .Method("SendAppsFlyerEvent", lua::bind::TextsOptionalFrom<2>(&A::SendAppsFlyerEvent))
        .Describe("", {"eventName", "data"})
        .Method("SendFacebookEvent", lua::bind::TextsOptionalFrom<2>(&A::SendFacebookEvent))
        .Describe("", {"eventName", "data"})
        .Method("SetOnceProperties", &A::SetOnceProperties)
        .Describe("json: user properties that keep their first values, as a JSON text", {"json"})
        .Method("SendAdSenseShow", &A::SendAdSenseShow)
        .Describe("An ad offer was shown in that place of the game", {"sceneName"})
        .Method("SendAdSenseButtonShow", &A::SendAdSenseButtonShow)
        .Describe("The offer's button was shown", {"sceneName", "buttonName"})
        .Method("SendAdSenseButtonClick", &A::SendAdSenseButtonClick)
        .Describe("The offer's button was clicked", {"sceneName", "buttonName"})
        .Method("SendAdSenseShowAd", &A::SendAdSenseShowAd)
        .Describe("The offered ad was shown", {"sceneName", "buttonName"})
        .Method("SendAdSenseRewarded", &A::SendAdSenseRewarded)
        .Describe("The offered ad's reward was given", {"sceneName", "buttonName"})
        .Method("LevelCompleted", &A::LevelCompleted)
        .Describe("", {"levelType"})
        .Method("CustomEvent", &A::CustomEvent)
        .Describe("A failure on the native side is logged as an error, not raised", {"key", "num"});
    registry.Class<AnalyticManager_Android>(kNamespace, "AnalyticManager_Android").Base<A>();
    registry.Class<AnalyticManager_iOS>(kNamespace, "AnalyticManager_iOS").Base<A>();
}

void RegisterADManager(lua::BindingRegistry& registry) {
    using A = ADManager;
    // The ADPOS_ placements have a getter and no setter, so scripts can read them but not change
    // them. Each read makes a new std::string from the C++ constant.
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
        .Describe("Does nothing on any platform", {"bannerId"})
        .Method("SetVideoId", &A::SetVideoId)
        .Describe("Does nothing on any platform", {"videoId"})
        .Method("SetAdControlData", &A::SetAdControlData)
        .Describe("Does nothing on any platform", {"data"})
        .Method("GetConfigConstant", &A::GetConfigConstant)
        .Method("IsRewardVideoReady", &A::IsRewardVideoReady)
        .Method("ShowRewardVideo", lua::bind::TextsOptionalFrom<1>(&A::ShowRewardVideo))
        .Describe("fromScene names the part of the game that asks for the ad", {"fromScene"})
        .Method("IsInterstitialReady", &A::IsInterstitialReady)
        .Method("ShowInterstitial", lua::bind::TextsOptionalFrom<1>(&A::ShowInterstitial))
        .Describe("fromScene names the part of the game that asks for the ad", {"fromScene"})
        .Method("ShowOpenAD", lua::bind::TextsOptionalFrom<1>(&A::ShowOpenAD))
        .Describe("fromScene names the part of the game that asks for the ad", {"fromScene"})
        .Method("UseCNServer", &A::UseCNServer)
        .Method("IsBannerReady", &A::IsBannerReady)
        .Method("ShowBannerAD", &A::ShowBannerAD)
        .Describe("posType: one of the ADPOS_ placements", {"posType"})
        .Method("HideBannerAD", &A::HideBannerAD)
        .Method("HideAllAds", &A::HideAllAds)
        .Method("ShowInGameAD", &A::ShowInGameAD)
        .Describe("config is passed on to the native side unchanged", {"config"})
        .Method("HideInGameAD", &A::HideInGameAD)
        .Method("IsInGameADReady", &A::IsInGameADReady)
        .Method("ShareGame", &A::ShareGame)
        .Describe("Does nothing on any platform", {"config"})
        .Method("SetPersonalizedAds", &A::SetPersonalizedAds)
        .Describe("", {"open"})
        .Method("IsShowForm", &A::IsShowForm)
        .Method("ShowForm", &A::ShowForm)
        .Method("ResetForm", &A::ResetForm);
    registry.Class<ADManager_Android>(kNamespace, "ADManager_Android").Base<A>();
    registry.Class<ADManager_iOS>(kNamespace, "ADManager_iOS").Base<A>();
}

void RegisterNoticeManager(lua::BindingRegistry& registry) {
    using N = NoticeManager;
    using Param = N::RegisterNoticeParam;
    // New gives the script a shared_ptr, so the record lives as long as something holds it. Its
    // texts start empty and repeatInterval starts at 0. RegisterNotification takes four separate
    // values, so a script must read them out of the record itself.
    registry.Class<Param>(kNamespace, "RegisterNoticeParam")
        .Static("New", [] { return std::make_shared<Param>(); })
        .Field("message", &Param::message)
        .Field("tag", &Param::tag)
        .Field("fireTime", &Param::fireTime)
        .Field("repeatInterval", &Param::repeatInterval);
    // RegisterNotification takes the tag first and EveryDayLocalNotification the message first.
    // Both are texts, so a script that mixes them up gets no type error. Only the Android variant
    // schedules anything; on the others the call has no effect.
    registry.Class<N>(kNamespace, "NoticeManager")
        .Method("SubscribeToTopic", &N::SubscribeToTopic)
        .Describe("", {"tag", "topic"})
        .Method("UnsubscribeFromTopic", &N::UnsubscribeFromTopic)
        .Describe("", {"tag"})
        .Method("SetPushState", &N::SetPushState)
        .Describe("Switches push messages on or off", {"isOpen"})
        .Method("GetPushState", &N::GetPushState)
        .Method("GetPushOpenValue", &N::GetPushOpenValue)
        .Method("PushCallBack", &N::PushCallBack)
        .Describe("Does nothing on any platform", {"resultJson"})
        .Method("InitNotifiction", &N::InitNotifiction)
        .Method("EveryDayLocalNotification", &N::EveryDayLocalNotification)
        .Describe("Does nothing on any platform", {"message", "tag", "fireTime", "repeatInterval"})
        .Method("CancelEveryDayLocalNotification", &N::CancelEveryDayLocalNotification)
        .Describe("Does nothing on any platform", {"tag"})
        .Method("RegisterNotification", &N::RegisterNotification)
        .Describe(
            "Schedules the notice named tag, fireTimeSinceNow from now; message and repeatInterval are not "
            "passed on",
            {"tag", "message", "fireTimeSinceNow", "repeatInterval"})
        .Method("CancelNotification", lua::bind::TextsOptionalFrom<1>(&N::CancelNotification))
        .Describe("Withdraws the notice registered under tag", {"tag"});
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
    // No methods are listed for sharing, so scripts can hold a share manager or put one in the
    // registry's field, but have nothing of its own to call.
    registry.Class<ShareManager>(kNamespace, "ShareManager");
    registry.Class<ShareManager_Android>(kNamespace, "ShareManager_Android").Base<ShareManager>();
    registry.Class<ShareManager_iOS>(kNamespace, "ShareManager_iOS").Base<ShareManager>();
}

// The registry's manager fields: the scripts may replace a manager, or clear it with nil.
template <typename M>
auto ManagerGetter(std::shared_ptr<M> SDKBridge::*field) {
    // The lambda keeps which field to read, not a manager, so it gives the current one even after
    // InitSDK has replaced it. The shared_ptr is returned by value, so whoever holds the result
    // keeps that manager alive after it leaves the field.
    return [field](const SDKBridge& bridge) { return bridge.*field; };
}
template <typename M>
auto ManagerSetter(std::shared_ptr<M> SDKBridge::*field) {
    return [field](SDKBridge& bridge, std::optional<std::shared_ptr<M>> manager) {
        // A nil arrives as an empty optional and becomes a null pointer, which leaves the field as
        // it was before the first InitSDK. The old manager is destroyed here if nothing else holds
        // it.
        bridge.*field = manager.value_or(nullptr);
    };
}

void RegisterBridge(lua::BindingRegistry& registry) {
    using Messenger = SDKBridge::SDKMessengerLogic;
    // Scripts can also write isInitSDKMessenger, and CreateSDKMessenger tests only this flag, not
    // whether the object exists. Writing true before the first call keeps the object from being
    // made; writing false lets the next call make another. The manager names must match what
    // scripts use, thridAccountManager included.
    registry.Class<SDKBridge>(kNamespace, "SDKBridge")
        .StaticProperty("Instance", &SDKBridge::Instance)
        .Static("GetInstance", &SDKBridge::GetInstance)
        .StaticProperty(
            "isInitSDKMessenger", [] { return SDKBridge::isInitSDKMessenger; },
            [](bool made) { SDKBridge::isInitSDKMessenger = made; })
        .Static("CreateSDKMessenger", &SDKBridge::CreateSDKMessenger)
        .Describe("Makes, once, the object \"SDKMessenger\" that receives native messages")
        .Property("nativeManager", ManagerGetter(&SDKBridge::nativeManager), ManagerSetter(&SDKBridge::nativeManager))
        .Property("adManager", ManagerGetter(&SDKBridge::adManager), ManagerSetter(&SDKBridge::adManager))
        .Property("analyticManager", ManagerGetter(&SDKBridge::analyticManager),
                  ManagerSetter(&SDKBridge::analyticManager))
        .Property("noticeManager", ManagerGetter(&SDKBridge::noticeManager), ManagerSetter(&SDKBridge::noticeManager))
        .Property("shareManager", ManagerGetter(&SDKBridge::shareManager), ManagerSetter(&SDKBridge::shareManager))
        .Property("thridAccountManager", ManagerGetter(&SDKBridge::thridAccountManager),
                  ManagerSetter(&SDKBridge::thridAccountManager))
        .Method("InitSDK", &SDKBridge::InitSDK)
        .Describe("Makes the managers for this platform, replacing any made before");
    // A script that calls CallLuaMsg takes the same path as a native message: the text runs in the
    // current runtime, and an error comes back to the caller. ReceiveNativeMessage and
    // ReadyForNativeMessages are not listed, as they serve the native side.
    registry.Class<Messenger>(kNamespace, "SDKMessengerLogic")
        .Base<engine::Component>()
        .Method("CallLuaMsg", &Messenger::CallLuaMsg)
        .Describe("Runs msg as a Lua chunk in the global environment", {"msg"});
}

void RegisterCrashReporter(lua::BindingRegistry& registry) {
    // The reporter can be reached as the property Instance or through the function GetInstance.
    // HandleMessage takes the stack trace as its second argument although reports go without it,
    // so type has to stay third.
    registry.Class<CrashReporter>(kNamespace, "CrashReporter")
        .StaticProperty("Instance", &CrashReporter::Instance)
        .Static("GetInstance", &CrashReporter::GetInstance)
        .Method("InitCrashReport", &CrashReporter::InitCrashReport)
        .Method("SetResVersion", &CrashReporter::SetResVersion)
        .Describe("Tags later crash reports with the loaded resource version")
        .Method("HandleMessage", &CrashReporter::HandleMessage)
        .Describe("Reports errors, exceptions and tween-error warnings as crashes, without the stack",
                  {"logString", "logStackTrace", "type"});
}

}  // namespace

// The way in from outside, since the functions above are in an unnamed namespace. A new group of
// classes needs its own function and a call here, or the scripts will not see it.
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
