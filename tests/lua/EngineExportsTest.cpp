/*
 * Runs scripts against the exported engine classes and checks the effect on a live Player, or the
 * error the script receives. The C++ side prepares the world and steps frames, scripts reach it
 * under Host.Engine, and results come back through Lua globals or from the engine objects
 * themselves. The exports are registered once in the process-wide registry, and the presence of
 * GameObject there is taken as the sign that this has happened. The second suite covers the exit
 * status of a script's quit request, with a new player and runtime for each case.
 */
#include "lua/exports/EngineExports.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "lua/LuaRuntime.h"

using namespace zef;
using ::testing::HasSubstr;

namespace {

// A component type from outside the engine, so the component tests also cover types that a host
// program adds.
struct Counter : engine::Behaviour {
    int updates = 0;
};

class EngineExportsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        auto& registry = lua::BindingRegistry::Instance();
        if (registry.Contains<engine::GameObject>()) return;
        lua::RegisterEngineExports(registry);
        // AddableByName is what allows AddComponent("Counter") to create one. The Behaviour base
        // brings in enabled and gameObject, which are not registered on Counter itself.
        registry.Class<Counter>("Test", "Counter")
        .AddableByName()
            .Base<engine::Behaviour>()
            .Field("updates", &Counter::updates);
    }
    // Application is set through static functions, so a data path given by one test would
    // otherwise still be there for the next.
    void TearDown() override { engine::Application::Reset(); }

    // Declared before the runtime on purpose: members are destroyed in reverse order, so Lua and
    // its handles go while the player and its world still exist.
    engine::Player player;
    lua::LuaRuntime runtime;

    std::string ErrorOf(const std::string& chunk) {
        try {
            runtime.DoString(chunk);
        } catch (const lua::LuaError& error) {
            return error.Message();
        }
        ADD_FAILURE() << "no error from: " << chunk;
        return {};
    }
};

TEST_F(EngineExportsTest, ScriptsFindBuildAndChangeSceneObjects) {
    engine::GameObject* table = player.world().CreateGameObject("Table");
    // The card is renamed before the lookup, so FindByPath succeeds only if paths follow the
    // current name. The reads through found then check that it is the card configured above.
    runtime.DoString(R"(
        local GameObject = Host.Engine.GameObject
        local table = GameObject.Find("Table")
        local card = GameObject.New("Card", table)
        card.name = "AceOfSpades"
        card.transform.localPosition = Host.Engine.Vector3.New(1, 2, 3)
        found = GameObject.FindByPath("Table/AceOfSpades")
        path = found.path
        x = found.transform.localPosition.x
        parentName = found.parent.name
        found:SetActive(false)
        missing = GameObject.Find("Nowhere")
    )");
    // The script has just deactivated the card, so FindChild must also return inactive children.
    engine::GameObject* card = table->FindChild("AceOfSpades");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->activeSelf());
    EXPECT_EQ(card->transform().localPosition(), (engine::Vector3{1, 2, 3}));
    auto global = runtime.Global();
    EXPECT_EQ(global.Get<std::string>("path"), "Table/AceOfSpades");
    EXPECT_EQ(global.Get<double>("x"), 1.0);
    EXPECT_EQ(global.Get<std::string>("parentName"), "Table");
    // A global set to nil cannot be told from one that was not set, so the comparison is made in
    // Lua and its boolean is read instead.
    runtime.DoString("missingIsNil = missing == nil");
    EXPECT_TRUE(global.Get<bool>("missingIsNil"));
}

TEST_F(EngineExportsTest, ComponentsByTypeName) {
    player.world().CreateGameObject("Dealer");
    // rawequal compares identity: looking the component up by its own name or by its base class
    // has to return the Lua object that AddComponent returned.
    runtime.DoString(R"(
        local dealer = Host.Engine.GameObject.Find("Dealer")
        local counter = dealer:AddComponent("Counter")
        counter.updates = 5
        counter.enabled = false
        same = rawequal(dealer:GetComponent("Counter"), counter)
        asBehaviour = rawequal(dealer:GetComponent("Behaviour"), counter)
        owner = counter.gameObject.name
        none = Host.Engine.GameObject.New("Empty"):GetComponent("Counter") == nil
    )");
    auto* counter = player.world().Find("Dealer")->GetComponent<Counter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->updates, 5);
    EXPECT_FALSE(counter->enabled());
    EXPECT_TRUE(runtime.Global().Get<bool>("same")) << "one Lua object per component";
    EXPECT_TRUE(runtime.Global().Get<bool>("asBehaviour"));
    EXPECT_EQ(runtime.Global().Get<std::string>("owner"), "Dealer");
    EXPECT_TRUE(runtime.Global().Get<bool>("none"));
    EXPECT_THAT(ErrorOf("Host.Engine.GameObject.Find('Dealer'):AddComponent('Nope')"),
                HasSubstr("no component type named 'Nope'"));
}

TEST_F(EngineExportsTest, DestroyedObjectsRaiseClearErrors) {
    player.world().CreateGameObject("Doomed");
    // The counter and the transform are fetched before Destroy, to check that handles to
    // components die together with their object.
    runtime.DoString(R"(
        doomed = Host.Engine.GameObject.Find("Doomed")
        counter = doomed:AddComponent("Counter")
        transform = doomed.transform
        doomed:Destroy()
        stillThisFrame = doomed.name
    )");
    EXPECT_EQ(runtime.Global().Get<std::string>("stillThisFrame"), "Doomed")
        << "a deferred destruction leaves the object usable until the end of the frame";
    // Ends the frame, and with it the deferred destruction is carried out.
    player.Step(0.016);
    // The globals still refer to the three handles, so they survive the collection and the errors
    // below come from using them.
    runtime.CollectGarbage();
    EXPECT_THAT(ErrorOf("return doomed.name"), HasSubstr("attempt to use a destroyed GameObject 'Doomed'"));
    EXPECT_THAT(ErrorOf("doomed:SetActive(true)"),
                HasSubstr("attempt to use a destroyed GameObject 'Doomed'"));
    EXPECT_THAT(ErrorOf("return counter.updates"), HasSubstr("attempt to use a destroyed Counter 'Doomed'"));
    EXPECT_THAT(ErrorOf("return transform.localPosition"),
                HasSubstr("attempt to use a destroyed Transform 'Doomed'"));
}

TEST_F(EngineExportsTest, AValueTweenWithoutASetterIsRefusedWhenItStarts) {
    player.world().CreateGameObject("Fader");
    EXPECT_THAT(ErrorOf("Host.Engine.Tweens.Value(Host.Engine.GameObject.Find('Fader'), 0, 1, 1, nil)"),
                HasSubstr("setter must not be nil"));
    // A count of 0 shows that the refused tween was not left behind in the list.
    runtime.DoString("count = Host.Engine.Tweens.Count()");
    EXPECT_EQ(runtime.Global().Get<int>("count"), 0);
}

TEST_F(EngineExportsTest, ApplicationTimeScreenAndLog) {
    // Must exist before the script runs, so that it receives the warning logged from Lua.
    engine::CaptureSink log;
    engine::Application::SetPersistentDataPath("/tmp/zef-data");
    player.screen().SetSize(640, 1136);
    // One step is what makes frameCount 1 in the script. The platform comparison expects the tests
    // to run on Linux.
    player.Step(0.5);
    runtime.DoString(R"(
        local Engine = Host.Engine
        facts = Engine.Application.persistentDataPath .. " " .. Engine.Screen.width .. "x" .. Engine.Screen.height
        isLinux = Engine.Application.platform == Engine.RuntimePlatform.LinuxPlayer
        frames = Engine.Time.frameCount
        Engine.Log.Warning("from a script")
        Engine.Application.Quit(3)
    )");
    EXPECT_EQ(runtime.Global().Get<std::string>("facts"), "/tmp/zef-data 640x1136");
    EXPECT_TRUE(runtime.Global().Get<bool>("isLinux"));
    EXPECT_EQ(runtime.Global().Get<int>("frames"), 1);
    EXPECT_TRUE(log.Contains("from a script"));
    // The earlier Quit(3) does not stop the runtime from running further chunks.
    EXPECT_THAT(ErrorOf("Host.Engine.Time.frameCount = 3"),
                HasSubstr("property 'frameCount' of Engine.Time is read-only"));
}

}  // namespace

namespace {

// A process status holds eight bits, so a code the scripts give outside 0..255 must not wrap
// round to success.
TEST(ApplicationQuitTest, ScriptCodesMapToProcessStatuses) {
    struct Case {
        // Pasted between the parentheses as Lua source, so "nil" passes a nil and an empty text
        // makes a call without arguments.
        const char* argument;
        int status;
        bool warns;
    };
    // 256 is the critical case: cut to eight bits it would be 0, which means success. Codes out of
    // range, fractions and tables become 255 with a warning, while a plain 255 gives none. The
    // string '9' is converted to a number, and nil or no argument means 0.
    const Case cases[] = {
        {"0", 0, false},    {"7", 7, false},   {"255", 255, false}, {"256", 255, true}, {"-1", 255, true},
        {"3.5", 255, true}, {"'9'", 9, false}, {"nil", 0, false},   {"", 0, false},     {"{}", 255, true},
    };
    auto& registry = lua::BindingRegistry::Instance();
    // This suite has no fixture, so it registers the exports itself when it runs alone.
    if (!registry.Contains<engine::GameObject>()) lua::RegisterEngineExports(registry);
    for (const Case& c : cases) {
        // A new sink, player and runtime for each case keep the warning count and the exit code
        // from carrying over.
        engine::CaptureSink log;
        engine::Player player;
        lua::LuaRuntime runtime;
        runtime.DoString(std::string("Host.Engine.Application.Quit(") + c.argument + ")");
        EXPECT_TRUE(player.IsQuitting()) << c.argument;
        EXPECT_EQ(player.ExitCode(), c.status) << c.argument;
        EXPECT_EQ(log.Count(engine::LogType::Warning), c.warns ? 1u : 0u) << c.argument;
    }
}

}  // namespace
