/*
 * Checks how the seed configuration is parsed, grouped and chosen from. The constant string
 * decides whether the feature is open and how likely each difficulty is, while the JSON list
 * supplies the deals. The first tests use the parsing and probability functions on plain strings.
 * The fixture tests then load items through SetItems, or through InitModel with a packaged text, a
 * cache file and a constant in place, and check lookups and log lines.
 */
#include "seed/SeedConfigModel.h"

#include <gtest/gtest.h>

#include "SeedLibraryFixture.h"
#include "seed/SeedTools.h"
#include "seed/Versions.h"

namespace zef::seed {
namespace {

using test::ConfigJson;
using test::ItemJson;

// A seed type combines a game type with a draw mode. The checks go both ways, building the
// combined value and splitting it again.
TEST(SeedConfigHelperTest, SeedTypeArithmetic) {
    EXPECT_EQ(ESeedType::ActiveNormal_Draw3,
              SeedConfigHelper::GetSeedType(EGameType::ActiveNormal, EDraw::Draw3));
    EXPECT_EQ(ESeedType::Normal_Draw1, SeedConfigHelper::GetSeedType(EGameType::Normal, EDraw::Draw1));
    EXPECT_EQ(EGameType::DayChallenge, SeedConfigHelper::GetGameType(ESeedType::DayChallenge_Draw3));
    EXPECT_EQ(EDraw::Draw1, SeedConfigHelper::GetDraw(ESeedType::ActiveNormal_Draw1));
    EXPECT_EQ(EDraw::Draw3, SeedConfigHelper::GetDraw(ESeedType::Normal_Draw3));
}

TEST(SeedConstantTest, SwitchAndBands) {
    struct Case {
        const char* constant;
        bool open;
        std::size_t bands;
    };
    // The part before the first bar is the switch; each later part is a band written as a game
    // count, a dash and four probabilities. One malformed band discards all of them and closes the
    // feature, as in "1|3-0;70;30;0|x", whose first band is fine. A well-formed constant with
    // switch 0 keeps its band but stays closed. Signs, spaces, empty parts, a wrong number of
    // fields and numbers beyond 32 bits count as malformed.
    const Case cases[] = {
        {"", false, 0},
        {"0|3-0;70;30;0", false, 1},
        {"1", false, 0},
        {"1|3-0;70;30;0|x", false, 0},
        {"1|3-0;70;30;0|10-0;40;40;20", true, 2},
        {"yes|3-0;70;30;0", true, 1},
        {"1|3-0;70;30", false, 0},
        {"1|3-0;70;30;0;", false, 0},
        {"1||3-0;70;30;0", false, 0},
        {"1|-3-0;70;30;0", false, 0},
        {"1|3-0;+70;30;0", false, 0},
        {"1|3-0;70;30;0 ", false, 0},
        {"1|99999999999-0;0;0;100", false, 0},
        {"1|3-0;0;0;4294967296", false, 0},
    };
    for (const Case& c : cases) {
        SeedConfigModel model;
        model.InitSeedConstant(c.constant);
        EXPECT_EQ(c.open, model.IsOpen()) << c.constant;
        EXPECT_EQ(c.bands, model.GetSeedConstant().SeedProbList.size()) << c.constant;
    }
    // 10 before the dash is the game count, and the four numbers after it are the probabilities in
    // order of difficulty index.
    const auto band = SeedConfigModel::InitSeedProbConstant("10-0;40;40;20");
    ASSERT_TRUE(band);
    EXPECT_EQ(10, band->GameCount);
    EXPECT_EQ((std::vector<std::int32_t>{0, 40, 40, 20}), band->ProbList);
}

TEST(SeedConstantTest, DifficultyByRollAndTodayCount) {
    SeedConfigModel single;
    single.InitSeedConstant("1|5-10;20;30;40");
    for (int roll = 0; roll < 100; ++roll) {
        // The probabilities 10, 20, 30, 40 add up to the limits 10, 30, 60 and 100, and a roll
        // takes the first limit it is below. Roll 9 gives 0, roll 10 gives 1, roll 59 gives 2 and
        // roll 60 gives 3.
        const int expected = roll < 10 ? 0 : roll < 30 ? 1 : roll < 60 ? 2 : 3;
        EXPECT_EQ(expected, single.DifficultyOfRoll(roll, 0));
        // 50 games is past the band's count of 5, yet the last band stays in use.
        EXPECT_EQ(expected, single.DifficultyOfRoll(roll, 50));
    }

    // The first band covers counts 0 to 2 and the second starts at exactly 3. Counts of 10 and
    // above have no further band and stay with the second. Each band puts 100 on one difficulty,
    // so the result shows which band was used.
    SeedConfigModel twoBands;
    twoBands.InitSeedConstant("1|3-100;0;0;0|10-0;0;0;100");
    for (int today : {0, 1, 2}) EXPECT_EQ(0, twoBands.DifficultyOfRoll(99, today));
    for (int today : {3, 9, 10, 1000}) EXPECT_EQ(3, twoBands.DifficultyOfRoll(0, today));

    SeedConfigModel shortSum;
    // These probabilities add up to only 50. Rolls 0 to 49 give difficulty 1, and a roll left over
    // falls to the last one, 3. Difficulty 0 has no share, so not even roll 0 may choose it.
    shortSum.InitSeedConstant("1|5-0;50;0;0");
    EXPECT_EQ(1, shortSum.DifficultyOfRoll(0, 0));
    EXPECT_EQ(3, shortSum.DifficultyOfRoll(50, 0));
    // The roll is random here, so the check is repeated and states only what must hold for every
    // roll.
    for (int i = 0; i < 200; ++i) EXPECT_NE(0, shortSum.RandomDifficulty(0));
}

TEST(SeedConfigParseTest, MembersDefaultOrAreChecked) {
    // Unknown members such as extra are ignored, and absent ones get empty or zero values.
    const auto items =
        SeedConfigModel::ParseConfig(R"([{"seed_id":"a","extra":[1]},{"draw_type":2,"seed_tep":1000}])");
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ("a", items[0].seed_id);
    EXPECT_EQ("", items[0].draw_sort);
    EXPECT_EQ(ESeedType{0}, items[0].draw_type);
    EXPECT_EQ(ESeedDifficulty::Newbie, items[1].seed_tep);
    // Members that are present must have the right type: a string or a fraction for a number is
    // refused, and so is 4294967296, which is 2^32 and does not fit in 32 bits. Empty text, a top
    // level that is not an array, and an unclosed array throw as well.
    for (const char* text : {"", "{}", "[1]", R"([{"seed_id":5}])", R"([{"draw_type":"1"}])",
                             R"([{"draw_type":1.5}])", R"([{"seed_tep":4294967296}])", "[{}"}) {
        EXPECT_THROW(SeedConfigModel::ParseConfig(text), SerializeError) << text;
    }
}

class SeedConfigModelTest : public test::SeedLibraryFixture {
  protected:
    // 35 newbie deals, then normal one-card deals of difficulties 1 and 2, and a day-challenge one.
    std::string SampleConfig() {
        std::vector<std::string> items;
        // 35 newbie deals are more than the 30 the model hands out, so the upper limit can be
        // tested.
        for (int i = 0; i < 35; ++i) items.push_back(ItemJson("n" + std::to_string(i), "AB", 1, 1000));
        items.push_back(ItemJson("e1", "CD", 1, 1));
        items.push_back(ItemJson("m1", "EF", 1, 2));
        items.push_back(ItemJson("d1", "GH", 3, 1));
        return ConfigJson(items);
    }
};

TEST_F(SeedConfigModelTest, GroupsNewbiesAndLookups) {
    SeedConfigModel model;
    model.SetItems(SeedConfigModel::ParseConfig(SampleConfig()));
    EXPECT_EQ("n0", model.GetNewbieSeed(EGameType::Normal, EDraw::Draw1, 0)->seed_id);
    EXPECT_EQ("n29", model.GetNewbieSeed(EGameType::Normal, EDraw::Draw1, 29)->seed_id);
    // Deal n30 exists in the configuration, but newbie indexes end at 29. Out-of-range indexes
    // give null rather than wrapping round.
    EXPECT_EQ(nullptr, model.GetNewbieSeed(EGameType::Normal, EDraw::Draw1, 30));
    EXPECT_EQ(nullptr, model.GetNewbieSeed(EGameType::Normal, EDraw::Draw1, -1));
    EXPECT_EQ(nullptr, model.GetNewbieSeed(EGameType::Normal, EDraw::Draw3, 0));
    // The day-challenge group has a deal, but none of newbie difficulty.
    EXPECT_EQ(nullptr, model.GetNewbieSeed(EGameType::DayChallenge, EDraw::Draw1, 0));

    const SeedGroup* group = model.GetSeedGroup(EGameType::Normal, EDraw::Draw1);
    ASSERT_NE(nullptr, group);
    // 35 newbie deals plus e1 and m1; d1 has another draw type and belongs to a different group.
    EXPECT_EQ(37u, group->Items.size());
    EXPECT_EQ(nullptr, group->GetDifficultyItems(ESeedDifficulty::Hard));
    EXPECT_EQ(nullptr, model.GetSeedGroup(EGameType::ActiveNormal, EDraw::Draw3));
    // Only one medium deal exists in this group, so the random choice has a known result.
    EXPECT_EQ("m1", model.RandomSeedItem(EGameType::Normal, EDraw::Draw1, ESeedDifficulty::Medium)->seed_id);
    EXPECT_EQ(nullptr, model.RandomSeedItem(EGameType::Normal, EDraw::Draw1, ESeedDifficulty::Hard));
    EXPECT_EQ("GH", model.GetSeedItem("d1")->draw_sort);
    EXPECT_EQ(nullptr, model.GetSeedItem("missing"));
}

TEST_F(SeedConfigModelTest, RepeatedIdsKeepTheFirstAndWarn) {
    SeedConfigModel model;
    model.SetItems(
        SeedConfigModel::ParseConfig(ConfigJson({ItemJson("x", "AB", 1, 1), ItemJson("x", "CD", 1, 1)})));
    // Lookup by id returns the first of the two, while the full list still holds both.
    EXPECT_EQ("AB", model.GetSeedItem("x")->draw_sort);
    EXPECT_EQ(2u, model.GetAllItems().size());
    EXPECT_TRUE(log.Contains("repeats"));
}

TEST_F(SeedConfigModelTest, InitModelReadsPackageOrCacheAndLogsTheConstant) {
    packaged["solitaire_seed_config"] = SampleConfig();
    // Switch 0 closes the feature, but the packaged deals are loaded all the same: 35 + 3 = 38.
    constant = "0|3-0;70;30;0";
    SeedConfigModel model;
    model.InitModel();
    EXPECT_EQ(38u, model.GetAllItems().size());
    EXPECT_FALSE(model.IsOpen());
    EXPECT_TRUE(log.Contains("[SolitaireSeed] 拉取到的常量是0|3-0;70;30;0"));
    EXPECT_TRUE(log.Contains("[SolitaireSeed] 当前种子服务器处理关闭状态"));

    // A cache in force is read instead of the package.
    FileTool::SaveFile(Versions::SeedCachePath(), ConfigJson({ItemJson("c1", "AB", 1, 1)}));
    // The second InitModel now has both a cache file and a cached version. Its single deal must
    // replace the 38 loaded before, not be added to them.
    SeedSystem::versions().CacheVeirsion = VersionManifest{"x", "1.0.4"};
    constant = "1|3-0;70;30;0";
    model.InitModel();
    ASSERT_EQ(1u, model.GetAllItems().size());
    EXPECT_EQ("c1", model.GetAllItems()[0]->seed_id);
    EXPECT_TRUE(model.IsOpen());
}

TEST_F(SeedConfigModelTest, BrokenCacheIsDeletedAndThePackageUsed) {
    packaged["solitaire_seed_config"] = SampleConfig();
    // The text stops in the middle of an object, so parsing the cache must fail. The model then
    // has to remove the file and load the 38 packaged deals in the same InitModel call.
    FileTool::SaveFile(Versions::SeedCachePath(), "[{\"seed_id\":");
    SeedSystem::versions().CacheVeirsion = VersionManifest{"x", "1.0.4"};
    SeedConfigModel model;
    model.InitModel();
    EXPECT_EQ(38u, model.GetAllItems().size());
    EXPECT_FALSE(std::filesystem::exists(Versions::SeedCachePath()));
    EXPECT_TRUE(log.Contains("[SolitaireSeed] 缓存种子文件解析错误seed configuration is not valid JSON"));
}

TEST_F(SeedConfigModelTest, UnreadablePackageGivesNoDeals) {
    // Valid JSON of the wrong shape. InitModel must report it as one logged error and leave an
    // empty model instead of throwing.
    packaged["solitaire_seed_config"] = "{\"not\":\"an array\"}";
    SeedConfigModel model;
    model.InitModel();
    EXPECT_TRUE(model.GetAllItems().empty());
    EXPECT_EQ(1u, log.Count(zef::engine::LogType::Error));
}

}  // namespace
}  // namespace zef::seed
