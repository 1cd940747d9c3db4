/*
 * Checks how Resources finds text files under its root by a name without suffix, refuses names
 * that lead out of that folder, picks a default root and lets go of an asset. The fixture points
 * the static root at a fresh temporary folder and clears it afterwards, so tests do not see each
 * other's files.
 */
#include "engine/assets/Resources.h"

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "support/TempDir.h"

namespace zef::engine {
namespace {

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override { Resources::SetRoot(dir.path()); }
    void TearDown() override { Resources::SetRoot({}); }
    test::TempDir dir;
};

TEST_F(ResourcesTest, FindsANameByTheFirstTextExtension) {
    dir.Write("build_config.json", R"({"debug":true})");
    dir.Write("both.json", "json");
    dir.Write("both.txt", "txt");
    // The length is given because the data begins with a zero byte; built from the literal alone,
    // the string would be empty.
    dir.Write("table.bytes", std::string("\0\x01\x02", 3));
    dir.Write("main.lua", "return 1");
    dir.Write("configs/deep.txt", "deep");
    const std::pair<const char*, std::string> cases[] = {
        {"build_config", R"({"debug":true})"},
        {"both", "txt"},  // .txt comes before .json
        {"table", std::string("\0\x01\x02", 3)},
        {"main", "return 1"},
        {"main.lua", "return 1"},  // the script loader asks with the extension
        {"configs/deep", "deep"},
    };
    for (const auto& [name, bytes] : cases) {
        const auto asset = Resources::LoadText(name);
        ASSERT_NE(asset, nullptr) << name;
        EXPECT_EQ(asset->bytes(), bytes) << name;
        EXPECT_EQ(asset->text(), bytes) << name;
        // The asset carries the name it was asked by, so "main.lua" keeps its extension.
        EXPECT_EQ(asset->name(), name);
    }
}

TEST_F(ResourcesTest, NamesOutsideTheFolderFindNothing) {
    test::TempDir outside;
    outside.Write("secret.txt", "outside");
    dir.Write("inner/x.txt", "x");
    const std::string escapes[] = {"",
                                   "missing",
                                   "../" + outside.path().filename().string() + "/secret",
                                   "inner/../../secret",
                                   (outside.path() / "secret").string(),
                                   "inner"};  // a folder is no asset
    for (const auto& name : escapes) EXPECT_EQ(Resources::LoadText(name), nullptr) << name;
}

TEST_F(ResourcesTest, RootDefaultsToTheContentBuildsResourcesFolder) {
    test::TempDir content;
    content.Write("Resources/resources_config.json", "{}");
    Application::SetDataPath(content.path().string());
    // An empty root falls back to the Resources folder under the application's data path.
    Resources::SetRoot({});
    EXPECT_EQ(Resources::Root(), content.path() / "Resources");
    ASSERT_NE(Resources::LoadText("resources_config"), nullptr);
    // The data path is static too and would otherwise carry over into later tests.
    Application::Reset();
}

TEST_F(ResourcesTest, UnloadDropsOnlyTheCallersHold) {
    dir.Write("shared.txt", "text");
    auto first = Resources::LoadText("shared");
    auto second = first;
    // Unload clears the pointer passed to it; second still owns the object, so its text stays
    // readable.
    Resources::Unload(first);
    EXPECT_EQ(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), "text");
}

}  // namespace
}  // namespace zef::engine
