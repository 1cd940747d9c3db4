/*
 * Checks that build settings are read key by key over a set of defaults, and that the shared
 * instance loads them once. The parsing test feeds texts straight to BuildConfigData and counts
 * the errors logged. The instance tests point Resources at a temporary folder, where
 * build_config.json may or may not exist, and then ask for BuildConfig::Instance(). That instance
 * outlives a test, so the fixture disposes of it.
 */
#include "util/BuildConfig.h"

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/log/LogSinks.h"
#include "support/TempDir.h"

namespace zef {
namespace {

using engine::CaptureSink;
using engine::LogType;

// The settings one text should give, with the number of Error entries parsing it should log.
struct Expected {
    bool debug;
    PackageType pkgType;
    std::string versionName;
    std::int32_t versionCode;
    std::string packageName;
    std::size_t errors;
};

// Each refused value costs one error and keeps its default, so the row with four bad keys logs
// four; 2147483648 is one more than an int32 holds. Absent and unknown keys cost nothing, and a
// text that is not a JSON object costs one error in total.
TEST(BuildConfigData, KeysReplaceDefaultsAndBadValuesKeepThem) {
    const std::pair<const char*, Expected> cases[] = {
        {R"({"debug":true,"pkgType":1})", {true, PackageType::HotPkg, "1.0.1", 2, "", 0}},
        {"{}", {false, PackageType::Normal, "1.0.1", 2, "", 0}},
        {R"({"debug":false,"pkgType":0,"versionName":"2.3.4","versionCode":57,"packageName":"com.zef.cards",)"
         R"("optional":"x","extra":[1]})",
         {false, PackageType::Normal, "2.3.4", 57, "com.zef.cards", 0}},
        {R"({"debug":"yes","pkgType":2,"versionCode":2147483648,"versionName":7})",
         {false, PackageType::Normal, "1.0.1", 2, "", 4}},
        {R"({"versionCode":-5,"pkgType":1.0})", {false, PackageType::Normal, "1.0.1", -5, "", 1}},
        {R"({"debug":true)", {false, PackageType::Normal, "1.0.1", 2, "", 1}},
        {"[1,2]", {false, PackageType::Normal, "1.0.1", 2, "", 1}},
        {"", {false, PackageType::Normal, "1.0.1", 2, "", 1}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // A new sink per row starts the error count at zero.
        CaptureSink capture;
        const auto data = BuildConfigData::Parse(text);
        EXPECT_EQ(data.debug, expected.debug);
        EXPECT_EQ(data.pkgType, expected.pkgType);
        EXPECT_EQ(data.versionName, expected.versionName);
        EXPECT_EQ(data.versionCode, expected.versionCode);
        EXPECT_EQ(data.packageName, expected.packageName);
        EXPECT_EQ(capture.Count(LogType::Error), expected.errors);
    }
}

class BuildConfigTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Resources::SetRoot(dir.path()); }
    // Disposing makes the next test load its own file instead of seeing this one's values.
    void TearDown() override {
        BuildConfig::Instance()->Dispose();
        engine::Resources::SetRoot({});
    }
    test::TempDir dir;
};

TEST_F(BuildConfigTest, TheInstanceReadsBuildConfigOnce) {
    dir.Write("build_config.json", R"({"debug":true,"pkgType":1,"packageName":"com.zef.cards"})");
    const auto config = BuildConfig::Instance();
    EXPECT_TRUE(config->debug);
    EXPECT_TRUE(config->IsHotPkg());
    EXPECT_EQ(config->packageName, "com.zef.cards");
    EXPECT_EQ(config->versionName, "1.0.1");
    EXPECT_EQ(config->versionCode, 2);
    // The file now says false, but the instance already exists and must keep what it read first.
    dir.Write("build_config.json", R"({"debug":false})");
    EXPECT_EQ(BuildConfig::GetInstance(), config);
    EXPECT_TRUE(BuildConfig::GetInstance()->debug);
}

TEST_F(BuildConfigTest, AMissingBuildConfigIsLoggedAndGivesTheDefaults) {
    // The sink must be in place before the first Instance() call, as loading logs the error.
    CaptureSink capture;
    const auto config = BuildConfig::Instance();
    EXPECT_FALSE(config->debug);
    EXPECT_FALSE(config->IsHotPkg());
    EXPECT_EQ(config->versionName, "1.0.1");
    ASSERT_EQ(capture.Count(LogType::Error), 1u);
    EXPECT_TRUE(capture.Contains("[BuildConfig] \"build_config\" is missing"));
}

}  // namespace
}  // namespace zef
