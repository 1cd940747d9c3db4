/*
 * Checks how SeedModel counts games, remembers played ids, reports the start and end of a game,
 * and keeps its record in PlayerPrefs. InitModel loads the record, PlaySeed updates and stores it
 * and sends an event, and OnGameEnd sends the closing event for the game in progress. The tests
 * move the clock between these calls and compare stored JSON and event texts exactly, so a changed
 * field name or field order fails them. Others give InitModel damaged records, one of them in a
 * forked process.
 */
#include "seed/SeedModel.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>

#include "SeedLibraryFixture.h"
#include "seed/SeedTaEvent.h"
#include "support/ForkedRun.h"

namespace zef::seed {
namespace {

using zef::engine::PlayerPrefs;

SeedItemPtr Item(const std::string& id, ESeedType type = ESeedType::Normal_Draw1,
                 ESeedDifficulty difficulty = ESeedDifficulty::Easy) {
    return std::make_shared<const SeedConfigItem>(SeedConfigItem{id, "AB", type, difficulty});
}

// The model is built before SetUp runs, so each test calls InitModel itself, after it has put any
// stored record in place.
class SeedModelTest : public test::SeedLibraryFixture {
  protected:
    SeedModel model;
};

TEST_F(SeedModelTest, FirstGameOfAFreshInstall) {
    model.InitModel();
    EXPECT_EQ(0, model.GetTodayCount());
    EXPECT_FALSE(model.ContainsSeed("s1"));
    model.PlaySeed(Item("s1", ESeedType::Normal_Draw1, ESeedDifficulty::Medium));
    // DayTime holds the moment of the game in Unix seconds, not the start of its day.
    EXPECT_EQ(R"({"DayTime":1710043200,"GameCount":1,"DayGameCount":1,"HistorySeedIds":["s1"]})",
              PlayerPrefs::GetString("SEED_MODLE_KEY"));
    EXPECT_EQ(1, model.GetTodayCount());
    EXPECT_TRUE(model.ContainsSeed("s1"));
    // Ids are compared with case, so S1 is a different deal from s1.
    EXPECT_FALSE(model.ContainsSeed("S1"));
    // The message gives the seed id used and its label type; the 2 is the number of
    // ESeedDifficulty::Medium.
    EXPECT_TRUE(log.Contains("[SolitaireSeed] [SeedModel] 使用的种子ID是:s1   标签类型是:2"));
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ("g_seed", events[0].first);

    // A second model shares nothing with the first but PlayerPrefs, so its values prove that
    // PlaySeed stored the record.
    SeedModel reloaded;
    reloaded.InitModel();
    EXPECT_EQ(1, reloaded.GetTodayCount());
    EXPECT_EQ(std::vector<std::string>{"s1"}, reloaded.GetHistorySeedIds());
}

TEST_F(SeedModelTest, ANewDayRestartsTheDayCount) {
    model.InitModel();
    model.PlaySeed(Item("a"));
    model.PlaySeed(Item("b"));
    // At UTC this moment is still 18:00 on 10 March, so the count restarts only if days are told
    // apart in local time.
    const std::int64_t nextMorning = test::kNoon + 14 * 3600;  // 02:00 local
    SetClock(nextMorning);
    // The count reads 0 before anything is played on the new day, so it depends on the clock and
    // not just on the stored DayGameCount of 2.
    EXPECT_EQ(0, model.GetTodayCount());
    model.PlaySeed(Item("c"));
    EXPECT_EQ(nextMorning, model.GetVO().DayTime);
    EXPECT_EQ(1, model.GetVO().DayGameCount);
    EXPECT_EQ(3, model.GetVO().GameCount);
}

TEST_F(SeedModelTest, HistoryKeepsTheLastThirtyInOrder) {
    model.InitModel();
    model.PlaySeed(Item("same"));
    model.PlaySeed(Item("same"));
    EXPECT_EQ(2u, model.GetHistorySeedIds().size());
    // With the two games above this makes 40 plays. The cap of 30 drops the ten oldest, both
    // "same" entries and 3 to 10, which leaves 11 to 40.
    for (int game = 3; game <= 40; ++game) model.PlaySeed(Item(std::to_string(game)));
    const auto& ids = model.GetHistorySeedIds();
    ASSERT_EQ(30u, ids.size());
    EXPECT_EQ("11", ids.front());
    EXPECT_EQ("40", ids.back());
}

TEST_F(SeedModelTest, EndOfGameIsReportedOnceWithThePlayTime) {
    model.InitModel();
    // No game has been started yet, so there is nothing to report.
    model.OnGameEnd("win", 1, 2);
    EXPECT_TRUE(events.empty());

    SetClock(test::kNoon + 12 * 3600 - 60);  // 23:59 local
    model.PlaySeed(Item("late", ESeedType::Normal_Draw3, ESeedDifficulty::Hard));
    SetClock(test::kNoon + 12 * 3600 + 60);  // 00:01
    model.OnGameEnd("lose", 87, 3);
    // The first call closes the game, so this repeat adds no event. The two events are the one
    // from PlaySeed and a single "lose".
    model.OnGameEnd("lose", 87, 3);
    ASSERT_EQ(2u, events.size());
    // The game runs from 23:59 to 00:01, so g_seed_time is 60 + 60 = 120 seconds even though
    // midnight lies between. The 87 and 3 passed to OnGameEnd come out as g_seed_step and
    // g_seed_magic.
    EXPECT_EQ(
        R"({"g_seed_id_str":"late","g_user_is_debug":"formal","g_seed_result":"lose","g_draw_way":"normal","g_draw_type":3,"g_seed_time":120,"g_seed_step":87,"g_seed_magic":3,"g_seed_tep":3})",
        events[1].second);
    EXPECT_EQ(1, model.GetVO().DayGameCount);
}

TEST_F(SeedModelTest, DamagedRecordStartsAfreshAndIsKept) {
    // The four texts fail in different ways: broken JSON, an array in place of the object, a
    // number given as a string, and a number in the list of ids.
    for (const char* damaged : {"{not json", "[]", R"({"GameCount":"3"})", R"({"HistorySeedIds":[1]})"}) {
        PlayerPrefs::SetString("SEED_MODLE_KEY", damaged);
        // The log is emptied so that the single expected error belongs to this text alone.
        log.Clear();
        SeedModel fresh;
        fresh.InitModel();
        EXPECT_EQ(0, fresh.GetVO().GameCount);
        EXPECT_TRUE(fresh.GetHistorySeedIds().empty());
        EXPECT_EQ(damaged, PlayerPrefs::GetString("SEED_MODLE_KEY_DAMAGED"));
        EXPECT_EQ(1u, log.Count(zef::engine::LogType::Error)) << damaged;
    }
    // A null list and an absent DayGameCount are not damage: the record loads, with an empty
    // history.
    PlayerPrefs::SetString("SEED_MODLE_KEY", R"({"DayTime":5,"GameCount":2,"HistorySeedIds":null})");
    model.InitModel();
    EXPECT_EQ(2, model.GetVO().GameCount);
    EXPECT_TRUE(model.GetHistorySeedIds().empty());
}

// Keeping a damaged record's text needs a store that can be written. A read-only data folder
// still starts: the warning says the text was not kept, and the store holds it unchanged.
TEST_F(SeedModelTest, ARecordSetAsideInAStoreThatCannotBeWrittenDoesNotStopTheStart) {
    const std::filesystem::path file = dir / "prefs.sqlite";
    PlayerPrefs::Open(file);
    const std::string stored = R"({"DayTime":1710043200000,"GameCount":7,"DayGameCount":3,"HistorySeedIds":["a"]})";
    PlayerPrefs::SetString("SEED_MODLE_KEY", stored);
    PlayerPrefs::Save();
    // Saving and closing puts the record into the file while it can still be written; the
    // permissions are taken away after that.
    PlayerPrefs::Close();
    std::filesystem::permissions(file, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                           std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    // The child may run as another user after giving up root, so others need read and enter rights
    // on the folder to reach the file.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    // Root ignores the permission bits, so the check runs in a child that can drop root without
    // changing the test process. The child's log is its own copy and must be examined there; only
    // the exit code comes back, with 10, 11 and 12 naming the step that failed.
    const int status = zef::test::RunForked([&] {
        if (!zef::test::DropRootForReadOnlyFiles()) _exit(10);
        PlayerPrefs::Open(file);
        for (const char* damaged : {R"({"DayTime":1710043200000,"GameCount":7})", "{not json"}) {
            PlayerPrefs::SetString("SEED_MODLE_KEY", damaged);
            try {
                model.InitModel();
            } catch (const std::exception&) {
                _exit(11);
            }
            if (!log.Contains("the old text could not be kept")) _exit(12);
        }
        // _exit ends the child without running destructors or the rest of the test run a second
        // time.
        _exit(0);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    PlayerPrefs::Open(file);
    EXPECT_EQ(stored, PlayerPrefs::GetString("SEED_MODLE_KEY")) << "the store is left as it was";
}

// A stored day outside the years the clock tools take (here milliseconds stored as seconds)
// starts the day's count again; the rest of the record stays and the text is kept.
TEST_F(SeedModelTest, StoredDayOutsideTheYearsIsSetAside) {
    const std::string stored =
        R"({"DayTime":1710043200000,"GameCount":7,"DayGameCount":3,"HistorySeedIds":["a","b"]})";
    PlayerPrefs::SetString("SEED_MODLE_KEY", stored);
    model.InitModel();
    EXPECT_EQ(0, model.GetVO().DayTime);
    EXPECT_EQ(7, model.GetVO().GameCount);
    // Only the day is reset. The history and the total of 7 survive, which sets this case apart
    // from a record that cannot be parsed.
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), model.GetHistorySeedIds());
    EXPECT_EQ(0, model.GetTodayCount());
    EXPECT_EQ(stored, PlayerPrefs::GetString("SEED_MODLE_KEY_DAMAGED"));
    EXPECT_TRUE(log.Contains("day 1710043200000 is outside the years 1 to 9999"));

    model.PlaySeed(Item("c"));
    // The total goes from 7 to 8, while the day's count starts at 1 instead of going from 3 to 4.
    EXPECT_EQ(R"({"DayTime":1710043200,"GameCount":8,"DayGameCount":1,"HistorySeedIds":["a","b","c"]})",
              PlayerPrefs::GetString("SEED_MODLE_KEY"));
}

TEST_F(SeedModelTest, EventRecords) {
    // The seed type supplies two event fields: Normal_Draw3 gives "normal" and 3, and
    // DayChallenge_Draw1 below gives "daily_challenge" and 1.
    const SeedConfigItem normalDraw3{"42", "", ESeedType::Normal_Draw3, ESeedDifficulty::Medium};
    EXPECT_EQ(
        R"({"g_seed_id_str":"42","g_user_is_debug":"formal","g_seed_result":"enter","g_draw_way":"normal","g_draw_type":3,"g_seed_time":0,"g_seed_step":0,"g_seed_magic":0,"g_seed_tep":2})",
        ToJsonText(SeedTaEventHelper::MakeEvent(normalDraw3, "enter", 0, 0, 0)));

    SeedSystem::IsDebug = true;
    const SeedConfigItem daily{"d", "", ESeedType::DayChallenge_Draw1, ESeedDifficulty::Easy};
    const SeedTaEvent event = SeedTaEventHelper::MakeEvent(daily, "win", 95, 7, 9);
    EXPECT_EQ("daily_challenge", event.g_draw_way);
    EXPECT_EQ(1, event.g_draw_type);
    EXPECT_EQ("test", event.g_user_is_debug);
    EXPECT_EQ(95, event.g_seed_time);
    EXPECT_EQ("active_normal", SeedTaEventHelper::GameTypeToName(EGameType::ActiveNormal));
    // A value outside the enum yields an empty name instead of an exception.
    EXPECT_EQ("", SeedTaEventHelper::GameTypeToName(static_cast<EGameType>(7)));

    // Without an analytics hook the event is dropped quietly, so a host need not install one.
    SeedSystem::TaEventFunc = nullptr;
    EXPECT_NO_THROW(SeedTaEventHelper::SendEvent(daily, "enter", 0, 0, 0));
}

}  // namespace
}  // namespace zef::seed
