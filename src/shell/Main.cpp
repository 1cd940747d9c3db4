#include "shell/Main.h"

#include "engine/app/Application.h"
#include "engine/app/Input.h"
#include "engine/app/Screen.h"
#include "engine/loop/Player.h"
#include "engine/loop/Time.h"
#include "res/ResManager.h"
#include "shell/LuaApplication.h"
#include "shell/LuaManager.h"
#include "util/Log.h"

namespace zef {

namespace {
bool IsDesktopPlayer() {
    const auto platform = engine::Application::platform();
    return platform == engine::RuntimePlatform::WindowsPlayer ||
           platform == engine::RuntimePlatform::OSXPlayer;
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
    if (IsDesktopPlayer()) engine::Screen::SetResolution(640, 1136, false);
    StartLuaGame();
}

void Main::StartLuaGame() {
    luaApplication.reset();
    mStartFailure = nullptr;
    try {
        ResManager::Instance()->Init();
        lua::LuaRuntime* runtime = LuaManager::Instance()->LuaRuntime();
        // Taken before loading: a world whose scripts failed to load is not tried again.
        mApplicationWorld = LuaManager::ScriptWorld();
        runtime->DoString("require 'Application'", "chunk");
        if (!ScriptWorldStands()) return;
        auto table = runtime->Global().Get<lua::LuaTable>("Application");
        luaApplication = std::make_shared<LuaApplication>(runtime->BindInterface(table));
    } catch (...) {
        mStartFailure = std::current_exception();
        throw;
    }
}

bool Main::ScriptWorldStands() {
    if (!IsAlive()) return false;
    if (mApplicationWorld == LuaManager::ScriptWorld()) return true;
    luaApplication.reset();
    return false;
}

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
        LuaManager::willRestart = false;
        luaApplication.reset();
        StartRoutine(NextRestartGame());
    }
}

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
    LuaManager::ReallyRestartGame();
    StartLuaGame();
}

}  // namespace zef
