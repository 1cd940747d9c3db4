#pragma once
// The one registry of the platform services. InitSDK picks, by the platform the engine
// reports, the variant of every service manager (Android, iOS, or the base classes elsewhere)
// and replaces the managers each time it runs; the fields are empty before the first call.
// The scripts may read and replace every field.
//
// It also owns the scene object "SDKMessenger" through which the native side sends messages
// to the scripts: each message is Lua source text, run as the chunk "chunk" in the global
// environment of the current runtime. The scripts make the object (CreateSDKMessenger) when
// they are ready; a message sent before that is lost. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/android/NativeSide.h"
#include "engine/object/Component.h"
#include "lua/LuaRuntime.h"
#include "sdk/ADManager.h"
#include "sdk/AnalyticManager.h"
#include "sdk/NativeManager.h"
#include "sdk/NoticeManager.h"
#include "sdk/ShareManager.h"
#include "sdk/ThirdAccountManager.h"
#include "util/Singleton.h"

namespace zef {

class SDKBridge : public Singleton<SDKBridge> {
    friend class SingletonCreator;

  public:
    static constexpr std::string_view kMessengerName = "SDKMessenger";

    // The receiving end of native messages, on the "SDKMessenger" object.
    class SDKMessengerLogic : public engine::Component, public engine::NativeMessageReceiver {
      public:
        // Runs `msg` as a Lua chunk; its errors are raised to the caller, uncaught.
        void CallLuaMsg(const std::string& msg);
        bool ReceiveNativeMessage(std::string_view method, const std::string& text) override;
        // Not while the script runtime function gives no runtime (a world being replaced).
        bool ReadyForNativeMessages() const override;
    };

    static std::shared_ptr<SDKBridge> GetInstance() { return Instance(); }

    // Set once the messenger object is made; never cleared.
    static inline bool isInitSDKMessenger = false;

    std::shared_ptr<NativeManager> nativeManager;
    std::shared_ptr<ADManager> adManager;
    std::shared_ptr<AnalyticManager> analyticManager;
    std::shared_ptr<NoticeManager> noticeManager;
    std::shared_ptr<ShareManager> shareManager;
    std::shared_ptr<ThirdAccountManager> thridAccountManager;

    // Makes no native call: the Android managers only open their class handles.
    void InitSDK();

    // Makes the "SDKMessenger" object (kept across scene changes) once; later calls do nothing.
    static void CreateSDKMessenger();

    // Where messages run: the shell gives the current runtime of its Lua manager, asked at
    // each message because a restart replaces the runtime; none while a world is being
    // replaced, and the messages wait for the next.
    static void SetScriptRuntime(std::function<lua::LuaRuntime*()> currentRuntime);

  private:
    SDKBridge() = default;
};

}  // namespace zef
