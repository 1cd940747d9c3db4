/*
 * Checks an asset archive opened from a zip file: the names it lists, the kind of object a name
 * yields, how loaded objects are shared and unloaded, and how damaged input is reported. The tests
 * build real zips in a temporary folder, and most start from the same five-entry archive of
 * OpenSample. A name that is missing or of the wrong kind gives a null pointer, while an
 * unreadable archive, a damaged entry or a direct load after Unload throws std::runtime_error.
 * Asynchronous requests finish when PumpAssetLoads runs, so a test pumps before it reads their
 * results.
 */
#include "engine/assets/AssetArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AssetTestKit.h"
#include "engine/assets/AssetKinds.h"
#include "engine/assets/SceneObjectTemplate.h"
#include "engine/log/EngineLog.h"

namespace zef::engine::test {
namespace {

class AssetArchiveTest : public ::testing::Test {
  protected:
    // Each entry has a different suffix, so one archive serves several lookup tests. The bytes of
    // click.wav are no real sound; the tests read just its format, which comes out as "wav".
    std::shared_ptr<AssetArchive> OpenSample() {
        return AssetArchive::OpenFromFile(MakeZip(dir, "ui.zip",
                                                  {{"ui/hello.txt", "hello"},
                                                   {"ui/config.json", R"({"a":1})"},
                                                   {"ui/icon.png", PngBytes()},
                                                   {"ui/panel.template.json", R"({"name":"Panel"})"},
                                                   {"ui/click.wav", "RIFF...."}}));
    }
    zef::test::TempDir dir;
};

TEST_F(AssetArchiveTest, ListsStoredNamesAndFindsAssetsWithOrWithoutSuffix) {
    auto archive = OpenSample();
    EXPECT_EQ(archive->name(), "ui.zip");
    auto names = archive->GetAllAssetNames();
    // Sorted first because the order inside the archive is not part of the check. zip -r also
    // stores an entry for the ui/ folder, and the exact comparison shows that it is not listed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ui/click.wav", "ui/config.json", "ui/hello.txt",
                                               "ui/icon.png", "ui/panel.template.json"}));

    EXPECT_EQ(archive->LoadAsset<TextAsset>("ui/hello")->text(), "hello");
    EXPECT_EQ(archive->LoadAsset<TextAsset>("ui/hello.txt")->text(), "hello");
    EXPECT_EQ(archive->LoadAsset<TextAsset>("ui/config")->text(), R"({"a":1})");
    EXPECT_EQ(archive->LoadAsset<SceneObjectTemplate>("ui/panel")->root().name, "Panel");
    EXPECT_EQ(archive->LoadAsset<AudioClip>("ui/click")->format(), "wav");
    const auto texture = archive->LoadAsset<Texture2D>("ui/icon");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 3);
    EXPECT_EQ(archive->LoadAsset<Sprite>("ui/icon")->rect(), (Rect{0, 0, 3, 2}));
}

TEST_F(AssetArchiveTest, AnyKindTakesTheFileKindAndAWrongKindFindsNothing) {
    auto archive = OpenSample();
    EXPECT_EQ(archive->LoadAsset("ui/icon")->type(), typeid(Texture2D));
    EXPECT_EQ(archive->LoadAsset("ui/panel")->type(), typeid(SceneObjectTemplate));
    // Asking for text overrides the kind the suffix suggests: the file that gave a template above
    // now gives a text asset.
    EXPECT_EQ(archive->LoadAsset("ui/panel.template.json", AssetTypeOf<TextAsset>())->type(),
              typeid(TextAsset));
    EXPECT_EQ(archive->LoadAsset<Texture2D>("ui/hello"), nullptr);
    EXPECT_EQ(archive->LoadAsset<TextAsset>("ui/icon"), nullptr);
    EXPECT_EQ(archive->LoadAsset("ui/missing"), nullptr);
    EXPECT_EQ(archive->LoadAsset("../ui/hello"), nullptr);
    EXPECT_TRUE(archive->Contains("ui/hello"));
    EXPECT_FALSE(archive->Contains("ui"));
}

TEST_F(AssetArchiveTest, SharesLoadedObjectsAndUnloadsWithOrWithoutThem) {
    for (const bool withObjects : {false, true}) {
        auto archive = OpenSample();
        auto text = archive->LoadAsset<TextAsset>("ui/hello");
        // Compares pointers, not contents: both spellings of the name must lead to one shared
        // object.
        EXPECT_EQ(archive->LoadAsset<TextAsset>("ui/hello.txt"), text);
        auto icon = archive->LoadAsset<Texture2D>("ui/icon");

        archive->Unload(withObjects);
        EXPECT_TRUE(archive->isUnloaded());
        EXPECT_EQ(text->isLoaded(), !withObjects) << withObjects;
        // Unload(true) empties objects that callers still hold, so the text becomes "";
        // Unload(false) leaves "hello" readable through the held pointer.
        EXPECT_EQ(text->text(), withObjects ? "" : "hello");
        EXPECT_EQ(icon->pixels.empty(), withObjects);
        EXPECT_THROW(archive->LoadAsset("ui/hello"), std::runtime_error);
        EXPECT_TRUE(archive->GetAllAssetNames().empty());
    }
}

TEST_F(AssetArchiveTest, AsyncLoadsCompleteOnALaterPump) {
    auto archive = OpenSample();
    auto found = archive->LoadAssetAsync("ui/hello", AssetTypeOf<TextAsset>());
    auto missing = archive->LoadAssetAsync("ui/nothing");
    EXPECT_FALSE(found->isDone());
    PumpAssetLoads();
    ASSERT_TRUE(found->isDone());
    EXPECT_EQ(found->assetAs<TextAsset>()->text(), "hello");
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->asset(), nullptr);
    EXPECT_EQ(missing->error(), "");

    auto late = archive->LoadAssetAsync("ui/hello");
    // Unloading while a request waits must not leave it pending for good: the next pump finishes
    // it with no asset and an error that names the archive.
    archive->Unload(false);
    PumpAssetLoads();
    EXPECT_TRUE(late->isDone());
    EXPECT_EQ(late->asset(), nullptr);
    EXPECT_NE(late->error().find("ui.zip is unloaded"), std::string::npos) << late->error();
}

std::string ReadAll(const std::filesystem::path& path) {
    return zef::test::ReadFile(path);
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the archive is opened.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(AssetArchiveTest, BrokenArchivesFailToOpenWithTheArchiveNamed) {
    const auto good = ReadAll(MakeZip(dir, "good.zip", {{"a.txt", std::string(4000, 'a')}}));
    // The zip end record takes 22 bytes when it has no comment, so dropping the last 30 removes it
    // and the tail of the directory entry before it.
    const std::pair<const char*, std::string> cases[] = {
        {"empty.zip", ""},
        {"text.zip", "this is not a zip file at all"},
        {"truncated.zip", good.substr(0, good.size() / 2)},
        {"no-directory.zip", good.substr(0, good.size() - 30)},
    };
    for (const auto& [name, bytes] : cases) {
        WriteAll(dir / name, bytes);
        try {
            AssetArchive::OpenFromFile(dir / name);
            ADD_FAILURE() << name << " opened";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("asset archive ") + name), std::string::npos)
                << error.what();
        }
        EXPECT_THROW(AssetArchive::OpenFromMemory(name, bytes), std::runtime_error) << name;
    }
    EXPECT_THROW(AssetArchive::OpenFromFile(dir / "absent.zip"), std::runtime_error);
}

TEST_F(AssetArchiveTest, DamagedEntryFailsItsLoadAndOtherEntriesStillLoad) {
    // Stored uncompressed (-0) so the entry's bytes can be found and changed in place.
    dir.Write("plain/hello.txt", "hello hello hello");
    dir.Write("plain/other.txt", "other");
    const auto path = dir / "damaged.zip";
    ASSERT_EQ(std::system(("cd '" + (dir / "plain").string() + "' && zip -q -0 -X '" + path.string() +
                           "' hello.txt other.txt")
                              .c_str()),
              0);
    std::string bytes = ReadAll(path);
    const auto at = bytes.find("hello hello hello");
    ASSERT_NE(at, std::string::npos);
    // "hello" becomes "jello" at the same length: sizes and offsets in the zip still fit, and only
    // the stored checksum disagrees.
    bytes[at] = 'j';
    WriteAll(path, bytes);

    auto archive = AssetArchive::OpenFromFile(path);
    try {
        archive->LoadAsset("hello");
        ADD_FAILURE() << "a damaged entry loaded";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("entry hello.txt: damaged"), std::string::npos)
            << error.what();
    }
    // The damage is found when the entry is read, not at opening, so its neighbour is unaffected.
    EXPECT_EQ(archive->LoadAsset<TextAsset>("other")->text(), "other");
}

}  // namespace
}  // namespace zef::engine::test
