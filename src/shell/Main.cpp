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
        runtime->DoString("require 'Application'", "chunk");
        auto table = runtime->Global().Get<lua::LuaTable>("Application");
        luaApplication = std::make_shared<LuaApplication>(runtime->BindInterface(table));
    } catch (...) {
        mStartFailure = std::current_exception();
        throw;
    }
}

void Main::Update() {
    const float dt = engine::Time::deltaTime();
    if (luaApplication) luaApplication->update(dt);
    // A script may have torn this component down (hard restart) during its update.
    if (!IsAlive()) return;
    CheckScreenSize();
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && luaApplication) luaApplication->onKeyBack();
    if (LuaManager::willRestart) {
        LuaManager::willRestart = false;
        luaApplication.reset();
        StartRoutine(NextRestartGame());
    }
}

void Main::CheckScreenSize() {
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    if (width == widthInPixels && height == heightInPixels) return;
    widthInPixels = width;
    heightInPixels = height;
    if (luaApplication) luaApplication->onSizeChange();
}

void Main::LateUpdate() {
    if (luaApplication) luaApplication->lateUpdate(engine::Time::deltaTime());
}

void Main::OnApplicationPause(bool paused) {
    if (!luaApplication) return;
    if (paused) {
        luaApplication->onEnterBackground();
    } else {
        luaApplication->onEnterForeground();
    }
}

engine::Routine Main::NextRestartGame() {
    co_await engine::NextFrame{};
    Log::I("****** RestartGame ******");
    LuaManager::ReallyRestartGame();
    StartLuaGame();
}

}  // namespace zef
