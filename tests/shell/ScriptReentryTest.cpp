// Scripts that re-enter the host from inside a host call, without end. Each level holds
// native stack, so the nesting must stop with a Lua error long before a small stack runs out:
// the cases run on a 1 MB stack (8 MB in sanitized builds, whose frames are larger).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <exception>
#include <functional>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "res/BuiltinPackageKit.h"
#include "seed/SeedSystem.h"
#include "shell/HostExports.h"
#include "shell/LuaManager.h"
#include "support/TempDir.h"
#include "util/MonoSingleton.h"

namespace zef {
namespace {

using ::testing::HasSubstr;

// A sanitized build's frames are several times larger: on 1 MB its native stack guard would
// stop the nesting first, with its own message, so it runs the cases on 8 MB.
#if defined(ZEF_SANITIZED)
constexpr std::size_t kSmallStack = std::size_t{8} << 20;
#else
constexpr std::size_t kSmallStack = std::size_t{1} << 20;
#endif

// Runs `body` on a thread of its own with a stack of `bytes`; rethrows what it threw.
void RunOnStack(std::size_t bytes, const std::function<void()>& body) {
    struct Job {
        const std::function<void()>& body;
        std::exception_ptr error;
    } job{body, nullptr};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, bytes);
    pthread_t thread;
    const int made = pthread_create(
        &thread, &attributes,
        [](void* data) -> void* {
            auto* running = static_cast<Job*>(data);
            try {
                running->body();
            } catch (...) {
                running->error = std::current_exception();
            }
            return nullptr;
        },
        &job);
    pthread_attr_destroy(&attributes);
    ASSERT_EQ(made, 0);
    pthread_join(thread, nullptr);
    if (job.error) std::rethrow_exception(job.error);
}

constexpr const char* kLimit = "host calls nested deeper than 200 levels";

// Each case re-enters the host without end. Where the error surfaces: what `pcall` caught
// into `message`, or, for a behaviour's awake, the one exception the host logs.
struct Case {
    const char* name;
    const char* chunk;
    bool logged;
};
const Case kCases[] = {
    {"tostring that logs itself", R"(
        local value = setmetatable({}, {__tostring = function(self) Host.Zef.Log.I(self) return "v" end})
        ok, message = pcall(Host.Zef.Log.I, value))",
     false},
    {"seed hook that starts the library", R"(
        local Seed = Host.SolitaireSeed.SeedSystem
        local function again() Seed.Init() return "" end
        Seed.LoadTextFileFunc, Seed.GetConstantFunc = again, again
        ok, message = pcall(Seed.Init))",
     false},
    // A module body runs inside a host call (require): having caught the error, it goes on.
    {"module that catches the error and goes on", R"(require "catcher")", false},
    {"template whose behaviour makes the template", R"(
        Host.Engine.SceneObjectTemplate.Instantiate(Host.Engine.Resources.LoadSceneObject("nestling")))",
     true},
};

TEST(ScriptReentryTest, EndlessReentryStopsWithAnErrorNamingTheLimit) {
    RegisterHostExports();
    MonoSingletonCreator::SetIsUnitTestMode(true);
    test::TempDir resources;
    resources.Write("nest.lua.txt", R"(
        function awake()
            Host.Engine.SceneObjectTemplate.Instantiate(Host.Engine.Resources.LoadSceneObject("nestling"))
        end)");
    resources.Write("catcher.lua.txt", R"(
        local value = setmetatable({}, {__tostring = function(self) Host.Zef.Log.I(self) return "v" end})
        ok, message = pcall(Host.Zef.Log.I, value)
        Host.Zef.Log.I("the module goes on"))");
    resources.Write("nestling.template.json",
                    R"({"name": "Nest", "components": [{"type": "LuaBehaviour", "fields": {"LuaFilePath": "nest"}}]})");
    engine::Resources::SetRoot(resources.path());

    for (const Case& reentry : kCases) {
        SCOPED_TRACE(reentry.name);
        RunOnStack(kSmallStack, [&] {
            engine::Player player;
            engine::CaptureSink log;
            testing::ShipAndLoadBuiltinAssets(resources.path(), {"nest.lua", "catcher.lua"});
            lua::LuaRuntime& runtime = *LuaManager::Instance()->LuaRuntime();
            runtime.DoString(reentry.chunk);
            if (reentry.logged) {
                EXPECT_EQ(log.Count(engine::LogType::Exception), 1u);
                EXPECT_TRUE(log.Contains(kLimit));
            } else {
                EXPECT_FALSE(runtime.Global().Get<bool>("ok"));
                EXPECT_THAT(runtime.Global().Get<std::string>("message"), HasSubstr(kLimit));
            }
            runtime.DoString("after = 1 + 1");
            EXPECT_EQ(runtime.Global().Get<int>("after"), 2) << "the runtime works on";
            seed::SeedSystem::ResetForTesting();
            player.world().DestroyAll();
        });
    }
    engine::Resources::SetRoot({});
    MonoSingletonCreator::SetIsUnitTestMode(false);
}

}  // namespace
}  // namespace zef
