// The start-up decision of hot update on a simulated device (HotCandyKit.h): which folder a
// run loads from, what moving a download does to the candy folder, the analytics events and
// the log lines of each path, and what a start after a kill at any step of the move chooses.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <regex>

#include "HotCandyKit.h"
#include "hotupdate/CandyFiles.h"
#include "hotupdate/ManifestSignature.h"
#include "hotupdate/ProjectManifest.h"
#include "util/Format.h"

namespace zef {
namespace {

namespace fs = std::filesystem;
using test::CandyVersion;
using test::Events;
using test::HoldsExactly;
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
            lines.push_back("[HotCandy] download not taken: moving it needs more than 100 M free");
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

// A move killed during its final proof leaves the whole download in the candy folder and
// the download waiting: the next start, even one short of storage, finishes the move.
TEST_F(HotCandyTest, ACandyThatHoldsTheWaitingDownloadFinishesTheMove) {
    for (std::int64_t free : {5000, 50}) {
        SCOPED_TRACE(free);
        fs::remove_all(candy());
        engine::PlayerPrefs::DeleteAll();
        WriteCandy(kV1);
        WriteDownload(kV1, nullptr);
        freeMB = {free};
        HotCandyManager::CheckStartGame();
        EXPECT_TRUE(ResKitUtil::isCandyRes);
        EXPECT_EQ(HotCandyManager::GetLastUseResVersion(), "1.0.1");
        EXPECT_FALSE(fs::exists(down()));
        EXPECT_TRUE(HoldsExactly(candy(), kV1));
    }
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

// Whatever keeps a waiting download from being moved is said in one line.
TEST_F(HotCandyTest, EveryRefusalOfADownloadSaysWhyInOneLine) {
    struct Case {
        std::string what;
        std::function<void()> arrange;
        std::string reason;
    };
    CandyVersion incomplete = kV2;
    incomplete.complete = false;
    CandyVersion hostile = kV1;
    hostile.files["../outside.txt"] = "x";
    const Case cases[] = {
        {"unfinished",
         [&] {
             WriteBytes(down() / "project.manifest", kV2.ManifestText());
             WriteBytes(down() / "lua/lua.bytes", "table 2");
         },
         "resources_config.json is missing"},
        {"not complete", [&] { WriteDownload(incomplete, nullptr); }, "1.0.2 is marked not complete"},
        {"no manifest",
         [&] {
             WriteDownload(kV2, nullptr);
             fs::remove(down() / "project.manifest");
         },
         "1.0.2 has no readable project.manifest"},
        {"a file that lies",
         [&] {
             WriteDownload(kV2, nullptr);
             WriteBytes(down() / "fx/fx.ab", "torn");
         },
         "1.0.2 lacks files it must bring"},
        {"a candy manifest naming a file outside",
         [&] {
             WriteBytes(candy() / "project.manifest", hostile.ManifestText());
             WriteDownload(kV2, nullptr);
         },
         "the candy's manifest names ../outside.txt outside the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(candy());
        fs::remove_all(down());
        log.Clear();
        c.arrange();
        HotCandyManager::CheckStartGame();
        std::vector<std::string> refusals;
        for (const std::string& line : FlowLines())
            if (line.starts_with("[HotCandy] download not taken: ")) refusals.push_back(line);
        ASSERT_EQ(refusals.size(), 1u) << ::testing::PrintToString(FlowLines());
        EXPECT_NE(refusals[0].find(c.reason), std::string::npos) << refusals[0];
        EXPECT_TRUE(fs::exists(down())) << "a download that may still complete is kept";
    }
}

// kV2 without the archive kV1 has and kV2 drops: an update that shares files with kV1, so its
// download holds only some of them.
const CandyVersion kV2Shares{
    "1.0.2", {{"lua/lua.bytes", "table 2"}, {"lua/scripts.ab", "scripts 1"}, {"ui/ui.ab", "ui"}}};

// A move cut short leaves the candy half updated; a start short of storage must not delete
// the candy, whose files the waiting download needs, so a later start can still move it.
TEST_F(HotCandyTest, AStartShortOfStorageKeepsTheHalfMovedCandyTheDownloadNeeds) {
    WriteCandy(kV1);
    HotCandyManager::UpdateUseResVersion("1.0.1");
    WriteDownload(kV2Shares, &kV1);
    WriteBytes(candy() / "lua/lua.bytes", "table 2");  // moved before the kill
    freeMB = {50};
    HotCandyManager::CheckStartGame();
    EXPECT_FALSE(ResKitUtil::isCandyRes);
    EXPECT_TRUE(fs::exists(candy() / "ui/ui.ab"));
    const auto lines = FlowLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "[HotCandy] the broken candy is kept: the waiting download needs files it holds"),
              lines.end());

    freeMB = {5000};
    HotCandyManager::CheckStartGame();
    EXPECT_TRUE(ResKitUtil::isCandyRes);
    EXPECT_TRUE(HoldsExactly(candy(), kV2Shares));
    EXPECT_EQ(HotCandyManager::GetLastUseResVersion(), "1.0.2");
}

// A file-system error in the move (a full disk, a file where a folder must go) is caught: the
// start runs the shipped content, reports the failure, keeps the download, and a later start
// with the fault gone moves it.
TEST_F(HotCandyTest, AFileSystemErrorInTheMoveNeverStopsAStart) {
    struct Case {
        std::string what;
        std::function<void()> fault;
        std::function<void()> mend;
    };
    const Case cases[] = {
        {"a file where a folder must go", [&] { WriteBytes(candy() / "fx", "a file"); },
         [&] { fs::remove(candy() / "fx"); }},
        {"a full disk",
         [] {
             CandyFiles::SetStepHook([](std::string_view step, const fs::path& path) {
                 if (step == "write")
                     throw fs::filesystem_error("cannot write", path, std::make_error_code(std::errc::no_space_on_device));
             });
         },
         [] { CandyFiles::SetStepHook(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(candy());
        fs::remove_all(down());
        engine::PlayerPrefs::DeleteAll();
        engine::NativeSide::ClearCalls();
        WriteDownload(kV2, nullptr);
        c.fault();
        EXPECT_NO_THROW(HotCandyManager::CheckStartGame());
        c.mend();
        EXPECT_FALSE(ResKitUtil::isCandyRes);
        EXPECT_EQ(EventNames(), (std::vector<std::string>{"g_use_candy_start", "g_use_candy_error"}));
        EXPECT_EQ(EventRecord(1)["msg"], "fail");
        EXPECT_TRUE(fs::exists(down() / "resources_config.json"));

        HotCandyManager::CheckStartGame();
        EXPECT_TRUE(ResKitUtil::isCandyRes);
        EXPECT_TRUE(HoldsExactly(candy(), kV2));
    }
}

// Temporary files of copies a kill stopped are removed; files of the same shape that no
// manifest names are not the move's and stay. A download folder whose removal was cut short
// goes; one still being fetched stays.
TEST_F(HotCandyTest, TheStartRemovesTheDebrisOfStoppedMoves) {
    WriteCandy(kV1);
    for (const char* name : {"lua/scripts.ab.Ab12Cd", "project.manifest.XyZ123", "fx/fx.ab.q1w2e3"})
        WriteBytes(candy() / name, "partial");
    WriteBytes(candy() / "notes/mine.txt.abcdef", "not the move's");
    WriteBytes(down() / "project.manifest", kV1.ManifestText());  // its configuration went first
    WriteBytes(down() / "lua/lua.bytes", "table 1");
    HotCandyManager::CheckStartGame();
    EXPECT_TRUE(ResKitUtil::isCandyRes);
    EXPECT_FALSE(fs::exists(down()));
    EXPECT_FALSE(fs::exists(candy() / "lua/scripts.ab.Ab12Cd"));
    EXPECT_FALSE(fs::exists(candy() / "project.manifest.XyZ123"));
    EXPECT_TRUE(fs::exists(candy() / "fx/fx.ab.q1w2e3")) << "no manifest names fx/fx.ab";
    EXPECT_TRUE(fs::exists(candy() / "notes/mine.txt.abcdef"));

    // A download being fetched: its manifest is a new one, its configuration not yet there.
    WriteBytes(down() / "project.manifest", kV2.ManifestText());
    WriteBytes(down() / "fx/fx.ab.Zz9Zz9", "partial");
    HotCandyManager::CheckStartGame();
    EXPECT_TRUE(fs::exists(down() / "project.manifest"));
    EXPECT_FALSE(fs::exists(down() / "fx/fx.ab.Zz9Zz9"));
}

// An Ed25519 key pair made here: the private key in a PEM file, the public one as PEM text.
struct KeyPair {
    fs::path privatePem;
    std::string publicPem;
};

KeyPair MakeKeyPair(const fs::path& file) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"),
                                                           &EVP_PKEY_free);
    std::unique_ptr<FILE, decltype(&fclose)> out(fopen(file.c_str(), "wb"), &fclose);
    PEM_write_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_PUBKEY(bio.get(), key.get());
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return {file, std::string(data, static_cast<std::size_t>(size))};
}

// A build that carries a public key takes only content whose manifest that key signed: the
// download and the candy alike, each refusal said once, reported and run on shipped content.
TEST_F(HotCandyTest, ABuildWithAKeyTakesOnlySignedContent) {
    const KeyPair build = MakeKeyPair(dir / "build.pem");
    const KeyPair other = MakeKeyPair(dir / "other.pem");
    SetBuild(nlohmann::json{{"pkgType", 1}, {"updatePublicKey", build.publicPem}}.dump());
    struct Case {
        std::string what;
        std::optional<fs::path> signer;
        std::string reason;
    };
    for (const Case& c : {Case{"unsigned", std::nullopt, "project.manifest.sig is missing"},
                          Case{"signed by another key", other.privatePem, "project.manifest.sig does not match"}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(down());
        engine::NativeSide::ClearCalls();
        log.Clear();
        WriteDownload(kV1, nullptr);
        if (c.signer) ManifestSigner(*c.signer).SignFolder(down());
        HotCandyManager::CheckStartGame();
        EXPECT_FALSE(ResKitUtil::isCandyRes);
        EXPECT_EQ(EventNames(), std::vector<std::string>{"g_use_candy_error"});
        const auto lines = FlowLines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(c.reason) != std::string::npos; }),
                  1);
    }
    ManifestSigner(build.privatePem).SignFolder(down());
    HotCandyManager::CheckStartGame();
    EXPECT_TRUE(ResKitUtil::isCandyRes);
    EXPECT_TRUE(fs::exists(candy() / "project.manifest.sig"));

    // Candy whose signature no longer matches (a manifest written by someone else) is not run.
    WriteBytes(candy() / "project.manifest.sig", std::string(64, 'x'));
    HotCandyManager::CheckStartGame();
    EXPECT_FALSE(ResKitUtil::isCandyRes);
    const auto lines = FlowLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "[HotCandy] candy not used: 1.0.1: project.manifest.sig does not match the build's key"),
              lines.end());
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
class HotCandyKillTest : public test::KilledStartTest {
  protected:
    // After each kill, `freeAfterKill` answers the free storage for the starts that follow
    // (each value one start), the last of them a normal one.
    void RunEveryKill(const CandyVersion* current, const CandyVersion& next,
                      std::deque<std::int64_t> freeAfterKill = {5000}) {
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

            for (std::int64_t free : freeAfterKill) {
                freeMB = {free};
                HotCandyManager::isMissCandy = false;  // each start is a new process
                HotCandyManager::CheckStartGame();
            }
            ASSERT_TRUE(ResKitUtil::isCandyRes);
            EXPECT_TRUE(HoldsExactly(candy(), next));
            auto manifest = LoadProjectManifest(candy());
            ASSERT_TRUE(manifest);
            EXPECT_TRUE(CheckResPathCompleteByManifest(candy(), &*manifest));
            EXPECT_FALSE(HotCandyManager::IsMissCandy());
            EXPECT_EQ(HotCandyManager::GetLastUseResVersion(), next.version);
            EXPECT_EQ(test::ReadFile(dir / "Resources/resources_config.json"), shipped);
            EXPECT_FALSE(fs::exists(down()));
            for (const auto& entry : fs::recursive_directory_iterator(candy()))
                EXPECT_FALSE(std::regex_search(entry.path().string(), std::regex(R"(\.[A-Za-z0-9]{6}$)")))
                    << entry.path();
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

TEST_F(HotCandyKillTest, AnUpdateKilledAtAnyStepThenAStartShortOfStorage) {
    RunEveryKill(&kV1, kV2Shares, {50, 5000});
}

}  // namespace
}  // namespace zef
