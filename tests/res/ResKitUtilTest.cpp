// Folders, name conversions, the text reader and the resource configuration.
#include "res/ResKitUtil.h"

#include <gmock/gmock.h>

#include "ContentFoldersFixture.h"

namespace zef {
namespace {

using engine::LogType;
using ::testing::ElementsAre;

// Exercises path building, name conversion, text reading and configuration loading on the folders
// and captured log of the shared fixture. Bundle paths follow the isCandyRes switch, while the
// text reader uses built-in resources for the streaming folder and files for other folders. The
// configuration loader builds on that reader: absent or unparsable text gives nullopt and a log
// line, but a bad version throws ResConfigError.
class ResKitUtilTest : public test::ContentFoldersTest {};

TEST_F(ResKitUtilTest, FoldersFollowIsCandyResAtEveryCall) {
    EXPECT_EQ(ResKitUtil::DefaultABPath(), streaming().string());
    EXPECT_EQ(ResKitUtil::CandyPath(), candy());
    EXPECT_EQ(ResKitUtil::COPY_CACHE_ROOT_FOLDER(), persistent().string() + "/CopyCache");
    EXPECT_EQ(ResKitUtil::BundleName2Url("ui/main.ab"), streaming().string() + "/ui/main.ab");
    // The switch is read on each call, so the same bundle name now maps into the candy folder
    // without any new setup.
    ResKitUtil::isCandyRes = true;
    EXPECT_TRUE(ResKitUtil::IsCandy());
    EXPECT_EQ(ResKitUtil::LoadABPath(), candy());
    EXPECT_EQ(ResKitUtil::BundleName2Url("ui/main.ab"), candy() + "/ui/main.ab");
}

TEST_F(ResKitUtilTest, BundleName2UrlRefusesNamesLeavingTheFolder) {
    // These names are absolute or climb above the root; ui/../../x.ab, for example, goes down one
    // level and up two. The refusal is an empty string, which callers have to check for.
    for (const char* name : {"/etc/passwd", "../x.ab", "ui/../../x.ab", ".."})
        EXPECT_EQ(ResKitUtil::BundleName2Url(name), "") << name;
    // Two dots that merely begin a file name are no parent step, so the check has to compare whole
    // path parts instead of searching for the characters.
    EXPECT_EQ(ResKitUtil::BundleName2Url("ui/..x.ab"), streaming().string() + "/ui/..x.ab");
}

TEST_F(ResKitUtilTest, BundleUrl2NameStripsBothFolders) {
    // The result keeps candy/ because the part cut off ends at the folder above it. A streaming
    // path loses its whole folder, and a path under neither folder comes back unchanged.
    EXPECT_EQ(ResKitUtil::BundleUrl2Name(candy() + "/ui/main.ab"), "candy/ui/main.ab");
    EXPECT_EQ(ResKitUtil::BundleUrl2Name(streaming().string() + "/ui/main.ab"), "ui/main.ab");
    EXPECT_EQ(ResKitUtil::BundleUrl2Name("other/ui.ab"), "other/ui.ab");
}

TEST_F(ResKitUtilTest, GetPackageName) {
    EXPECT_EQ(ResKitUtil::GetPackageName("ui/main.ab"), "ui");
    EXPECT_EQ(ResKitUtil::GetPackageName("common.bytes"), "common");
    // Both endings go, not just the last one. A name with neither a folder nor an ending falls
    // back to DEFAULT_GROUP.
    EXPECT_EQ(ResKitUtil::GetPackageName("a.bytes.bytes"), "a");
    EXPECT_EQ(ResKitUtil::GetPackageName("bare"), "default_package");
    ResKitUtil::DEFAULT_GROUP = "scripts_changed_it";
    EXPECT_EQ(ResKitUtil::GetPackageName("bare"), "scripts_changed_it");
    // The group is static, so it is put back for later tests. The checks above use EXPECT, which
    // lets this line run even when one of them fails.
    ResKitUtil::DEFAULT_GROUP = "default_package";
}

TEST_F(ResKitUtilTest, LoadTextFromPathReadsBuiltInResourcesForTheStreamingFolder) {
    dir.Write("Resources/x.txt", "built-in");
    dir.Write("StreamingAssets/x.json", "streaming file");
    // The request for x.json is answered by x.txt: built-in resources are looked up without their
    // ending, and the file in the streaming folder is not read.
    EXPECT_EQ(ResKitUtil::LoadTextFromPath("x.json"), "built-in");
    EXPECT_EQ(ResKitUtil::LoadTextFromPath("x.json", streaming().string()), "built-in");
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(ResKitUtilTest, LoadTextFromPathReadsFilesElsewhere) {
    dir.Write("data/candy/conf.json", "from file");
    dir.Write("data/candy/empty.json", "");
    EXPECT_EQ(ResKitUtil::LoadTextFromPath("conf.json", candy()), "from file");
    // An empty file counts as not found and logs the same line as a missing one.
    EXPECT_EQ(ResKitUtil::LoadTextFromPath("empty.json", candy()), std::nullopt);
    EXPECT_EQ(ResKitUtil::LoadTextFromPath("missing.json", candy()), std::nullopt);
    // This path would lead back to the conf.json that was just read, but a parent step is refused
    // even when it ends inside the folder.
    EXPECT_EQ(ResKitUtil::LoadTextFromPath("../candy/conf.json", candy()), std::nullopt);
    EXPECT_EQ(ResKitUtil::LoadTextFromPath("../x.json"), std::nullopt);
    EXPECT_THAT(Lines(LogType::Info),
                ElementsAre("[ResKitUtil] not found file: " + candy() + "/empty.json!!!",
                            "[ResKitUtil] not found file: " + candy() + "/missing.json!!!",
                            "[ResKitUtil] not found file: " + candy() + "/../candy/conf.json!!!",
                            "[ResKitUtil] not found file: " + streaming().string() + "/../x.json!!!"));
}

TEST_F(ResKitUtilTest, LoadResConfigWithoutAnyConfigurationLogsTwoLines) {
    EXPECT_EQ(ResKitUtil::LoadResConfig(), std::nullopt);
    EXPECT_THAT(Lines(LogType::Info), ElementsAre("[ResKitUtil] not found file: " + streaming().string() +
                                                      "/resources_config.json!!!",
                                                  "LoadResConfig ! file:  不存在!!!"));
}

TEST_F(ResKitUtilTest, LoadResConfigParsesTheCandyConfiguration) {
    dir.Write("data/candy/resources_config.json",
              R"({"version":"2.10.3","platform":"android","gid":"g7","complete":true,)"
              R"("packages":["ui","common"],"cloudPackages":["ui"]})");
    auto data = ResKitUtil::LoadResConfigData(candy());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->platform, "android");
    auto config = ResKitUtil::LoadResConfig(candy());
    ASSERT_TRUE(config);
    EXPECT_EQ(config->version, "2.10.3");
    EXPECT_EQ(config->gid, "g7");
    EXPECT_TRUE(config->complete);
    // The parts of 2.10.3 become the numbers 2, 10 and 3 in baseCode, versionCode and patchCode.
    EXPECT_EQ((std::array{config->baseCode, config->versionCode, config->patchCode}), (std::array{2, 10, 3}));
    EXPECT_EQ(config->packages, (std::vector<std::string>{"ui", "common"}));
    EXPECT_EQ(config->cloudPackages, std::vector<std::string>{"ui"});
}

TEST_F(ResKitUtilTest, ConfigurationThatDoesNotParseYieldsNothing) {
    // The cases cover broken JSON, a root that is no object, and values of the wrong type. A key
    // that is present but wrong rejects the whole configuration, whereas an absent key keeps its
    // default.
    for (const char* text : {"{", "[]", "\"text\"", R"({"version":3})", R"({"complete":"yes"})",
                             R"({"packages":[1]})", R"({"packages":null})"}) {
        // Cleared in each pass, because ElementsAre expects exactly one line.
        log.Clear();
        dir.Write("data/candy/resources_config.json", text);
        EXPECT_EQ(ResKitUtil::LoadResConfig(candy()), std::nullopt) << text;
        EXPECT_THAT(Lines(LogType::Info),
                    ElementsAre("LoadResConfig file: " + candy() + " 格式化转换错误!!!不应该出现的情况!!!"))
            << text;
    }
}

TEST_F(ResKitUtilTest, MissingKeysKeepTheDefaults) {
    dir.Write("Resources/resources_config.json", "{}");
    auto data = ResKitUtil::LoadResConfigData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->version, "1.1.1");
    EXPECT_EQ(data->platform, "osx");
    EXPECT_FALSE(data->complete);
    auto config = ResConfig(*data);
    EXPECT_EQ(config.baseCode, 1);
}

TEST(ResConfig, ConvertResVersion) {
    EXPECT_EQ(ResConfig::ConvertResVersion("2.10.3"), (std::array<int32_t, 3>{2, 10, 3}));
    // A fourth part is ignored, although fewer than three parts is an error.
    EXPECT_EQ(ResConfig::ConvertResVersion("1.2.3.4"), (std::array<int32_t, 3>{1, 2, 3}));
    // Signs are accepted, and 32767 still fits, while 32768 and -32769 in the list below are out
    // of range.
    EXPECT_EQ(ResConfig::ConvertResVersion("-1.+2.32767"), (std::array<int32_t, 3>{-1, 2, 32767}));
    for (const char* bad : {"1.2", "1", "", "1.2.x", "1..3", "1.2.32768", "1.2.-32769", "1.2.3a", " 1.2.3"})
        EXPECT_THROW(ResConfig::ConvertResVersion(bad), ResConfigError) << bad;
}

TEST_F(ResKitUtilTest, BadVersionIsRaisedToTheCallerOfLoadResConfig) {
    dir.Write("Resources/resources_config.json", R"({"version":"1.2"})");
    // JSON that parses but holds a bad version throws instead of giving nullopt, so callers have
    // two kinds of failure to handle.
    EXPECT_THROW(ResKitUtil::LoadResConfig(), ResConfigError);
}

TEST(ResConfig, ListsAreCopies) {
    ResConfigData data;
    data.packages = {"a"};
    ResConfig config(data);
    // Changing the source after construction must not reach the ResConfig built from it.
    data.packages.push_back("b");
    EXPECT_EQ(config.packages, std::vector<std::string>{"a"});
    EXPECT_EQ(ResConfig().patchCode, 1);
}

}  // namespace
}  // namespace zef
