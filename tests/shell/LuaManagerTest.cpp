/*
 * Checks how scripts get from resource files into a Lua runtime: lookup by name, decryption,
 * errors on bad content, the timing of periodic maintenance and the rebuild after a soft restart.
 * Each test writes its scripts to a temporary folder that serves as the resources root, lists them
 * with Ship, and then asks the LuaManager singleton for text or for a runtime. Listing has to come
 * before loading, because names resolve through the package tables.
 */
#include "shell/LuaManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Resources.h"
#include "engine/loop/Player.h"
#include "res/BuiltinPackageKit.h"
#include "res/ResManager.h"
#include "shell/HostExports.h"
#include "support/TempDir.h"
#include "util/XXTEA.h"

namespace zef {
namespace {

class LuaManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterHostExports();
        engine::Resources::SetRoot(content.path());
    }
    void TearDown() override { engine::Resources::SetRoot({}); }
    // Scripts load by name through the package tables, so the build lists its scripts.
    void Ship(const std::vector<std::string>& scripts) {
        testing::ShipAndLoadBuiltinAssets(content.path(), scripts);
    }

    test::TempDir content;
    engine::Player player;
};

TEST_F(LuaManagerTest, LoadLuaAppendsTheExtensionAndKeepsDots) {
    content.Write("a.b.lua", "return 'dotted'");
    // Both names are listed but only the dotted file is written, so a loader that turned dots into
    // slashes would look for a/b.lua and find nothing.
    Ship({"a.b.lua", "a/b.lua"});
    std::string name = "a.b";
    EXPECT_EQ(LuaManager::Instance()->LoadLua(name), "return 'dotted'");
    EXPECT_EQ(name, "a.b");
    std::string missing = "a/b";
    EXPECT_EQ(LuaManager::Instance()->LoadLua(missing), std::nullopt);
}

TEST_F(LuaManagerTest, PlainFilesPassByteForByteAndEncryptedOnesAreDecrypted) {
    // The non-ASCII bytes and the CRLF ending would expose any re-encoding or line-ending
    // conversion on the way.
    const std::string plain = "return '\xE4\xBD\xA0\xE5\xA5\xBD'\r\n";
    content.Write("plain.lua", plain);
    content.Write("secret.lua", XXTEA::ZefResEncrypt(plain));
    Ship({"plain.lua", "secret.lua"});
    std::string plainName = "plain", secretName = "secret";
    EXPECT_EQ(LuaManager::Instance()->LoadLua(plainName), plain);
    EXPECT_EQ(LuaManager::Instance()->LoadLua(secretName), plain);

    lua::LuaRuntime* runtime = LuaManager::Instance()->LuaRuntime();
    runtime->DoString("RESULT = require 'secret'");
    EXPECT_EQ(runtime->Global().Get<std::string>("RESULT"), "\xE4\xBD\xA0\xE5\xA5\xBD");
}

TEST_F(LuaManagerTest, DamagedEncryptedFileFailsTheRequire) {
    content.Write("broken.lua", "JIAMI!!!not base64");
    Ship({"broken.lua"});
    lua::LuaRuntime* runtime = LuaManager::Instance()->LuaRuntime();
    EXPECT_THROW(runtime->DoString("require 'broken'"), lua::LuaError);
}

TEST_F(LuaManagerTest, MaintenanceRunsOnceMoreThanASecondHasPassed) {
    // The cap lies above the 0.5 s step, so it shortens no step. Time then runs 0.5, 1.0, 1.5: a
    // gap of exactly 1.0 is not enough, so the first run comes at 1.5, and since 2.5 is again only
    // 1.0 later, the next comes at 3.0.
    player.time().maximumDeltaTime = 1.0;
    LuaManager* manager = LuaManager::Instance();
    std::vector<float> steps;
    for (int frame = 1; frame <= 6; ++frame) {
        player.Step(0.5);
        if (steps.empty() || manager->LastGCTime() != steps.back()) steps.push_back(manager->LastGCTime());
    }
    EXPECT_EQ(steps, (std::vector<float>{0.0f, 1.5f, 3.0f}));
}

TEST_F(LuaManagerTest, SoftRestartReplacesTheRuntimeAndReadsModulesAgain) {
    content.Write("counter.lua", "LOADS = (LOADS or 0) + 1 return LOADS");
    Ship({"counter.lua"});
    LuaManager::Instance()->LuaRuntime()->DoString("require 'counter' MARK = true");
    LuaManager::ReallyRestartGame();
    ResManager::Instance()->Init();  // the start of the script world reads the tables again
    lua::LuaRuntime* fresh = LuaManager::Instance()->LuaRuntime();
    EXPECT_FALSE(fresh->Global().Get<std::optional<bool>>("MARK").has_value());
    fresh->DoString("FIRST = require 'counter'");
    // A result of 2 would mean that LOADS outlived the restart while the module body ran again.
    EXPECT_EQ(fresh->Global().Get<int>("FIRST"), 1);
}

}  // namespace
}  // namespace zef
