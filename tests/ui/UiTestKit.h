#pragma once
// A player with the host's script face and a Lua runtime whose stand-ins for the game's
// AudioManager and EventManager write every call into the global list `calls`, so a test
// sees exactly which chunks the components ran. `screen` is a 400 x 400 canvas with an
// event system beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "lua/LuaRuntime.h"
#include "lua/exports/EngineExports.h"
#include "shell/HostExports.h"
#include "shell/LuaManager.h"
#include "util/MonoSingleton.h"

namespace zef::testing {

class UiTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { RegisterHostExports(); }
    void SetUp() override {
        MonoSingletonCreator::SetIsUnitTestMode(true);
        player.SetScreenSize(400, 400);
        screen = player.world().CreateGameObject("Canvas");
        screen->AddComponent<engine::Canvas>();
        player.world().CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
        Runtime().DoString(R"(
            calls = {}
            AudioManager = { playEffect = function(self, name) calls[#calls + 1] = "sound:" .. name end }
            EventType = { EVENT_ANIMATION_FRAME = "frame" }
            EventManager = { dispatchEvent = function(self, kind, text) calls[#calls + 1] = kind .. ":" .. text end })");
    }
    void TearDown() override { player.world().DestroyAll(); }

    lua::LuaRuntime& Runtime() { return *LuaManager::Instance()->LuaRuntime(); }
    // The calls the stand-ins saw since the last look.
    std::vector<std::string> TakeCalls() {
        Runtime().DoString("callsText = table.concat(calls, '|') calls = {}");
        const std::string text = Runtime().Global().Get<std::string>("callsText");
        std::vector<std::string> calls;
        for (std::size_t start = 0; !text.empty();) {
            const std::size_t bar = text.find('|', start);
            calls.push_back(text.substr(start, bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        return calls;
    }
    engine::GameObject* AddElement(const std::string& name, engine::GameObject* parent,
                                   engine::Vector2 at = {}, engine::Vector2 size = {100, 100}) {
        engine::GameObject* object = player.world().CreateGameObject(name, parent);
        auto& rect = object->AddRectTransform();
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        return object;
    }
    void Pointer(engine::PointerInput::Kind kind, engine::Vector2 at, int button = 0) {
        player.input().PushPointer({kind, at, button});
    }
    void Step() { player.Step(1.0 / 60); }
    // Lays the screen out now, as a frame with pointer input does before routing it.
    void Layout() { engine::EventSystem::current()->RebuildCanvases(); }

    engine::Player player;
    engine::CaptureSink log;
    engine::GameObject* screen = nullptr;
};

}  // namespace zef::testing
