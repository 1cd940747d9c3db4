// Which kind the factory picks for a name, and the clear refusal for kinds not built yet.
#include "res/ResFactory.h"

#include <gtest/gtest.h>

#include "ResTestKit.h"
#include "res/NetImageRes.h"
#include "res/PackageData.h"
#include "res/ResourcesRes.h"

namespace zef {
namespace {

using testing::FakeResOwner;

class ResFactoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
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

    // The message of the refusal, or "" when the factory did not throw.
    static std::string Refusal(std::string_view name) {
        try {
            EXPECT_EQ(ResFactory::Create(name, std::nullopt), nullptr);
        } catch (const ResNotAvailableError& error) {
            return error.what();
        }
        return "";
    }

    FakeResOwner owner;
};

TEST_F(ResFactoryTest, KindIsChosenByPrefixThenByFullNameEntry) {
    struct Case {
        std::string_view name;
        std::string_view kind;  // empty: no object and no error
    };
    const Case cases[] = {
        {"bundles/ui.ab", "BundleRes"},
        {"ui/prefabs/button.prefab", "AssetRes"},
        {"ui/button", ""},  // a nick name is not a full name
        {"UI/PREFABS/BUTTON.PREFAB", ""},
        {"unknown/name", ""},
        {"", ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const std::string refusal = Refusal(each.name);
        if (each.kind.empty()) {
            EXPECT_EQ(refusal, "");
        } else {
            EXPECT_EQ(refusal, "ResFactory: " + std::string(each.kind) +
                                   " resources are not available yet, cannot create \"" +
                                   std::string(each.name) + "\"");
        }
    }
}

TEST_F(ResFactoryTest, PrefixedNamesMakeTheirKindsWithTheNameAfterThePrefix) {
    const auto picture = ResFactory::Create("netimage:https://cdn.example/a.png", std::nullopt);
    ASSERT_NE(dynamic_cast<NetImageRes*>(picture.get()), nullptr);
    EXPECT_EQ(picture->AssetName(), "https://cdn.example/a.png");
    const auto builtin = ResFactory::Create("resources:ui/icon", AssetTypeOf<int>());
    ASSERT_NE(dynamic_cast<ResourcesRes*>(builtin.get()), nullptr);
    EXPECT_EQ(builtin->FullName(), "resources:ui/icon");
    EXPECT_EQ(builtin->AssetName(), "ui/icon");
    EXPECT_EQ(builtin->AssetType(), AssetTypeOf<int>());
}

TEST_F(ResFactoryTest, RouteNamesCanBeChanged) {
    ResourcesRes::RouteName = "builtin:";
    EXPECT_NE(dynamic_cast<ResourcesRes*>(ResFactory::Create("builtin:ui/icon", std::nullopt).get()),
              nullptr);
    EXPECT_EQ(ResFactory::Create("resources:ui/icon", std::nullopt), nullptr);
}

TEST(ResFactoryWithoutManager, KnowsNoTableNames) {
    EXPECT_EQ(ResFactory::Create("bundles/ui.ab", std::nullopt), nullptr);
    EXPECT_NE(ResFactory::Create("resources:ui/icon", std::nullopt), nullptr);
}

}  // namespace
}  // namespace zef
