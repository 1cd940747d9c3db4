// Name resolution and table bookkeeping of the package index.
#include "res/AssetDatas.h"

#include <gtest/gtest.h>

#include "engine/log/LogSinks.h"

namespace zef {
namespace {

// Exercises the package index mostly from outside: units are built in memory, put into a table and
// passed to AddPackage, then looked up by nick name or full name. Units are held by shared pointer
// and the lookups compare those pointers, so a match proves that the index hands out the very unit
// the table held, not an equal copy. Other tests create packages through GetPackageData, change
// units after they were added and rebuild the name maps, and the last one drives NameIndex
// directly.
AssetUnitPtr Unit(std::optional<std::string> name, std::optional<std::string> nick, int16_t type = 1) {
    return std::make_shared<AssetUnit>(std::move(name), std::move(nick), type, std::vector<std::string>{},
                                       "");
}

PackageSerializeData Table(std::string name, std::vector<AssetUnitPtr> units) {
    return {std::move(name), std::move(units)};
}

TEST(AssetDatas, NickNameWinsInGetAssetDataFullNameInGetFullNameAssetData) {
    AssetDatas index;
    auto byNick = Unit("ui/prefabs/button.prefab", "ui/button");
    // The full name of this unit equals the nick name of the one above, so one request,
    // "ui/button", has two valid answers and shows which name each lookup prefers.
    auto byFull = Unit("ui/button", "other");
    auto table = Table("ui", {byNick, byFull});
    index.AddPackage(&table);

    EXPECT_EQ(index.GetAssetData("ui/button"), byNick);
    EXPECT_EQ(index.GetFullNameAssetData("ui/button"), byFull);
    // The nick-name lookup lower-cases the request; the full-name lookup does not.
    EXPECT_EQ(index.GetAssetData("Ui/Button"), byNick);
    EXPECT_EQ(index.GetFullNameAssetData("Ui/Button"), nullptr);
    EXPECT_EQ(index.GetAssetData("UI/PREFABS/BUTTON.PREFAB"), nullptr);  // full names keep their case
    // No nick name matches this request, so GetAssetData falls back to the full names and finds
    // the unit there.
    EXPECT_EQ(index.GetAssetData("ui/prefabs/button.prefab"), byNick);

    EXPECT_TRUE(index.IsAssetData("UI/BUTTON"));
    EXPECT_TRUE(index.IsAssetData("ui/button"));
    EXPECT_FALSE(index.IsAssetData(""));
    EXPECT_EQ(index.GetAssetData(""), nullptr);
    EXPECT_EQ(index.GetFullNameAssetData(""), nullptr);
}

TEST(AssetDatas, LongNamesAreLowerCasedToo) {
    AssetDatas index;
    // The request below is 300 capital letters, so it matches only if the whole name is
    // lower-cased, not just a leading part of it.
    std::string longNick(300, 'a');
    auto unit = Unit("full", longNick);
    auto table = Table("p", {unit});
    index.AddPackage(&table);
    EXPECT_EQ(index.GetAssetData(std::string(300, 'A')), unit);
}

TEST(AssetDatas, DuplicatesKeepTheFirstEntry) {
    // Created before the tables are added, so that messages logged by AddPackage end up in it.
    engine::CaptureSink log;
    AssetDatas index;
    auto first = Unit("a", "nick");
    auto sameFull = Unit("a", "fresh");
    // Its full name is new and only the nick name is taken. The unit is therefore accepted and
    // found as "b", while "nick" keeps pointing to the first unit.
    auto sameNick = Unit("b", "nick");
    auto one = Table("one", {first});
    auto two = Table("two", {sameFull, sameNick});
    index.AddPackage(&one);
    index.AddPackage(&two);

    EXPECT_EQ(index.GetFullNameAssetData("a"), first);
    EXPECT_EQ(index.GetAssetData("fresh"), nullptr);  // a refused entry brings no nick name either
    EXPECT_EQ(index.GetAssetData("nick"), first);
    EXPECT_EQ(index.GetFullNameAssetData("b"), sameNick);
    // Two names collide but only one message appears: a repeated full name is logged, a repeated
    // nick name is passed over silently.
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_EQ(log.messages()[0].type, engine::LogType::Info);
    EXPECT_EQ(log.messages()[0].message, "[AssetDatas] 重复添加资源 a");
    // The package still lists what its table held.
    EXPECT_EQ(index.GetPackageData("two", false)->AssetUnitArray.size(), 2u);
}

TEST(AssetDatas, AddPackageRecordsEachPackageOnce) {
    AssetDatas index;
    auto table = Table("p", {Unit("a", "a")});
    index.AddPackage(&table);
    // Same package name with other content: the second table is ignored as a whole, not merged, so
    // "b" stays unknown and the package keeps its single unit.
    auto again = Table("p", {Unit("b", "b")});
    index.AddPackage(&again);
    // A null table is ignored without an exception.
    index.AddPackage(nullptr);

    EXPECT_EQ(index.GetAssetData("b"), nullptr);
    EXPECT_EQ(index.GetPackageNames(), std::vector<std::string>{"p"});
    EXPECT_EQ(index.GetPackageData("p", false)->AssetUnitArray.size(), 1u);
}

TEST(AssetDatas, EntriesWithoutNamesAndEmptyTables) {
    AssetDatas index;
    // A nick name alone is not enough. Units whose full name is absent or empty are neither found
    // by nick name nor listed in the package, so only the third unit remains.
    auto nickOnly = Unit(std::nullopt, "orphan");
    auto emptyName = Unit("", "blank");
    auto fullOnly = Unit("readme.txt", std::nullopt);
    auto table = Table("p", {nickOnly, emptyName, fullOnly});
    auto empty = Table("empty", {});
    index.AddPackage(&table);
    index.AddPackage(&empty);

    EXPECT_EQ(index.GetAssetData("orphan"), nullptr);
    EXPECT_EQ(index.GetAssetData("blank"), nullptr);
    EXPECT_EQ(index.GetAssetData("readme.txt"), fullOnly);
    EXPECT_EQ(index.GetPackageData("p", false)->AssetUnitArray, std::vector<AssetUnitPtr>{fullOnly});
    // A table without units still registers its package, so the result is an empty package and not
    // null.
    ASSERT_NE(index.GetPackageData("empty", false), nullptr);
    EXPECT_TRUE(index.GetPackageData("empty", false)->AssetUnitArray.empty());
}

TEST(AssetDatas, TableWithoutPackageNameIsAnErrorAndAddsNothing) {
    AssetDatas index;
    PackageSerializeData table{std::nullopt, {Unit("a", "a")}};
    // The error must leave nothing half done: afterwards neither the unit nor a package name may
    // be present.
    EXPECT_THROW(index.AddPackage(&table), PackageTableError);
    EXPECT_EQ(index.GetAssetData("a"), nullptr);
    EXPECT_TRUE(index.GetPackageNames().empty());
}

TEST(AssetDatas, GetPackageDataCreatesOnlyWhenAsked) {
    AssetDatas index;
    // An empty name gives null even when creation is asked for.
    EXPECT_EQ(index.GetPackageData("", true), nullptr);
    EXPECT_EQ(index.GetPackageData("new", false), nullptr);
    auto made = index.GetPackageData("new", true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->PackageName, "new");
    EXPECT_EQ(index.GetPackageData("new", false), made);
    EXPECT_EQ(index.PackageDatas().size(), 1u);
}

TEST(AssetDatas, RefreshRebuildsTheNameMapsFromThePackages) {
    AssetDatas index;
    auto unit = Unit("old", "old-nick");
    auto table = Table("p", {unit});
    index.AddPackage(&table);
    // The index shares this unit with the test, so the change reaches the package at once, but the
    // name maps are keyed by the old strings until the refresh.
    unit->AssetName = "renamed";
    unit->NickName = "new-nick";
    // This unit goes straight into the package object, not through AddPackage, so the refresh has
    // to pick it up from there.
    index.GetPackageData("q", true)->AddAssetUnit("added", "added-nick", 8, {}, "");

    index.RefreshPackageData();
    EXPECT_EQ(index.GetFullNameAssetData("old"), nullptr);
    EXPECT_EQ(index.GetAssetData("old-nick"), nullptr);
    EXPECT_EQ(index.GetAssetData("new-nick"), unit);
    EXPECT_EQ(index.GetFullNameAssetData("added")->AssetType, 8);

    index.Clear();
    EXPECT_EQ(index.GetAssetData("new-nick"), nullptr);
    EXPECT_TRUE(index.GetPackageNames().empty());
}

TEST(NameIndex, GrowsAndKeepsTheFirstEntryPerName) {
    NameIndex names;
    std::vector<AssetUnitPtr> units;
    for (int i = 0; i < 1000; ++i) {
        units.push_back(Unit("n" + std::to_string(i), std::nullopt));
        EXPECT_TRUE(names.Insert("n" + std::to_string(i), units.back()));
    }
    // A taken name is refused with false and the stored unit stays: the loop below still finds
    // units[7] under "n7".
    EXPECT_FALSE(names.Insert("n7", Unit("other", std::nullopt)));
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(names.Find("n" + std::to_string(i)), units[i]);
    // The inserted names run from n0 to n999, so this is the first one that is absent.
    EXPECT_EQ(names.Find("n1000"), nullptr);
    names.Clear();
    EXPECT_EQ(names.Find("n7"), nullptr);
}

}  // namespace
}  // namespace zef
