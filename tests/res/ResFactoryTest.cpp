// Which kind the factory picks for a name.
#include "res/ResFactory.h"

#include <gtest/gtest.h>

#include "ResTestKit.h"
#include "res/AssetRes.h"
#include "res/BundleRes.h"
#include "res/NetImageRes.h"
#include "res/PackageData.h"
#include "res/ResourcesRes.h"

namespace zef {
namespace {

using testing::FakeResOwner;

// Checks which resource kind ResFactory::Create builds for a name, by casting the result. SetUp
// puts a small table into the index of a FakeResOwner, so exact full names lead to a bundle or an
// ordinary asset, while names that begin with a route prefix need no table entry. The prefixes are
// static and may be changed by a test, which is why TearDown sets them again.
class ResFactoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The asset type decides the kind: kBundleAssetType gives a BundleRes, and type 1 gives an
        // AssetRes whose dependency names the bundle.
        PackageSerializeData table{
            "ui",
            {std::make_shared<AssetUnit>("bundles/ui.ab", "ui", ResFactory::kBundleAssetType,
                                         std::vector<std::string>{}, "0123"),
             std::make_shared<AssetUnit>("ui/prefabs/button.prefab", "ui/button", 1,
                                         std::vector<std::string>{"bundles/ui.ab"}, "")}};
        owner.index.AddPackage(&table);
    }
    void TearDown() override {
        NetImageRes::RouteName = "netimage:";
        ResourcesRes::RouteName = "resources:";
    }

    FakeResOwner owner;
};

TEST_F(ResFactoryTest, KindIsChosenByFullNameEntry) {
    const auto bundle = ResFactory::Create("bundles/ui.ab", std::nullopt);
    ASSERT_NE(dynamic_cast<BundleRes*>(bundle.get()), nullptr);
    // AssetName is the nick name of the entry, not the full name used for the lookup.
    EXPECT_EQ(bundle->AssetName(), "ui");
    EXPECT_EQ(static_cast<BundleRes&>(*bundle).md5(), "0123");

    const auto asset = ResFactory::Create("ui/prefabs/button.prefab", AssetTypeOf<int>());
    ASSERT_NE(dynamic_cast<AssetRes*>(asset.get()), nullptr);
    EXPECT_EQ(asset->AssetName(), "ui/button");
    EXPECT_EQ(asset->AssetType(), AssetTypeOf<int>());
    EXPECT_EQ(static_cast<AssetRes&>(*asset).BundleName(), "bundles/ui.ab");

    // A nick name is not a full name, and full names keep their case.
    for (std::string_view name : {"ui/button", "UI/PREFABS/BUTTON.PREFAB", "unknown/name", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ResFactory::Create(name, std::nullopt), nullptr);
    }
}

TEST_F(ResFactoryTest, PrefixedNamesMakeTheirKindsWithTheNameAfterThePrefix) {
    const auto picture = ResFactory::Create("netimage:https://cdn.example/a.png", std::nullopt);
    ASSERT_NE(dynamic_cast<NetImageRes*>(picture.get()), nullptr);
    // Only the leading prefix is cut off; the colon inside the address stays.
    EXPECT_EQ(picture->AssetName(), "https://cdn.example/a.png");
    const auto builtin = ResFactory::Create("resources:ui/icon", AssetTypeOf<int>());
    ASSERT_NE(dynamic_cast<ResourcesRes*>(builtin.get()), nullptr);
    // FullName keeps the prefix, so it can be passed to the factory again, while AssetName is the
    // bare path.
    EXPECT_EQ(builtin->FullName(), "resources:ui/icon");
    EXPECT_EQ(builtin->AssetName(), "ui/icon");
    EXPECT_EQ(builtin->AssetType(), AssetTypeOf<int>());
}

TEST_F(ResFactoryTest, RouteNamesCanBeChanged) {
    ResourcesRes::RouteName = "builtin:";
    EXPECT_NE(dynamic_cast<ResourcesRes*>(ResFactory::Create("builtin:ui/icon", std::nullopt).get()),
              nullptr);
    // The old prefix no longer matches, and the name is not in the table either, so nothing is
    // made.
    EXPECT_EQ(ResFactory::Create("resources:ui/icon", std::nullopt), nullptr);
}

// No FakeResOwner exists here, so a table name finds no index and yields null, whereas a prefixed
// name still works.
TEST(ResFactoryWithoutManager, KnowsNoTableNames) {
    EXPECT_EQ(ResFactory::Create("bundles/ui.ab", std::nullopt), nullptr);
    EXPECT_NE(ResFactory::Create("resources:ui/icon", std::nullopt), nullptr);
}

}  // namespace
}  // namespace zef
