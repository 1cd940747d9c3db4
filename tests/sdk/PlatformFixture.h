#pragma once
// A player, a Lua runtime with the platform services' script face, a build configuration of
// the test's choosing and the registry initialised for Android on the built-in answers.
// Native messages run in this fixture's runtime. Everything is put back afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/android/NativeSide.h"
#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "util/BuildConfig.h"
#include "lua/LuaRuntime.h"
#include "lua/bind/Binding.h"
#include "lua/exports/EngineExports.h"
#include "sdk/BuiltInNativeAnswers.h"
#include "sdk/CrashReporter.h"
#include "sdk/SDKBridge.h"
#include "sdk/SdkExports.h"
#include "support/TempDir.h"

namespace zef::test {

class PlatformFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& registry = lua::BindingRegistry::Instance();
        if (!registry.Contains<engine::GameObject>()) lua::RegisterEngineExports(registry);
        if (!registry.Contains<SDKBridge>()) RegisterSdkExports(registry);
        runtime = std::make_unique<lua::LuaRuntime>();
        SDKBridge::SetScriptRuntime([this] { return runtime.get(); });
        SDKBridge::isInitSDKMessenger = false;
        UseBuildConfig("{}");
        UsePlatform(engine::RuntimePlatform::Android);
    }
    void TearDown() override {
        CrashReporter::Instance()->Dispose();
        BuildConfig::Instance()->Dispose();
        SDKBridge::SetScriptRuntime({});
        SDKBridge::isInitSDKMessenger = false;
        engine::NativeSide::Reset();
        engine::Resources::SetRoot({});
        engine::Application::Reset();
    }

    void UseBuildConfig(const std::string& json) {
        content.Write("build_config.json", json);
        engine::Resources::SetRoot(content.path());
        BuildConfig::Instance()->Dispose();
    }
    // The registry's managers for `platform`, on the built-in answers; nothing recorded yet.
    void UsePlatform(engine::RuntimePlatform platform) {
        engine::Application::SetPlatform(platform);
        engine::NativeSide::Reset();
        InstallBuiltInNativeAnswers();
        SDKBridge::Instance()->InitSDK();
    }
    // The calls recorded to `method`, as the log shows them.
    std::vector<std::string> CallsTo(const std::string& method) const {
        std::vector<std::string> found;
        for (const auto& call : engine::NativeSide::calls()) {
            if (call.method == method) found.push_back(engine::Describe(call));
        }
        return found;
    }

    TempDir content;
    engine::Player player;
    engine::CaptureSink log;
    std::unique_ptr<lua::LuaRuntime> runtime;
};

}  // namespace zef::test
