// Loading package tables from the built-in resources and the downloaded content, and saving.
#include <gmock/gmock.h>

#include "ContentFoldersFixture.h"
#include "res/AssetDatas.h"

namespace zef {
namespace {

using engine::LogType;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Moves encoded package tables between files and an AssetDatas index and checks what arrives.
// UiTable supplies a two-entry table, which tests either write out as bytes for the loaders or add
// straight to the index for saving. Lookups by name then show the loaded content, and
// EncodePackageTable is the yardstick for what was written. The captured log is part of the
// expectations, because a missing table is only logged while one that cannot be decoded throws
// PackageTableError.
PackageSerializeData UiTable() {
    return {"ui",
            {std::make_shared<AssetUnit>("ui/main.ab", "ui/main.ab", 9, std::vector<std::string>{}, "00ff"),
             std::make_shared<AssetUnit>("ui/Button.prefab", "ui/button", 1,
                                         std::vector<std::string>{"ui/main.ab"}, std::nullopt)}};
}

class PackageFilesTest : public test::ContentFoldersTest {
  protected:
    AssetDatas index;
};

TEST_F(PackageFilesTest, LoadsAShippedTableOnce) {
    dir.Write("Resources/ui.bytes", EncodePackageTable(UiTable()));
    index.LoadResourcesPackageData("ui");
    // The second load reads the file again, as the two log lines show, yet the package still has
    // two units rather than four.
    index.LoadResourcesPackageData("ui");
    // The stored nick name is ui/button, so this lookup ignores case.
    ASSERT_NE(index.GetAssetData("UI/Button"), nullptr);
    EXPECT_EQ(index.GetAssetData("UI/Button")->Depends, std::vector<std::string>{"ui/main.ab"});
    EXPECT_EQ(index.GetPackageData("ui", false)->AssetUnitArray.size(), 2u);
    EXPECT_THAT(Lines(LogType::Info), ElementsAre("[AssetDatas] Load PackageData From File : ui",
                                                  "[AssetDatas] Load PackageData From File : ui"));
}

TEST_F(PackageFilesTest, MissingOrEmptyTablesAreSkipped) {
    dir.Write("Resources/empty.bytes", "");
    dir.Write("Resources/ui.bytes", EncodePackageTable(UiTable()));
    index.LoadResourcesPackageData("missing");
    index.LoadResourcesPackageData("empty");
    // From inside Resources this name leads back to the ui.bytes written above. It is still
    // skipped like a missing table, so a name cannot step out of its folder.
    index.LoadResourcesPackageData("../Resources/ui");
    index.LoadCachePackageData("missing");
    index.LoadCachePackageData("../../Resources");
    EXPECT_TRUE(index.GetPackageNames().empty());
    EXPECT_EQ(Lines(LogType::Info), std::vector<std::string>(5, "[AssetDatas] DeserializeBinary Failed!"));
}

TEST_F(PackageFilesTest, CorruptTablesRaiseAndAddNothing) {
    dir.Write("Resources/bad.bytes", std::string("\x0A\x05\x61", 3));
    dir.Write("data/candy/bad/bad.bytes", std::string("\x12\x02\x08\xFF", 4));
    dir.Write("data/candy/noname/noname.bytes", "");  // decodes to a table without a name
    // The error says which table and which file.
    auto errorOf = [](auto load) -> std::string {
        // Only PackageTableError is turned into text; an exception of another type escapes and
        // fails the test.
        try {
            load();
        } catch (const PackageTableError& error) {
            return error.what();
        }
        // This text contains none of the expected fragments, so a load that does not throw fails
        // its match.
        return "no error";
    };
    EXPECT_THAT(errorOf([&] { index.LoadResourcesPackageData("bad"); }),
                AllOf(HasSubstr("not a valid encoding"), HasSubstr("package bad, file "),
                      HasSubstr("Resources/bad.bytes")));
    EXPECT_THAT(errorOf([&] { index.LoadCachePackageData("bad"); }),
                AllOf(HasSubstr("not a valid encoding"), HasSubstr("candy/bad/bad.bytes")));
    // An empty downloaded file throws, whereas the empty built-in table in the test above is only
    // logged.
    EXPECT_THAT(errorOf([&] { index.LoadCachePackageData("noname"); }),
                AllOf(HasSubstr("without a package name"), HasSubstr("candy/noname/noname.bytes")));
    // A failed load must not leave a half-read package in the index.
    EXPECT_TRUE(index.GetPackageNames().empty());
    EXPECT_TRUE(Lines(LogType::Info).empty());
}

TEST_F(PackageFilesTest, SavedCandyTablesLoadBackToTheSameIndex) {
    auto ui = UiTable();
    PackageSerializeData common{
        "common", {std::make_shared<AssetUnit>("c.ab", "c.ab", 9, std::vector<std::string>{}, "")}};
    index.AddPackage(&ui);
    index.AddPackage(&common);
    // With true each package gets a folder of its own, such as ui/ui.bytes, which is the layout
    // LoadCachePackageData reads below.
    index.SaveAllPackageData(ResKitUtil::CandyPath(), true);
    EXPECT_THAT(Lines(LogType::Warning), ElementsAre("[AssetDatas] SaveAllPackageData"));
    EXPECT_EQ(test::ReadFile(candy() + "/ui/ui.bytes"), EncodePackageTable(ui));

    // Emptying the index first means that everything found afterwards came from the saved files.
    index.Clear();
    for (const char* name : {"ui", "common"}) index.LoadCachePackageData(name);
    EXPECT_EQ(index.GetPackageNames(), (std::vector<std::string>{"ui", "common"}));
    // Comparing the encodings covers the whole table at once, including the order of its units.
    EXPECT_EQ(EncodePackageTable(index.GetPackageData("ui", false)->GetSerializeData()),
              EncodePackageTable(ui));
    EXPECT_EQ(index.GetAssetData("ui/button")->AssetName, "ui/Button.prefab");
    EXPECT_EQ(index.GetFullNameAssetData("c.ab")->AssetType, 9);
}

TEST_F(PackageFilesTest, SavingIntoOneFolderReplacesOldFiles) {
    auto ui = UiTable();
    index.AddPackage(&ui);
    auto out = dir / "out";
    // The old content is far longer than the new table, so bytes left over from it would show in
    // the comparison.
    dir.Write("out/ui.bytes", std::string(1000, 'x'));
    // With false the file lands directly in the folder, named after its package.
    index.SaveAllPackageData(out.string(), false);
    EXPECT_EQ(test::ReadFile(out / "ui.bytes"), EncodePackageTable(ui));
}

TEST_F(PackageFilesTest, SavingRefusesBadPathsAndNames) {
    index.SaveAllPackageData("", true);
    EXPECT_THAT(Lines(LogType::Warning), ElementsAre("[AssetDatas] SerializeBinary Without Valid Path."));

    index.GetPackageData("first", true)->AddAssetUnit("a", "a", 8, {}, "");
    // Joined to the output folder, this name would lead to the sibling folder escape, which the
    // last check looks for. It is added after first, so one good package is already on disk when
    // saving throws.
    index.GetPackageData("../escape", true);
    auto out = dir / "out";
    EXPECT_THROW(index.SaveAllPackageData(out.string(), true), std::runtime_error);
    EXPECT_TRUE(std::filesystem::exists(out / "first" / "first.bytes"));  // saved before the failure
    EXPECT_FALSE(std::filesystem::exists(dir / "escape"));
}

}  // namespace
}  // namespace zef
