/*
 * Checks that InitSDK chooses the concrete manager classes from the current platform and builds
 * new ones on each call. The bridge is a singleton and the platform is global state, so the test
 * sets the platform before each InitSDK and the fixture restores it afterwards.
 */
#include "sdk/SDKBridge.h"

#include <gtest/gtest.h>

#include "engine/android/NativeSide.h"
#include "engine/app/Application.h"

namespace zef {
namespace {

using engine::RuntimePlatform;

class SDKBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::NativeSide::Reset(); }
    void TearDown() override { engine::Application::Reset(); }
};

// Compares the dynamic type, so a subclass does not pass as its base: on a desktop an Android
// manager would fail here, where a dynamic_cast would accept it. The null test comes first because
// typeid on a dereferenced null pointer throws.
template <typename Expected, typename Field>
bool IsExactly(const std::shared_ptr<Field>& field) {
    return field && typeid(*field) == typeid(Expected);
}

TEST_F(SDKBridgeTest, InitSDKPicksTheVariantsOfThePlatformWithoutCallingTheNativeSide) {
    const auto bridge = SDKBridge::Instance();
    EXPECT_EQ(SDKBridge::GetInstance(), bridge);

    engine::Application::SetPlatform(RuntimePlatform::Android);
    bridge->InitSDK();
    EXPECT_TRUE(IsExactly<NativeManager_Android>(bridge->nativeManager));
    EXPECT_TRUE(IsExactly<AnalyticManager_Android>(bridge->analyticManager));
    EXPECT_TRUE(engine::NativeSide::calls().empty());

    engine::Application::SetPlatform(RuntimePlatform::IPhonePlayer);
    bridge->InitSDK();
    EXPECT_TRUE(IsExactly<NativeManager_iOS>(bridge->nativeManager));
    EXPECT_TRUE(IsExactly<AnalyticManager_iOS>(bridge->analyticManager));

    for (auto platform :
         {RuntimePlatform::LinuxPlayer, RuntimePlatform::LinuxEditor, RuntimePlatform::OSXPlayer}) {
        engine::Application::SetPlatform(platform);
        // Holding the old manager keeps it alive, so the new one cannot land at the same address
        // and make the comparison below meaningless.
        const auto before = bridge->nativeManager;
        bridge->InitSDK();
        EXPECT_TRUE(IsExactly<NativeManager>(bridge->nativeManager));
        EXPECT_TRUE(IsExactly<AnalyticManager>(bridge->analyticManager));
        EXPECT_NE(bridge->nativeManager, before);  // every call makes new managers
    }
}

}  // namespace
}  // namespace zef
