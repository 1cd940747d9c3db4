/*
 * Checks a component that runs a Lua script in an environment of its own and passes the engine's
 * lifecycle calls on to the functions the script defines. Most tests write a script into a
 * temporary resource folder, attach the component to a new object, step or destroy the world, and
 * then read the script's variables from its environment. Variables that must outlive the component
 * go into the runtime's real globals instead. Failures are looked for in the captured log.
 */
#include "shell/LuaBehaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "lua/LuaRuntime.h"
#include "lua/exports/EngineExports.h"
#include "res/BuiltinPackageKit.h"
#include "shell/HostExports.h"
#include "shell/LuaBinding.h"
#include "shell/LuaManager.h"
#include "shell/BehaviourExports.h"
#include "support/TempDir.h"
#include "util/MonoSingleton.h"

namespace zef {
namespace {

// Each lifecycle call appends its name to the environment's `calls`; onDestroy copies the
// list into a real global, since the environment goes with the component.
const char* kLifecycleScript = R"(
calls = ""
local function record(name) return function() calls = calls .. name .. "," end end
awake, start, update, onGUI = record("awake"), record("start"), record("update"), record("onGUI")
function onDestroy() _G.callsAtDestroy = calls .. "onDestroy" end
)";

// Holds the script folder, the player and the log for each test, while the Lua runtime belongs to
// LuaManager and is reached through it.
class LuaBehaviourTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        RegisterHostExports();
        auto& registry = lua::BindingRegistry::Instance();
        // The registry is shared by the whole process, so a class that is already there, from the
        // call above or another suite, is not registered again.
        if (!registry.Contains<engine::GameObject>()) lua::RegisterEngineExports(registry);
        if (!registry.Contains<LuaBehaviour>()) RegisterBehaviourExports(registry);
    }
    void SetUp() override {
        // Set before a test first asks for LuaManager::Instance, which Runtime does.
        MonoSingletonCreator::SetIsUnitTestMode(true);
        engine::Resources::SetRoot(scripts.path());
    }
    void TearDown() override {
        // The objects go while the script folder, the player and the log still exist, so onDestroy
        // functions can run normally. Only then is the resource root cleared.
        player.world().DestroyAll();
        engine::Resources::SetRoot({});
    }

    // Writes the script and loads it into the resources before adding the component. The object is
    // active, so the script has run and awake has been called by the time this returns. Each call
    // overwrites the same script file.
    LuaBehaviour* Attach(const std::string& text, std::vector<Injection> injections = {}) {
        scripts.Write("ui.card_view.lua.txt", text);
        testing::ShipAndLoadBuiltinAssets(scripts.path(), {"ui.card_view.lua"});
        engine::GameObject* object = player.world().CreateGameObject("Card");
        return object->AddComponent<LuaBehaviour>("ui.card_view", std::move(injections));
    }
    // Asks the manager on each call instead of keeping a reference, because one test restarts the
    // game in between.
    lua::LuaRuntime& Runtime() { return *LuaManager::Instance()->LuaRuntime(); }
    // Returns a weak pointer, as an injection takes it, so a test can destroy the object first and
    // still pass it on.
    std::weak_ptr<engine::GameObject> NewObject(const std::string& name) {
        return engine::WeakOf(player.world().CreateGameObject(name));
    }

    // Members are destroyed in reverse order, so the folder outlasts the player and the log.
    test::TempDir scripts;
    engine::Player player;
    engine::CaptureSink log;
};

TEST_F(LuaBehaviourTest, ScriptGlobalsStayInItsEnvironment) {
    Runtime().DoString("shared = 'from runtime'");
    // Reading "shared" falls through to the runtime's globals, but setting it to nil touches only
    // the environment, so the global keeps its text. "self" is the component, whose name is that
    // of its object.
    LuaBehaviour* behaviour = Attach("counter = 1\nseen = shared\nshared = nil\nselfName = self.name");
    const lua::LuaTable& env = behaviour->scriptEnv();
    EXPECT_EQ(env.Get<int>("counter"), 1);
    EXPECT_EQ(env.Get<std::string>("seen"), "from runtime");
    EXPECT_EQ(env.Get<std::string>("selfName"), "Card");
    // Read as optional to tell an absent global from one holding 0.
    EXPECT_EQ(Runtime().Global().Get<std::optional<int>>("counter"), std::nullopt);
    EXPECT_EQ(Runtime().Global().Get<std::string>("shared"), "from runtime");
}

TEST_F(LuaBehaviourTest, ForwardsTheLifecycleAndDisposesTheEnvironmentAfterOnDestroy) {
    LuaBehaviour* behaviour = Attach(kLifecycleScript);
    // Keeps the component object valid for the checks made after DestroyImmediate.
    const auto keep = behaviour->shared_from_this();
    // Only awake has run so far; start waits for the first step.
    EXPECT_EQ(behaviour->scriptEnv().Get<std::string>("calls"), "awake,");
    player.Step(0.1);
    player.Step(0.1);
    // The first step adds start, update and onGUI, the second only update and onGUI.
    EXPECT_EQ(behaviour->scriptEnv().Get<std::string>("calls"), "awake,start,update,onGUI,update,onGUI,");
    player.world().DestroyImmediate(behaviour->gameObject());
    EXPECT_EQ(Runtime().Global().Get<std::string>("callsAtDestroy"),
              "awake,start,update,onGUI,update,onGUI,onDestroy");
    // onDestroy could still read "calls", so the environment is disposed of after that function
    // and not before.
    EXPECT_FALSE(behaviour->scriptEnv().IsAlive());
    EXPECT_TRUE(behaviour->Injections.empty());
}

TEST_F(LuaBehaviourTest, InjectionsAppearByNameAndTheLaterOneWins) {
    auto first = NewObject("First");
    auto second = NewObject("Second");
    auto gone = NewObject("Gone");
    // Destroyed before it is injected: the name must then read as nil in the script instead of
    // stopping it.
    player.world().DestroyImmediate(gone.lock().get());
    // The two "target" entries are applied in list order, so Second replaces First.
    LuaBehaviour* behaviour = Attach("targetName = target.name\ngoneIsNil = gone == nil",
                                     {{"target", first}, {"gone", gone}, {"target", second}});
    EXPECT_EQ(behaviour->scriptEnv().Get<std::string>("targetName"), "Second");
    EXPECT_TRUE(behaviour->scriptEnv().Get<bool>("goneIsNil"));
}

TEST_F(LuaBehaviourTest, InjectionPathsNameChildrenOfTheBehavioursObject) {
    // The "start and" guard lets the same script run in the later cases, where the injection is
    // missing.
    scripts.Write("ui.card_view.lua.txt", "startName = start and start.name\nisSelf = me == self.gameObject");
    testing::ShipAndLoadBuiltinAssets(scripts.path(), {"ui.card_view.lua"});
    auto attach = [&](std::vector<std::string> paths) {
        engine::GameObject* card = player.world().CreateGameObject("Card");
        card->SetActive(false);  // as a template is built: fields first, then Awake
        // The inner call runs first and makes Panel under the card, then Start is made under
        // Panel, giving the path Panel/Start.
        player.world().CreateGameObject("Start", player.world().CreateGameObject("Panel", card));
        auto* behaviour = card->AddComponent<LuaBehaviour>("ui.card_view");
        behaviour->InjectionPaths = std::move(paths);
        card->SetActive(true);
        return behaviour;
    };
    // A single dot names the behaviour's own object.
    LuaBehaviour* behaviour = attach({"start=Panel/Start", "me=."});
    EXPECT_EQ(behaviour->scriptEnv().Get<std::string>("startName"), "Start");
    EXPECT_TRUE(behaviour->scriptEnv().Get<bool>("isSelf"));

    // A path that finds nothing is reported in the log and does not throw out of SetActive.
    attach({"start=Panel/Missing"});
    EXPECT_TRUE(log.Contains("injection 'start': no scene object at 'Panel/Missing' under 'Card'"));
    attach({"=Panel"});
    EXPECT_TRUE(log.Contains("injection '=Panel' is not name=path"));
}

TEST_F(LuaBehaviourTest, ScriptWithoutFunctionsRunsAndGlobalFunctionsAreNotTaken) {
    // The script could read this global through its environment. It must still not be taken as its
    // own update, or every behaviour without one would call it.
    Runtime().DoString("function update() globalUpdateCalled = true end");
    LuaBehaviour* behaviour = Attach("ran = true");
    player.Step(0.1);
    player.world().DestroyImmediate(behaviour->gameObject());
    EXPECT_EQ(Runtime().Global().Get<std::optional<bool>>("globalUpdateCalled"), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
}

TEST_F(LuaBehaviourTest, FailingScriptsCallNothingLater) {
    struct Case {
        const char* script;  // null: no file at all
        const char* logged;
    };
    for (const Case& failing :
         {Case{nullptr, "script 'ui.card_view' not found"}, Case{"function update( end", "ui.card_view"},
          Case{"function update() _G.updated = true end error('boom')", "boom"}}) {
        SCOPED_TRACE(failing.logged);
        // The script loader keeps the text it has read; each case reads its own file.
        LuaManager::ReallyRestartGame();
        // Drops what the restart and the previous case logged, so the count below covers this case
        // alone.
        log.Clear();
        LuaBehaviour* behaviour = nullptr;
        if (failing.script == nullptr) {
            // This case comes first, so there is normally no file yet; remove then just returns
            // false.
            std::filesystem::remove(scripts / "ui.card_view.lua.txt");
            // Built by hand because Attach would write a script file.
            behaviour = player.world().CreateGameObject("Card")->AddComponent<LuaBehaviour>("ui.card_view");
        } else {
            behaviour = Attach(failing.script);
        }
        EXPECT_TRUE(log.Contains(failing.logged));
        player.Step(0.1);
        player.world().DestroyImmediate(behaviour->gameObject());
        // The single exception is the failed load: neither the step nor the destruction adds
        // another.
        EXPECT_EQ(log.Count(engine::LogType::Exception), 1u);
        // The third script defines update before it fails, yet the function is not called
        // afterwards.
        EXPECT_EQ(Runtime().Global().Get<std::optional<bool>>("updated"), std::nullopt);
    }
}

TEST_F(LuaBehaviourTest, ErrorInAScriptFunctionComesOutOfThatHook) {
    Attach("function update() error('update failed') end");
    // The error does not leave Step as a C++ exception; it ends up in the log.
    player.Step(0.1);
    EXPECT_TRUE(log.Contains("update failed"));
}

TEST_F(LuaBehaviourTest, FunctionsGoQuietWhenTheRuntimeIsDestroyed) {
    Attach("function update() _G.updates = (_G.updates or 0) + 1 end");
    player.Step(0.1);
    // The component outlives the runtime here, so the next step still reaches it and must not call
    // into the destroyed runtime.
    Runtime().Destroy();
    player.Step(0.1);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
}

TEST_F(LuaBehaviourTest, ScriptsReadBindingObjectsThroughTheBridge) {
    auto* binding = player.world().CreateGameObject("Data")->AddComponent<LuaBinding>();
    auto list = std::make_shared<BindingObjectArray::List>();
    // Two entries share a name on purpose; the script must get 2.5 from the first.
    list->emplace_back("speed", BindingObjectType::Float).SetValue(2.5f);
    list->emplace_back("speed", BindingObjectType::Float).SetValue(9.0f);
    // Left without a value, so the script reads white and its red part is 1.
    list->emplace_back("tint", BindingObjectType::Color);
    list->emplace_back("card", BindingObjectType::SceneObject)
        .SetValue(binding->gameObject()->shared_from_this());
    binding->BindingObjects = list;
    Runtime().Global().Set("binding", static_cast<LuaBinding*>(binding));
    // The names assigned without "local" land in the environment, where the checks below read
    // them. Writing 1.5 to an integer binding is caught by pcall, so the script goes on, and the
    // binding still holds 3.
    LuaBehaviour* behaviour = Attach(R"(
        local values = binding.BindingObjects
        speed, missing = values:Get("speed"), values:Get("none")
        tintRed = values:Get("tint").r
        cardName = values:Get("card").name
        local count = Host.BindingObject.New("count", Host.BindingObjectType.Integer)
        count:SetValue(3)
        local ok, message = pcall(count.SetValue, count, 1.5)
        castError, countAfter, encoded = message, count:GetValue(), Host.DataConverter.GetStringInt32(1)
    )");
    // Stops here if the script failed, since its variables would then be missing. The message is
    // fetched only on failure, when the log is not empty.
    ASSERT_EQ(log.Count(engine::LogType::Exception), 0u) << log.messages().front().message;
    const lua::LuaTable& env = behaviour->scriptEnv();
    EXPECT_EQ(env.Get<float>("speed"), 2.5f);
    EXPECT_EQ(env.Get<float>("tintRed"), 1.0f);
    EXPECT_EQ(env.Get<std::string>("cardName"), "Data");
    EXPECT_EQ(env.Get<std::optional<float>>("missing"), std::nullopt);
    EXPECT_NE(env.Get<std::string>("castError").find("integer"), std::string::npos);
    EXPECT_EQ(env.Get<int>("countAfter"), 3);
    EXPECT_EQ(env.Get<std::string>("encoded"), "AQAAAA==");
}

}  // namespace
}  // namespace zef
