#include "shell/App.h"

#include <stdexcept>

#include "engine/loop/Player.h"
#include "shell/LuaManager.h"
#include "shell/Main.h"

namespace zef {

void App::Restart() {
    LuaManager* manager = LuaManager::Instance();
    manager->LuaRuntime()->DoString("GameManager:restart()", "chunk");
    engine::World& world = engine::Player::Current()->world();
    engine::GameObject* mainLogic = world.Find("MainLogic");
    Main* main = mainLogic != nullptr ? mainLogic->GetComponent<Main>() : nullptr;
    if (main == nullptr) throw std::runtime_error("App.Restart: no Main component on \"MainLogic\"");
    // The new world starts afresh: a soft restart the old one asked for would tear it down.
    LuaManager::willRestart = false;
    manager->DisposeRuntime();
    manager->Dispose();
    world.DestroyImmediate(main);
    mainLogic->AddComponent<Main>();
}

}  // namespace zef
