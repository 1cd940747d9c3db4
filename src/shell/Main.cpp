/*
 * Drives the scripts' application from engine events. Start sets up the SDK, crash reports and the
 * hot-update check before StartLuaGame loads the scripts. Update, LateUpdate and pause events then
 * go through CallApplication, which compares the world number saved at load with LuaManager's
 * before and after the script call. A soft restart runs from the willRestart flag through
 * NextRestartGame back into StartLuaGame.
 */
#include "shell/Main.h"

#include "debug/DebugShowFPS.h"
#include "engine/app/Application.h"
#include "engine/app/Input.h"
#include "engine/app/Screen.h"
#include "engine/loop/Player.h"
#include "engine/loop/Time.h"
#include "hotupdate/HotCandyManager.h"
#include "res/ResManager.h"
#include "sdk/CrashReporter.h"
#include "sdk/SDKBridge.h"
#include "shell/LuaApplication.h"
#include "shell/LuaManager.h"
#include "util/BuildConfig.h"
#include "util/Log.h"

namespace zef {

namespace {
bool IsDesktopPlayer() {
    const auto platform = engine::Application::platform();
    return platform == engine::RuntimePlatform::WindowsPlayer ||
           platform == engine::RuntimePlatform::OSXPlayer;
}

// Runs steps of a start; what they throw goes on to the caller and is kept in `failure`.
template <typename Steps>
void KeepingFailure(std::exception_ptr& failure, Steps&& steps) {
    try {
        steps();
    } catch (...) {
        // The bare throw passes on the same exception, so the caller's remaining steps are skipped
        // while the reason stays readable afterwards.
        failure = std::current_exception();
        throw;
    }
}
}  // namespace

void Main::Awake() {
    engine::Player* player = engine::Player::Current();
    player->SetVSyncCount(0);
    player->SetTargetFrameRate(60);
}

void Main::Start() {
    widthInPixels = static_cast<float>(engine::Screen::width());
    heightInPixels = static_cast<float>(engine::Screen::height());
    // The size fields were filled before this call, so a window that takes the new size is noticed
    // by ScreenSizeChanged in a later Update.
    if (IsDesktopPlayer()) engine::Screen::SetResolution(640, 1136, false);
    KeepingFailure(mStartFailure, [] {
        SDKBridge::Instance()->InitSDK();
        CrashReporter::Instance()->InitCrashReport();
        HotCandyManager::CheckStartGame();
    });
    StartLuaGame();
    if (BuildConfig::Instance()->debug) AddDebugOverlays();
}

void Main::AddDebugOverlays() {
    gameObject()->AddComponent<DebugShowFPS>();
    if (engine::GameObject* canvas = gameObject()->world().Find("Canvas")) canvas->AddComponent<DebugNotchScreen>();
}

void Main::StartLuaGame() {
    // Dropped before loading, so a load that throws leaves no application bound and
    // CallApplication has nothing to call.
    luaApplication.reset();
    mStartFailure = nullptr;
    KeepingFailure(mStartFailure, [this] {
        ResManager::Instance()->Init();  // it sends the content version to crash reports
        lua::LuaRuntime* runtime = LuaManager::ForNewWorld()->LuaRuntime();
        // Taken before loading: a world whose scripts failed to load is not tried again.
        mApplicationWorld = LuaManager::ScriptWorld();
        LuaManager::MarkScriptsStarted();
        runtime->DoString("require 'Application'", "chunk");
        // The chunk may have replaced the runtime while it ran; `runtime` would then point at the
        // old one and must not be used further.
        if (!ScriptWorldStands()) return;
        auto table = runtime->Global().Get<lua::LuaTable>("Application");
        luaApplication = std::make_shared<LuaApplication>(runtime->BindInterface(table));
    });
}

bool Main::ScriptWorldStands() {
    if (!IsAlive()) return false;
    if (mApplicationWorld == LuaManager::ScriptWorld()) return true;
    luaApplication.reset();
    return false;
}

// The second check catches an operation that itself replaced the world. With no application bound
// the result is still true as long as the world stands, so Update goes on to its restart step even
// after a failed load.
template <typename Operation>
bool Main::CallApplication(Operation operation) {
    if (!ScriptWorldStands()) return false;
    if (luaApplication) operation(*luaApplication);
    return ScriptWorldStands();
}

void Main::Update() {
    // The runtime was replaced outside the restart routine: its scripts load now.
    if (mApplicationWorld != LuaManager::ScriptWorld()) StartLuaGame();
    const float dt = engine::Time::deltaTime();
    if (!CallApplication([dt](IApplication& application) { application.update(dt); })) return;
    if (ScreenSizeChanged() &&
        !CallApplication([](IApplication& application) { application.onSizeChange(); })) {
        return;
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) &&
        !CallApplication([](IApplication& application) { application.onKeyBack(); })) {
        return;
    }
    if (LuaManager::willRestart) {
        // Cleared first, so the next frame does not start a second routine for the same request.
        // Without an application, script calls pause until StartLuaGame binds the new one.
        LuaManager::willRestart = false;
        luaApplication.reset();
        StartRoutine(NextRestartGame());
    }
}

// Storing the new size makes one change count once: going from 640 x 1136 to 1136 x 640 gives
// true, and the next call false.
bool Main::ScreenSizeChanged() {
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    if (width == widthInPixels && height == heightInPixels) return false;
    widthInPixels = width;
    heightInPixels = height;
    return true;
}

void Main::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    CallApplication([dt](IApplication& application) { application.lateUpdate(dt); });
}

void Main::OnApplicationPause(bool paused) {
    CallApplication([paused](IApplication& application) {
        if (paused) {
            application.onEnterBackground();
        } else {
            application.onEnterForeground();
        }
    });
}

engine::Routine Main::NextRestartGame() {
    co_await engine::NextFrame{};
    Log::I("****** RestartGame ******");
    // Must come before StartLuaGame, which takes the manager's current runtime and records its
    // world number.
    LuaManager::ReallyRestartGame();
    HotCandyManager::CheckStartGame();
    StartLuaGame();
}

}  // namespace zef
