// The start-up decision of hot update on a simulated device (HotCandyKit.h): which folder a
// run loads from, what moving a download does to the candy folder, the analytics events and
// the log lines of each path, and what a start after a kill at any step of the move chooses.
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

#include "HotCandyKit.h"
#include "hotupdate/CandyFiles.h"
#include "hotupdate/ProjectManifest.h"
#include "util/Format.h"

namespace zef {
namespace {

namespace fs = std::filesystem;
using test::CandyVersion;
using test::Events;
using test::HotCandyTest;
using test::WriteBytes;

const CandyVersion kV1{"1.0.1",
                       {{"lua/lua.bytes", "table 1"}, {"lua/scripts.ab", "scripts 1"}, {"ui/ui.ab", "ui"}}};
const CandyVersion kV2{
    "1.0.2", {{"lua/lua.bytes", "table 2"}, {"lua/scripts.ab", "scripts 2"}, {"fx/fx.ab", "new fx"}}};

// The flow's lines with the measured milliseconds of the folder checks blanked out.
std::vector<std::string> Steady(std::vector<std::string> lines) {
    static const std::regex elapsed("检查耗时 [0-9.]+ 毫秒");
    for (auto& line : lines) line = std::regex_replace(line, elapsed, "检查耗时 N 毫秒");
    return lines;
}

std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const auto& event : test::Events()) names.push_back(event.substr(0, event.find(' ')));
    return names;
}

nlohmann::json EventRecord(std::size_t index) {
    const std::string event = test::Events().at(index);
    return nlohmann::json::parse(event.substr(event.find(' ') + 1));
}

bool HoldsExactly(const fs::path& folder, const CandyVersion& content) {
    for (const auto& [name, bytes] : content.AllFiles())
        if (!fs::exists(folder / name) || test::ReadFile(folder / name) != bytes) return false;
    return true;
}

TEST_F(HotCandyTest, ANormalBuildTouchesNothingAndLogsOneLine) {
    SetBuild(R"({"pkgType":0})");
    WriteDownload(kV1, nullptr);
    HotCandyManager::CheckStartGame();
    EXPECT_FALSE(ResKitUtil::isCandyRes);
    EXPECT_TRUE(engine::NativeSide::calls().empty()) << "the free storage was asked";
    EXPECT_FALSE(fs::exists(candy()));
    EXPECT_TRUE(fs::exists(down() / "resources_config.json"));
    EXPECT_EQ(FlowLines(), std::vector<std::string>{"[HotCandy] candy available 2 = False"});
}

struct FreeSizeCase {
    std::int64_t freeMB;
    bool moved;
    bool reportedShort;
};

TEST_F(HotCandyTest, FreeStorageDecidesTheReportAndTheMove) {
    for (const FreeSizeCase& c : {FreeSizeCase{150, true, true}, FreeSizeCase{100, false, true},
                                  FreeSizeCase{101, true, true}, FreeSizeCase{300, true, false}}) {
        SCOPED_TRACE(c.freeMB);
        fs::remove_all(candy());
        fs::remove_all(down());
        engine::PlayerPrefs::DeleteAll();
        engine::NativeSide::ClearCalls();
        log.Clear();
        freeMB = {c.freeMB};
        WriteDownload(kV1, nullptr);

        HotCandyManager::CheckStartGame();
        EXPECT_EQ(ResKitUtil::isCandyRes, c.moved);
        EXPECT_EQ(HoldsExactly(candy(), kV1), c.moved);
        EXPECT_EQ(fs::exists(down()), !c.moved);

        std::vector<std::string> lines{Format("[HotCandy] Free space: {0} M", c.freeMB)};
        if (c.reportedShort) lines.push_back("[HotCandy] Free space not enough!");
        std::vector<std::string> events;
        if (c.reportedShort) events.push_back("g_not_enoughsize");
        if (c.moved) {
            const std::string downPath = ResKitUtil::CandyDownPath(), candyPath = ResKitUtil::CandyPath();
            lines.push_back("[HotCandy] 路径: " + downPath + " -> 资源是完整, 检查耗时 N 毫秒");
            lines.push_back("[HotCandy] 路径: " + candyPath + " -> 资源是完整, 检查耗时 N 毫秒");
            lines.push_back("[HotCandy] handle down result: True");
            lines.push_back("[HotCandy] candy available 1 = True");
            events.insert(events.end(), {"g_use_candy_start", "g_use_candy_ok"});
        } else {
            // No candy and nothing ever moved in: the check fails, no rescue.
            lines.push_back("[HotCandy] check candy result: False");
        }
        lines.push_back(Format("[HotCandy] candy available 2 = {0}", c.moved));
        EXPECT_EQ(Steady(FlowLines()), lines);
        EXPECT_EQ(EventNames(), events);
        if (c.reportedShort) {
            EXPECT_EQ(test::Events().front(), "g_not_enoughsize ");
        }
    }
}

TEST_F(HotCandyTest, TheRecordsOfAMoveNameTheVersionTheCountAndTheTime) {
    WriteDownload(kV1, nullptr);
    HotCandyManager::CheckStartGame();
    ASSERT_EQ(EventNames(), (std::vector<std::string>{"g_use_candy_start", "g_use_candy_ok"}));
    EXPECT_EQ(
        Events()[0],
        R"(g_use_candy_start {"msg":"success","g_res_version":"1.0.1","g_ad_count":0,"g_use_seconds":0.0})");
    const nlohmann::json ok = EventRecord(1);
    EXPECT_EQ(ok["msg"], "success");
    EXPECT_EQ(ok["g_ad_count"], 4);  // three files and the configuration
    EXPECT_GE(ok["g_use_seconds"].get<double>(), 0.0);
    EXPECT_LT(ok["g_use_seconds"].get<double>(), 60.0);
    EXPECT_EQ(HotCandyManager::GetLastUseResVersion(), "1.0.1");
}

TEST_F(HotCandyTest, AnEmptyChangeListIsNotMovedAndTheCurrentCandyRuns) {
    WriteCandy(kV1);
    WriteDownload(kV1, nullptr);
    EXPECT_FALSE(HotCandyManager::TryUseCandyDownRes(1));
    EXPECT_TRUE(fs::exists(down() / "resources_config.json"));
    EXPECT_TRUE(Events().empty());

    HotCandyManager::CheckStartGame();
    EXPECT_TRUE(ResKitUtil::isCandyRes);
    const auto lines = FlowLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[HotCandy] handle down result: False"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[HotCandy] check candy result: True"), lines.end());
}

TEST_F(HotCandyTest, ADownloadForAnotherBaseOrNotCompleteIsIgnored) {
    CandyVersion otherBase = kV1;
    otherBase.version = "2.0.0";
    CandyVersion incomplete = kV1;
    incomplete.complete = false;
    for (const CandyVersion& download : {otherBase, incomplete}) {
        SCOPED_TRACE(download.ConfigText());
        fs::remove_all(down());
        WriteDownload(download, nullptr);
        HotCandyManager::CheckStartGame();
        EXPECT_FALSE(ResKitUtil::isCandyRes);
        EXPECT_FALSE(fs::exists(candy()));
        EXPECT_TRUE(fs::exists(down() / "resources_config.json"));
        EXPECT_TRUE(Events().empty());
    }
    // The same holds for candy already in place.
    WriteCandy(otherBase);
    HotCandyManager::CheckStartGame();
    EXPECT_FALSE(ResKitUtil::isCandyRes);
}

TEST_F(HotCandyTest, FilesTheNewManifestDropsAreDeletedAndUnknownFilesKept) {
    WriteCandy(kV1);
    WriteBytes(candy() / "notes/mine.txt", "not in any manifest");
    WriteDownload(kV2, &kV1);
    EXPECT_FALSE(fs::exists(down() / "lua/lua.bytes") && !fs::exists(down() / "fx/fx.ab"));

    HotCandyManager::CheckStartGame();
    EXPECT_TRUE(ResKitUtil::isCandyRes);
    EXPECT_TRUE(HoldsExactly(candy(), kV2));
    EXPECT_FALSE(fs::exists(candy() / "ui/ui.ab"));
    EXPECT_TRUE(fs::exists(candy() / "notes/mine.txt"));
    EXPECT_EQ(test::ReadFile(candy() / "project.manifest"), kV2.ManifestText());
    EXPECT_FALSE(fs::exists(down()));
}

TEST_F(HotCandyTest, ANameOutsideTheCandyInTheOldManifestStopsTheMove) {
    CandyVersion hostile = kV1;
    hostile.files["../outside.txt"] = "x";
    WriteBytes(candy() / "project.manifest", hostile.ManifestText());
    WriteBytes(dir / "data/outside.txt", "kept");
    WriteDownload(kV2, nullptr);
    EXPECT_FALSE(HotCandyManager::TryUseCandyDownRes(1));
    EXPECT_EQ(test::ReadFile(dir / "data/outside.txt"), "kept");
}

TEST_F(HotCandyTest, ADownloadThatLiesAboutItsFilesIsNotMoved) {
    WriteDownload(kV1, nullptr);
    WriteBytes(down() / "lua/scripts.ab", "not what the manifest says");
    HotCandyManager::CheckStartGame();
    EXPECT_FALSE(ResKitUtil::isCandyRes);
    EXPECT_FALSE(fs::exists(candy()));
    EXPECT_TRUE(Events().empty());
    // A manifest that is not JSON counts as no manifest.
    WriteBytes(down() / "project.manifest", "{\"DataList\":[");
    EXPECT_FALSE(HotCandyManager::TryUseCandyDownRes(1));
}

TEST_F(HotCandyTest, BrokenCandyIsRescuedWhenStorageWasShortAndTheDownloadWaits) {
    WriteCandy(kV1);
    HotCandyManager::UpdateUseResVersion("1.0.1");
    WriteBytes(candy() / "lua/scripts.ab", "torn");
    WriteDownload(kV2, nullptr);
    freeMB = {80, 500};  // short at the start, enough once the broken candy is gone

    HotCandyManager::CheckStartGame();
    EXPECT_TRUE(ResKitUtil::isCandyRes);
    EXPECT_FALSE(HotCandyManager::IsMissCandy());
    EXPECT_TRUE(HoldsExactly(candy(), kV2));
    EXPECT_FALSE(fs::exists(candy() / "ui/ui.ab")) << "the broken candy was not removed first";
    const auto lines = FlowLines();
    for (const char* line : {"[HotCandy] check candy result: False", "[HotCandy] handle down result2: True",
                             "[HotCandy] 抢救成功 1.0.1", "[HotCandy] candy available 2 = True"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    EXPECT_EQ(HotCandyManager::GetLastUseResVersion(), "1.0.2");
}

TEST_F(HotCandyTest, AFailedRescueRunsTheShippedContentForTheRestOfTheProcess) {
    WriteCandy(kV1);
    HotCandyManager::UpdateUseResVersion("1.0.1");
    WriteBytes(candy() / "lua/scripts.ab", "torn");
    freeMB = {5000};

    HotCandyManager::CheckStartGame();
    EXPECT_FALSE(ResKitUtil::isCandyRes);
    EXPECT_TRUE(HotCandyManager::IsMissCandy());
    EXPECT_EQ(EventNames(), std::vector<std::string>{"g_use_candy_error"});
    EXPECT_EQ(
        Events()[0],
        R"(g_use_candy_error {"msg":"error_candy_version","g_res_version":"1.0.1","g_ad_count":0,"g_use_seconds":0.0})");
    const auto lines = FlowLines();
    EXPECT_EQ(lines.back(), "[HotCandy] candy available 2 = False");
    EXPECT_EQ(lines[lines.size() - 2], "[HotCandy] 抢救失败 1.0.1");
    EXPECT_EQ(HotCandyManager::GetLastUseResVersion(), "1.0.1") << "the stored version is kept";
    EXPECT_TRUE(fs::exists(candy() / "lua/lua.bytes")) << "with storage to spare the candy stays";
}

TEST_F(HotCandyTest, TheStoredVersionChangesOnlyWhenItDiffers) {
    EXPECT_EQ(HotCandyManager::GetLastUseResVersion(), "");
    EXPECT_TRUE(HotCandyManager::UpdateUseResVersion("1.0.1"));
    EXPECT_FALSE(HotCandyManager::UpdateUseResVersion("1.0.1"));
    EXPECT_EQ(HotCandyManager::GetLastUseResVersion(), "1.0.1");
}

TEST_F(HotCandyTest, FreeSizeIsEnoughAboveThreeHundredAndLogged) {
    freeMB = {300};
    EXPECT_FALSE(HotCandyManager::IsFreeSizeEnough());
    freeMB = {301};
    EXPECT_TRUE(HotCandyManager::IsFreeSizeEnough());
    EXPECT_EQ(FlowLines().back(), "** 可用空间为: 301 M");
}

// A move killed after each of its file operations in turn (a child process ends itself at
// the k-th operation, leaving its temporary files), then a normal start in this process. The
// choice must always be proven candy: the retried move, or the moved content itself.
class HotCandyKillTest : public HotCandyTest {
  protected:
    void SetUp() override {
        HotCandyTest::SetUp();
        fs::create_directories(prefs().parent_path());
        engine::PlayerPrefs::Open(prefs());
    }

    fs::path prefs() const { return dir / "data/prefs.sqlite"; }

    // Exit code 3 when the child was stopped at operation `k`, 0 when the move had fewer.
    // The settings store is closed across the fork: each process opens the file itself.
    int MoveKilledAt(int k) const {
        engine::PlayerPrefs::Save();
        engine::PlayerPrefs::Close();
        const pid_t child = fork();
        if (child == 0) {
            engine::PlayerPrefs::Open(prefs());
            int step = 0;
            CandyFiles::SetStepHook([&](std::string_view, const fs::path&) {
                if (step++ == k) _exit(3);
            });
            HotCandyManager::CheckStartGame();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        engine::PlayerPrefs::Open(prefs());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void RunEveryKill(const CandyVersion* current, const CandyVersion& next) {
        const std::string shipped = test::ReadFile(dir / "Resources/resources_config.json");
        int k = 0;
        for (;; ++k) {
            SCOPED_TRACE("killed at operation " + std::to_string(k));
            fs::remove_all(candy());
            fs::remove_all(down());
            engine::PlayerPrefs::DeleteAll();
            if (current) {
                WriteCandy(*current);
                HotCandyManager::UpdateUseResVersion(current->version);
            }
            WriteDownload(next, current);
            const int exitCode = MoveKilledAt(k);
            ASSERT_TRUE(exitCode == 3 || exitCode == 0) << exitCode;
            if (exitCode == 0) break;

            HotCandyManager::CheckStartGame();
            ASSERT_TRUE(ResKitUtil::isCandyRes);
            EXPECT_TRUE(HoldsExactly(candy(), next));
            auto manifest = LoadProjectManifest(candy());
            ASSERT_TRUE(manifest);
            EXPECT_TRUE(CheckResPathCompleteByManifest(candy(), &*manifest));
            EXPECT_FALSE(HotCandyManager::IsMissCandy());
            EXPECT_EQ(HotCandyManager::GetLastUseResVersion(), next.version);
            EXPECT_EQ(test::ReadFile(dir / "Resources/resources_config.json"), shipped);
        }
        // Every removal, folder, write, rename and the download's removal was a kill point.
        EXPECT_GE(k, static_cast<int>(2 * next.AllFiles().size()));
    }
};

TEST_F(HotCandyKillTest, AFirstMoveKilledAtAnyStep) {
    RunEveryKill(nullptr, kV1);
}

TEST_F(HotCandyKillTest, AnUpdateOfCandyKilledAtAnyStep) {
    RunEveryKill(&kV1, kV2);
}

}  // namespace
}  // namespace zef
