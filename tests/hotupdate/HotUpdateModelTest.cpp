// A randomized model of a device taking hot updates: a server that publishes new versions on
// top of old ones, a client that fetches them as the demo client does and is cut off at any
// file (a wrong digest, a 404, a cut body or a stall all end there, since the client proves
// each file before it keeps it), starts with any free storage, and starts killed at any file operation of the move.
// After every start, what runs is the shipped content or a version the server offered, proven
// whole, and the shipped content is untouched; once the faults stop, at most two normal starts
// (the client fetching between them) run the newest version, with no debris left.
//
// CI runs a fixed seed. A longer campaign sets the seed and the count on the command line:
//   ZEF_MODEL_SEED=7 ZEF_MODEL_SCENARIOS=5000 hotupdate_tests --gtest_filter='HotUpdateModel*'
#include <cstdlib>
#include <random>
#include <regex>

#include "HotCandyKit.h"
#include "hotupdate/ProjectManifest.h"

namespace zef {
namespace {

namespace fs = std::filesystem;
using test::CandyVersion;
using test::WriteBytes;

unsigned EnvOr(const char* name, unsigned fallback) {
    const char* value = std::getenv(name);
    return value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : fallback;
}

class HotUpdateModelTest : public test::KilledStartTest {
  protected:
    bool Chance(double p) { return std::bernoulli_distribution(p)(mRandom); }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(mRandom); }

    // The server's next version: some files changed, one dropped, one added, some kept.
    CandyVersion Publish() {
        CandyVersion next = mOffered.empty() ? CandyVersion{"", {{"lua/lua.bytes", "t"}, {"lua/a.ab", "a"}}}
                                             : mOffered.back();
        next.version = "1.0." + std::to_string(mOffered.size() + 1);
        for (auto& [name, bytes] : next.files)
            if (Chance(0.5)) bytes = name + " of " + next.version;
        if (next.files.size() > 2 && Chance(0.3)) next.files.erase(std::next(next.files.begin(), Below(2) + 1));
        if (Chance(0.5)) next.files["x/" + std::to_string(mOffered.size()) + ".ab"] = "new in " + next.version;
        next.files["lua/lua.bytes"] = "table of " + next.version;  // every version has a new table
        mOffered.push_back(next);
        return next;
    }

    // The demo client: the manifest, then every file the download folder lacks (against the
    // candy in use), the configuration last; `cutAt` stops it there, possibly mid-file.
    void Fetch(std::optional<std::size_t> cutAt) {
        const CandyVersion& remote = mOffered.back();
        if (RunningVersion() == remote.version) return;
        std::map<std::string, std::string> inCandy;
        auto candyManifest = ResKitUtil::isCandyRes ? LoadProjectManifest(candy().string()) : std::nullopt;
        for (const FileData& file : candyManifest ? candyManifest->DataList : std::vector<FileData>{})
            inCandy[file.Name] = file.Md5;
        WriteBytes(down() / "project.manifest", remote.ManifestText());
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& [name, bytes] : remote.AllFiles())
            if (name != "resources_config.json" && inCandy[name] != *MD5::GetStringMd5(bytes)) files.emplace_back(name, bytes);
        files.emplace_back("resources_config.json", remote.ConfigText());
        for (std::size_t i = 0; i < files.size(); ++i) {
            const auto& [name, bytes] = files[i];
            if (cutAt == i) {
                if (Chance(0.5)) WriteBytes(down() / (name + ".Cut123"), "half");  // a download killed mid-file
                return;
            }
            WriteBytes(down() / name, bytes);
        }
    }

    std::string RunningVersion() const {
        if (!ResKitUtil::isCandyRes) return "1.0.0";
        auto config = ResKitUtil::LoadResConfig(candy().string());
        return config ? config->version : "";
    }

    // One start, maybe killed in a child first; then the start this process checks.
    void Start(std::int64_t free, std::optional<int> killAt) {
        freeMB = {free};
        if (killAt) MoveKilledAt(*killAt);
        HotCandyManager::isMissCandy = false;  // each start is a new process
        HotCandyManager::CheckStartGame();
        ASSERT_EQ(test::ReadFile(dir / "Resources/resources_config.json"), mShipped) << "the shipped build was written";
        if (!ResKitUtil::isCandyRes) return;
        ASSERT_TRUE(CheckResPathComplete(candy().string())) << "unproven candy runs";
        const bool offered = std::any_of(mOffered.begin(), mOffered.end(),
                                         [&](const CandyVersion& v) { return test::HoldsExactly(candy(), v); });
        ASSERT_TRUE(offered) << "the candy is no version the server offered";
    }

    void ExpectNoDebris() const {
        EXPECT_FALSE(fs::exists(down())) << "a download folder was left";
        static const std::regex temporary(R"(\.[A-Za-z0-9]{6}$)");
        for (const auto& entry : fs::recursive_directory_iterator(candy()))
            EXPECT_FALSE(std::regex_search(entry.path().filename().string(), temporary)) << entry.path();
    }

    void RunScenario() {
        fs::remove_all(candy());
        fs::remove_all(down());
        engine::PlayerPrefs::DeleteAll();
        mOffered.clear();
        Publish();
        const int steps = 2 + Below(6);
        for (int step = 0; step < steps; ++step) {
            if (Chance(0.4)) Publish();
            Fetch(Chance(0.4) ? std::optional<std::size_t>(Below(6)) : std::nullopt);
            static const std::int64_t kFree[] = {50, 100, 101, 150, 5000, 5000};
            Start(kFree[Below(6)], Chance(0.6) ? std::optional<int>(Below(30)) : std::nullopt);
            if (::testing::Test::HasFatalFailure()) return;
        }
        // The faults stop: two normal starts with the client between them.
        Start(5000, std::nullopt);
        Fetch(std::nullopt);
        Start(5000, std::nullopt);
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_TRUE(ResKitUtil::isCandyRes);
        EXPECT_TRUE(test::HoldsExactly(candy(), mOffered.back())) << "the newest version does not run";
        ExpectNoDebris();
    }

    std::mt19937 mRandom;
    std::vector<CandyVersion> mOffered;
    std::string mShipped;
};

TEST_F(HotUpdateModelTest, EveryScenarioRunsProvenContentAndConverges) {
    const unsigned seed = EnvOr("ZEF_MODEL_SEED", 25);
    const unsigned scenarios = EnvOr("ZEF_MODEL_SCENARIOS", 150);
    mShipped = test::ReadFile(dir / "Resources/resources_config.json");
    for (unsigned scenario = 0; scenario < scenarios; ++scenario) {
        mRandom.seed(seed + scenario);
        SCOPED_TRACE("ZEF_MODEL_SEED=" + std::to_string(seed + scenario) + " ZEF_MODEL_SCENARIOS=1");
        RunScenario();
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace zef
