/*
 * Checks the path from loading the seed package to handing out a deal and recording that it was
 * played. Init reads the version and then the config once, GetSeed picks a configured deal for a
 * game type, draw and index, RandomSeed shuffles one from a number, and PlaySeed passes a
 * configured id on to the model. Hook answers must therefore be set before Init. Further tests
 * cover the settings component, the choice between packaged and cached versions, failing hooks and
 * the order of version numbers.
 */
#include "seed/SeedSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "LuaOracle.h"
#include "SeedLibraryFixture.h"
#include "engine/assets/Resources.h"
#include "lua/LuaError.h"
#include "seed/Card.h"
#include "seed/SeedModel.h"
#include "seed/SeedTools.h"
#include "seed/Versions.h"

namespace zef::seed {
namespace {

using test::ConfigJson;
using test::ItemJson;
using zef::engine::PlayerPrefs;

// One letter for each of the 52 cards, so this is a full deal; many tests use shorter strings
// where the cards do not matter.
constexpr const char* kDeck = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Joins the decoded card codes with commas, the form in which LuaOracle::Shuffle returns its
// result, so the two can be compared as text.
std::string CodesOf(const std::string& document) {
    std::string codes;
    for (const Card& card : NormalPile::Decode(std::string_view(document)).Cards) {
        codes += (codes.empty() ? "" : ",") + NormalCard::ToString(card);
    }
    return codes;
}

// A document without an id gives "null", which differs from the ids used in these tests.
std::string SeedIdOf(const std::string& document) {
    NormalPileData data;
    FromJsonText(document, data);
    return data.seedId.value_or("null");
}

class SeedSystemTest : public test::SeedLibraryFixture {
  protected:
    // Has to come before Init, since a later Init does not read the config again.
    void UseConfig(const std::vector<std::string>& items) {
        packaged["solitaire_seed_config"] = ConfigJson(items);
    }
};

TEST_F(SeedSystemTest, InitRunsOnce) {
    SeedSystem::Init();
    SeedSystem::Init();
    EXPECT_EQ((std::vector<std::string>{"solitaire_seed_version", "solitaire_seed_config"}), loadedFiles);
    EXPECT_EQ(1u, player.world().FindObjectsOfType<SeedSetting>().size());
}

TEST_F(SeedSystemTest, ClosedSystemHandsOutNoConfiguredDeals) {
    UseConfig({ItemJson("a", kDeck, 1, 1)});
    // The constant without its part after the bar closes the system. The config does hold a Normal
    // Draw1 deal, so an empty answer for that pair comes from the closed state and not from a lack
    // of deals.
    constant = "1";
    SeedSystem::Init();
    EXPECT_FALSE(SeedSystem::IsOpen());
    for (const EGameType type : {EGameType::Normal, EGameType::DayChallenge, EGameType::ActiveNormal}) {
        for (const EDraw draw : {EDraw::Draw1, EDraw::Draw3})
            EXPECT_EQ("", SeedSystem::GetSeed(type, draw, 40));
    }
    EXPECT_FALSE(SeedSystem::RandomSeed(5).empty());
    SeedSystem::PlaySeed("a");  // still recorded
    EXPECT_EQ(1, SeedSystem::seedModel().GetVO().GameCount);
}

TEST_F(SeedSystemTest, NewbieDealsThenDrawnDeals) {
    // Deals with difficulty 1000 are the newbie deals, handed out in config order by index: 0
    // gives newbie0 and 1 gives newbie1. The letters z, y and x decode to 3K, 3Q and 3J.
    UseConfig({ItemJson("newbie0", "zyx", 1, 1000), ItemJson("newbie1", "abc", 1, 1000),
               ItemJson("e", "ABC", 1, 1)});
    SeedSystem::Init();
    EXPECT_EQ(R"({"seed":0,"seedId":"newbie0","seedStrArr":["3K","3Q","3J"]})",
              SeedSystem::GetSeed(EGameType::Normal, EDraw::Draw1, 0));
    EXPECT_EQ("newbie1", SeedIdOf(SeedSystem::GetSeed(EGameType::Normal, EDraw::Draw1, 1)));
    EXPECT_TRUE(log.Contains("[SolitaireSeed] [SeedSystem] 开始获取种子 drawIndex : 1"));
    // Past the newbie deals, and for index 30, a deal is drawn from the group.
    for (const int index : {2, 30}) {
        const std::string id = SeedIdOf(SeedSystem::GetSeed(EGameType::Normal, EDraw::Draw1, index));
        EXPECT_TRUE(id == "newbie0" || id == "newbie1" || id == "e") << id;
    }
    // No item has the daily Draw3 type, so the result is empty and no other group's deal is used
    // instead.
    EXPECT_EQ("", SeedSystem::GetSeed(EGameType::DayChallenge, EDraw::Draw3, 0));
}

TEST_F(SeedSystemTest, DrawnDifficultyWithoutDealsFallsBackToTheGroup) {
    constant = "1|100-0;0;0;100";  // always Hard, which the group lacks
    // Type 2 is the normal Draw3 group, and its only deal has difficulty 1, Easy.
    UseConfig({ItemJson("e", "AB", 2, 1)});
    SeedSystem::Init();
    EXPECT_EQ("e", SeedIdOf(SeedSystem::GetSeed(EGameType::Normal, EDraw::Draw3, 0)));
}

TEST_F(SeedSystemTest, RecentDealsAreAvoidedButNeverLeaveTheGameWithout) {
    // The draw gives up after ten tries, so the played deal must be one of many for the test
    // to be certain: with 20 deals the played one comes back ten times in a row once in 1e13.
    std::vector<std::string> items = {ItemJson("old", "AB", 1, 1)};
    for (int i = 0; i < 19; ++i) items.push_back(ItemJson("new" + std::to_string(i), "CD", 1, 1));
    UseConfig(items);
    SeedSystem::Init();
    SeedSystem::PlaySeed("old");
    for (int i = 0; i < 50; ++i) {
        EXPECT_NE("old", SeedIdOf(SeedSystem::GetSeed(EGameType::Normal, EDraw::Draw1, 40)));
    }
    // Now the 20 deals have been played and still fit in the history of 30, so every try hits a
    // recent one. A deal must come back all the same.
    for (int i = 0; i < 19; ++i) SeedSystem::PlaySeed("new" + std::to_string(i));
    EXPECT_FALSE(SeedSystem::GetSeed(EGameType::Normal, EDraw::Draw1, 40).empty()) << "every deal played";
    EXPECT_TRUE(log.Contains("[SolitaireSeed] [SeedSystem] 这是今日第: 2 次进关."));
}

TEST_F(SeedSystemTest, NumberedDealsMatchTheScriptShuffle) {
    test::LuaOracle lua;
    const std::string seven = SeedSystem::RandomSeed(7);
    EXPECT_TRUE(seven.starts_with(R"({"seed":7,"seedId":"7","seedStrArr":[)")) << seven;
    EXPECT_EQ(lua.Shuffle(7), CodesOf(seven));
    // The same number gives the same document again, so a numbered deal can be replayed.
    EXPECT_EQ(seven, SeedSystem::RandomSeed(7));

    const std::string negative = SeedSystem::RandomSeed(-42);
    // The seed field holds the number without its sign, while seedId keeps it. The shuffle still
    // uses -42.
    EXPECT_TRUE(negative.starts_with(R"({"seed":42,"seedId":"-42",)")) << negative;
    EXPECT_EQ(lua.Shuffle(-42), CodesOf(negative));
    // Lua receives the number as a double. 9007199254740993 is 2^53 + 1, which a double cannot
    // hold, so it rounds to 9007199254740992 and both must give the same cards.
    EXPECT_EQ(lua.Shuffle(9007199254740992.0), CodesOf(SeedSystem::RandomSeed(INT64_C(9007199254740993))));
    EXPECT_THROW(SeedSystem::RandomSeed(INT64_MIN), DealFormatError);  // its digits do not fit "seed"
}

TEST_F(SeedSystemTest, SeedZeroMeansNowInLocalTicks) {
    const std::string now = SeedSystem::RandomSeed(0);
    // Ticks are ten million to the second, and the first term is their count at Unix time zero.
    // With eight hours added for local time, noon gives 638456688000000000.
    const std::int64_t ticks = 621355968000000000 + (test::kNoon + 8 * 3600) * INT64_C(10000000);
    EXPECT_EQ(std::to_string(ticks), SeedIdOf(now));
    SetClock(test::kNoon + 1);
    EXPECT_NE(CodesOf(now), CodesOf(SeedSystem::RandomSeed(0)));
}

TEST_F(SeedSystemTest, NumberedDealIdsAreNotRecorded) {
    UseConfig({ItemJson("a", "AB", 1, 1)});
    SeedSystem::Init();
    // The id is "7", which the config does not contain, so PlaySeed ignores it: no count, no event
    // and no stored record. The empty id is treated the same way.
    SeedSystem::PlaySeed(SeedIdOf(SeedSystem::RandomSeed(7)));
    SeedSystem::PlaySeed("");
    EXPECT_EQ(0, SeedSystem::seedModel().GetVO().GameCount);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("SEED_MODLE_KEY"));
}

TEST_F(SeedSystemTest, WithoutHooksThePackageComesFromTheBuiltInResources) {
    // Removes the hooks that SetUp installed, so Init falls back to Resources, where a text is
    // found under its name plus .json.
    SeedSystem::ResetForTesting();
    dir.Write("Resources/solitaire_seed_version.json", R"({"md5":"m","version":"1.0.0"})");
    dir.Write("Resources/solitaire_seed_config.json", ConfigJson({ItemJson("a", "AB", 1, 1)}));
    zef::engine::Resources::SetRoot(dir / "Resources");
    SeedSystem::Init();
    // The root is static and is put back so that later tests do not read this folder. Init has
    // already loaded the texts, so the checks below do not need it.
    zef::engine::Resources::SetRoot({});
    // With no hook to supply the constant the system stays closed, yet the config is loaded and
    // plays are recorded.
    EXPECT_FALSE(SeedSystem::IsOpen());
    EXPECT_EQ(1u, SeedSystem::configModel().GetAllItems().size());
    SeedSystem::PlaySeed("a");
    EXPECT_EQ(1, SeedSystem::seedModel().GetVO().GameCount);
    EXPECT_EQ("1.0.0", SeedSystem::versions().PackageVeirsion->version);
}

TEST_F(SeedSystemTest, SettingsComponentIsFoundOrMadeOnce) {
    auto* placed = player.world().CreateGameObject("Placed")->AddComponent<SeedSetting>();
    placed->CacheDirName = "OtherSeed";
    EXPECT_EQ(placed, SeedSetting::GetSeedSetting());
    // Destroying the placed object makes the next lookup create a new component, so a stale
    // pointer must not be returned.
    player.world().DestroyImmediate(placed->gameObject());

    SeedSetting* made = SeedSetting::GetSeedSetting();
    EXPECT_EQ(made, SeedSetting::GetSeedSetting());
    EXPECT_EQ("SeedSetting", made->gameObject()->name());
    EXPECT_EQ("https://seed-cdn.invalid/solitaire_seed", made->Url);
    EXPECT_EQ("", made->FallbackUrl);
    // The created object has to outlive a scene change, or the lookup would make another one and
    // lose its settings.
    player.world().LoadScene("next");
    EXPECT_EQ(made, SeedSetting::GetSeedSetting());
    EXPECT_EQ(1u, player.world().FindObjectsOfType<SeedSetting>().size());
    EXPECT_EQ(dir / "Seed", made->CachePath());
    // A directory name that leads out of the data folder is not used; the path falls back to Seed.
    made->CacheDirName = "../escape";
    EXPECT_EQ(dir / "Seed", made->CachePath());
}

TEST_F(SeedSystemTest, CacheIsUsedWhenAtLeastAsNewAsThePackage) {
    struct Case {
        const char* cached;
        bool cacheUsed;
    };
    // The package is 1.0.3. An equal cached version wins, 1.1 wins on its second part, and 1.0
    // loses because a missing third part ranks below 3.
    for (const Case c : {Case{"1.0.2", false}, Case{"1.0.3", true}, Case{"1.0.4", true}, Case{"1.1", true},
                         Case{"1.0", false}}) {
        SeedSystem::Init();  // makes the settings component for the paths
        FileTool::SaveFile(Versions::VersionCachePath(),
                           std::string(R"({"md5":"c","version":")") + c.cached + "\"}");
        // A separate Versions object reads the new cache file in each round, because
        // SeedSystem::Init does its work only in the first.
        Versions versions;
        versions.Init();
        EXPECT_EQ(!c.cacheUsed, versions.IsPackage()) << c.cached;
        EXPECT_EQ(c.cacheUsed ? c.cached : "1.0.3", versions.Veirsion()->version);
        // An older cache is passed over but not deleted.
        EXPECT_TRUE(std::filesystem::exists(Versions::VersionCachePath()));
    }
    EXPECT_TRUE(log.Contains("[SolitaireSeed] [Versions] 包内版本是:1.0.3 缓存版本是:1.0.2"));
    EXPECT_TRUE(log.Contains("[SolitaireSeed] [Versions] 包内版本高 走包内的种子"));
}

TEST_F(SeedSystemTest, BrokenVersionFilesCountAsAbsent) {
    packaged["solitaire_seed_version"] = R"({"md5":"m","version":"1.x"})";
    SeedSystem::Init();
    EXPECT_FALSE(SeedSystem::versions().PackageVeirsion);
    FileTool::SaveFile(Versions::VersionCachePath(), "{");
    Versions versions;
    versions.Init();
    EXPECT_TRUE(versions.IsPackage());
    EXPECT_FALSE(versions.Veirsion());
    // One error comes from the package text during SeedSystem::Init. The second Versions object
    // adds two, for the same package text and for the broken cache file.
    EXPECT_EQ(3u, log.Count(zef::engine::LogType::Error));
}

// A failing hook is the library's to handle: it logs the failure and goes on without the file.
// A limit of the script runtime is no failure of the hook: it leaves Init at once, untouched.
TEST_F(SeedSystemTest, FailingHooksAreLoggedButLimitsLeaveInit) {
    std::function<void()> fail = [] { throw lua::LuaLimitError(lua::LuaError("not enough memory")); };
    // The hook holds fail by reference, so assigning a new function below changes what it throws.
    // The name is noted first, so failed attempts are counted too.
    SeedSystem::LoadTextFileFunc = [&](const std::string& name) -> std::string {
        loadedFiles.push_back(name);
        fail();
        return packaged.at(name);
    };
    // The exception stops Init at the first file and leaves it unfinished, which is why the next
    // Init starts loading again.
    EXPECT_THROW(SeedSystem::Init(), lua::LuaLimitError);
    EXPECT_EQ(std::vector<std::string>{"solitaire_seed_version"}, loadedFiles);
    EXPECT_EQ(0u, log.Count(zef::engine::LogType::Error));

    fail = [] { throw lua::LuaError("the hook failed"); };
    loadedFiles.clear();
    SeedSystem::Init();
    EXPECT_EQ((std::vector<std::string>{"solitaire_seed_version", "solitaire_seed_config"}), loadedFiles);
    // An ordinary LuaError costs one logged error per file, and Init still finishes.
    EXPECT_EQ(2u, log.Count(zef::engine::LogType::Error));
    SeedSystem::Init();
    EXPECT_EQ(2u, loadedFiles.size()) << "the second Init completed";
}

TEST(VersionManifestTest, VersionOrder) {
    const auto v = [](const char* text) { return VersionManifest{"", text}; };
    // A missing part ranks below a zero, so 1.2 comes before 1.2.0. Parts compare as numbers,
    // which puts 9 before 10 and makes 02 equal to 2.
    EXPECT_LT(v("1.2"), v("1.2.0"));
    EXPECT_LT(v("1.2.0"), v("1.2.0.0"));
    EXPECT_LT(v("1.0.9"), v("1.0.10"));
    EXPECT_GT(v("2.0"), v("1.99.99.99"));
    EXPECT_EQ(v("1.02"), v("1.2"));
    // A version needs two to four parts made of digits alone. The last text fails because its
    // second part is too large for a 32-bit number.
    for (const char* bad : {"1", "1.2.3.4.5", "1..2", "1.-2", "a.b", "", "1.2 ", "1.99999999999"}) {
        EXPECT_FALSE(VersionManifest::ParseVersion(bad)) << bad;
    }
    EXPECT_EQ(R"({"md5":"ab","version":"1.0"})", ToJsonText(VersionManifest{"ab", "1.0"}));
}

}  // namespace
}  // namespace zef::seed
