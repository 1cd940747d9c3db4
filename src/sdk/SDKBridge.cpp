/*
 * Fills the registry with one family of managers and links native messages to the Lua runtime. A
 * message enters at ReceiveNativeMessage, goes to CallLuaMsg and runs in whatever runtime the
 * stored function gives at that moment. SetScriptRuntime must therefore run before the first
 * message arrives, while InitSDK and CreateSDKMessenger do not depend on each other.
 */
#include "sdk/SDKBridge.h"

#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/loop/Player.h"

namespace zef {

namespace {

// A static inside the function is made on first use, so it is ready however early SetScriptRuntime
// is called.
std::function<lua::LuaRuntime*()>& ScriptRuntime() {
    static std::function<lua::LuaRuntime*()> currentRuntime;
    return currentRuntime;
}

// The managers of one platform family, made in the registry's fixed order.
template <typename Native, typename Ad, typename Analytic, typename Notice, typename Share, typename Account>
void CreateManagers(SDKBridge& bridge) {
    bridge.nativeManager = std::make_shared<Native>();
    bridge.adManager = std::make_shared<Ad>();
    bridge.analyticManager = std::make_shared<Analytic>();
    bridge.noticeManager = std::make_shared<Notice>();
    bridge.shareManager = std::make_shared<Share>();
    bridge.thridAccountManager = std::make_shared<Account>();
}

}  // namespace

void SDKBridge::InitSDK() {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::Android:
            CreateManagers<NativeManager_Android, ADManager_Android, AnalyticManager_Android,
                           NoticeManager_Android, ShareManager_Android, ThirdAccountManager_Android>(*this);
            break;
        case engine::RuntimePlatform::IPhonePlayer:
            CreateManagers<NativeManager_iOS, ADManager_iOS, AnalyticManager_iOS, NoticeManager_iOS,
                           ShareManager_iOS, ThirdAccountManager_iOS>(*this);
            break;
        default:
            CreateManagers<NativeManager, ADManager, AnalyticManager, NoticeManager, ShareManager,
                           ThirdAccountManager>(*this);
            break;
    }
}

void SDKBridge::CreateSDKMessenger() {
    if (isInitSDKMessenger) return;
    engine::Player* player = engine::Player::Current();
    if (player == nullptr) throw std::logic_error("CreateSDKMessenger: no player is running");
    engine::World& world = player->world();
    engine::GameObject* messenger = world.CreateGameObject(std::string(kMessengerName));
    world.DontDestroyOnLoad(messenger);
    messenger->AddComponent<SDKMessengerLogic>();
    // Set last, so that a failure in the steps above leaves it false and a later call tries again.
    isInitSDKMessenger = true;
}

void SDKBridge::SetScriptRuntime(std::function<lua::LuaRuntime*()> currentRuntime) {
    ScriptRuntime() = std::move(currentRuntime);
}

void SDKBridge::SDKMessengerLogic::CallLuaMsg(const std::string& msg) {
    // Calling an empty std::function throws its own error, so it is tested first; both cases then
    // end in the one error below.
    lua::LuaRuntime* runtime = ScriptRuntime() ? ScriptRuntime()() : nullptr;
    if (runtime == nullptr)
        throw std::runtime_error("SDKMessenger: no Lua runtime to run a native message in");
    runtime->DoString(msg, "chunk");
}

bool SDKBridge::SDKMessengerLogic::ReadyForNativeMessages() const {
    // With no function set this answers true, so a message goes on to CallLuaMsg and throws there
    // instead of waiting. Only a function that gives null makes messages wait.
    return !ScriptRuntime() || ScriptRuntime()() != nullptr;
}

bool SDKBridge::SDKMessengerLogic::ReceiveNativeMessage(std::string_view method, const std::string& text) {
    if (method != "CallLuaMsg") return false;
    CallLuaMsg(text);
    return true;
}

}  // namespace zef
