/*
 * Drives the seed library from Lua scripts and checks the effects from both sides. SetUp registers
 * the exports, each test then opens a LuaRuntime, and scripts reach the library through
 * Host.SolitaireSeed. Hooks assigned in a script are stored in static members of SeedSystem, so
 * they outlive the runtime that created them. Tests therefore either clear the hooks or examine
 * what happens once that runtime is gone.
 */
#include "seed/SeedExports.h"

#include <gtest/gtest.h>

#include "SeedLibraryFixture.h"
#include "engine/assets/Resources.h"
#include "lua/LuaRuntime.h"
#include "seed/SeedSystem.h"

namespace zef::seed {
namespace {

class LuaSeedTest : public test::SeedLibraryFixture {
  protected:
    void SetUp() override {
        SeedLibraryFixture::SetUp();
        auto& registry = zef::lua::BindingRegistry::Instance();
        // The registry is a process-wide singleton shared by the tests, so the exports are
        // registered only if an earlier test has not done so.
        if (!registry.Contains<SeedSystem>()) RegisterSeedExports(registry);
    }
};

TEST_F(LuaSeedTest, ScriptsReachTheLibrary) {
    zef::lua::LuaRuntime runtime;
    // The script seeds both generators alike and draws from them in step with four argument forms.
    // One draw too many or too few on either side would put all later comparisons out of step.
    // `sent` is deliberately global, because a later chunk has to read it and locals end with
    // their chunk.
    runtime.DoString(R"lua(
        local S = Host.SolitaireSeed
        assert(S.SeedSystem.RandomSeed(7):find('^{"seed":7,"seedId":"7","seedStrArr":%['))

        -- The exported generator is the runtime's own math.random.
        local r = S.JitRandom.New()
        r:randomseed(-12.5)
        math.randomseed(-12.5)
        for i = 1, 50 do
            assert(r:random(52) == math.random(52))
            assert(r:random() == math.random())
            assert(r:random(-3, 9) == math.random(-3, 9))
            assert(r:random(2.5) == math.random(2.5))
        end

        local pile = S.AsciiPile.Decode("zA")
        assert(S.NormalCard.ToString(pile:GetCards()[1]) == "3K")
        assert(S.NormalPile.Encode(pile, nil) == '{"seed":0,"seedId":null,"seedStrArr":["3K","01"]}')
        assert(#S.RandomPile.Decode(7):GetCards() == 52)
        assert(S.ESuit.SPADES == 3 and S.EDraw.Draw3 == 2 and S.ESeedDifficulty.Newbie == 1000)
        assert(S.MD5Tool.GetStringMd5("") == "d41d8cd98f00b204e9800998ecf8427e")
        assert(S.MD5Tool.BuildBytesMd5("") == nil)
        local ok, message = pcall(S.NormalPile.Decode, "[]")
        assert(not ok and tostring(message):find("not a JSON object"))

        S.SeedSystem.IsDebug = true
        S.SeedSystem.GetConstantFunc = function(key) return nil end
        sent = {}
        S.SeedSystem.TaEventFunc = function(name, data) sent[#sent + 1] = name end
        assert(S.SeedSystem.TaEventFunc ~= nil)
    )lua");
    EXPECT_TRUE(SeedSystem::IsDebug);
    // The hook set by the script returns nil, which must reach C++ as an empty string.
    EXPECT_EQ("", SeedSystem::GetConstant("seed_computer"));
    // Called from C++, this runs the Lua function, which appends the event's name to `sent`.
    SeedSystem::TaEvent("g_seed", "{}");
    // S was local to the first chunk and has to be looked up again. Assigning nil must leave the
    // C++ hooks empty, as the checks after the script confirm.
    runtime.DoString(R"lua(
        assert(sent[1] == "g_seed")
        local S = Host.SolitaireSeed
        S.SeedSystem.TaEventFunc = nil
        S.SeedSystem.GetConstantFunc = nil
    )lua");
    EXPECT_FALSE(SeedSystem::TaEventFunc);
    EXPECT_FALSE(SeedSystem::GetConstantFunc);
}

TEST_F(LuaSeedTest, TheLibrarysLogFormatsItsArgumentsAndTakesExceptions) {
    zef::lua::LuaRuntime runtime;
    // With arguments, placeholders are filled in; without them, the text is kept literally, braces
    // included. {1} asks for a second argument when one is given, so that call must raise an
    // error.
    runtime.DoString(R"lua(
        local S = Host.SolitaireSeed
        S.Log.Info("info {0} {1}", "A", 7)
        S.Log.Warning("as it stands {0}")
        local _, caught = pcall(error, "caught in a script")
        S.Log.Exception(caught)
        S.Log.Level = S.LogLevel.None
        S.Log.Exception("filtered out")
        S.Log.Level = S.LogLevel.Normal
        assert(not pcall(S.Log.Error, "{1}", "one argument"))
    )lua");
    const auto& messages = log.messages();
    // Info, warning and the first exception make three. The exception logged at level None and the
    // failed Error call add nothing.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, "[SolitaireSeed] info A 7");
    EXPECT_EQ(messages[1].message, "[SolitaireSeed] as it stands {0}");
    EXPECT_EQ(messages[2].type, zef::engine::LogType::Exception);
    EXPECT_NE(messages[2].message.find("caught in a script"), std::string::npos);
}

// After a restart the old world's functions are cut: the library must not hand its events
// to them silently, but fall back as for unset hooks and say so once.
TEST_F(LuaSeedTest, HooksOfAClosedScriptWorldCountAsUnset) {
    // This file is what LoadTextFile should fall back to once the script's loader is gone.
    dir.Write("Resources/solitaire_seed_version.txt", "packaged version");
    zef::engine::Resources::SetRoot(dir.path() / "Resources");
    {
        // The inner scope destroys the runtime while SeedSystem still holds the three functions.
        zef::lua::LuaRuntime runtime;
        runtime.DoString(R"lua(
            local S = Host.SolitaireSeed.SeedSystem
            S.GetConstantFunc = function(key) return "from script" end
            S.LoadTextFileFunc = function(name) return "script text" end
            S.TaEventFunc = function(name, data) end
        )lua");
        // Shows that the hook works while its world is open, so the empty answers below come from
        // closing it.
        EXPECT_EQ(SeedSystem::GetConstant("seed_computer"), "from script");
    }
    // Two rounds make six calls on three dead hooks, yet three warnings are expected: the second
    // round must be silent.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(SeedSystem::GetConstant("seed_computer"), "");
        EXPECT_EQ(SeedSystem::LoadTextFile("solitaire_seed_version"), "packaged version");
        SeedSystem::TaEvent("g_seed", "{}");
    }
    EXPECT_EQ(log.Count(zef::engine::LogType::Warning), 3u) << "one warning for each hook";
    EXPECT_TRUE(log.Contains("SeedSystem.TaEventFunc belongs to a script world that has closed"));
    EXPECT_FALSE(SeedSystem::GetConstantFunc);
    // The resource root is global, so it is reset to keep later tests from reading this test's
    // temporary folder.
    zef::engine::Resources::SetRoot({});
}

}  // namespace
}  // namespace zef::seed
