/*
 * Drives DownLoadManager and DownLoadAsset against a local HTTP server and checks what reaches the
 * callback, the disk and the log. Transfers advance as the test steps the engine player, so a test
 * starts a download, steps frames until its callback fires, then inspects the results. The manager
 * tests mostly go through the fixture's Download helper, while the asset tests start the item's
 * routine on a component in the player's world. Two rule tests need no server, and a last test
 * runs the command line program in a child process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "engine/web/DownloadHandler.h"
#include "hotupdate/DownLoadAsset.h"
#include "hotupdate/DownLoadManager.h"
#include "support/ChildProcess.h"
#include "support/FrameLoop.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "util/MD5.h"

namespace zef {
namespace {

using test::ReadFile;
using ::testing::HasSubstr;

class DownLoadTest : public ::testing::Test {
  public:
    // gtest runs this pair once per suite. DownLoadAssetTest inherits it, so that suite creates a
    // server of its own in the same static pointer, after the earlier suite has deleted its one.
    static void SetUpTestSuite() { sServer = new test::TestHttpServer(); }
    static void TearDownTestSuite() { delete sServer; }

  protected:
    // The mode is set through a static call and so outlives the fixture object; TearDown has to
    // switch it back for the tests that follow.
    void SetUp() override { MonoSingletonCreator::SetIsUnitTestMode(true); }
    void TearDown() override { MonoSingletonCreator::SetIsUnitTestMode(false); }

    template <typename Condition>
    void StepUntil(Condition done) {
        test::StepUntil(player, done, std::chrono::seconds(30));
    }
    static std::string Url(const std::string& path) { return sServer->Url(path); }

    struct Outcome {
        int calls = 0;
        bool ok = false;
        std::optional<std::string> message;
    };
    // Runs one download to its callback and returns what was reported. An empty md5 asks for no
    // digest check, and expectedSize 0 gives no size to hold the body to. The message stays
    // optional so that a test can tell "no message" from an empty one.
    Outcome Download(const std::string& url, const std::string& path, const std::string& md5,
                     bool text = false, double expectedSize = 0) {
        Outcome outcome;
        auto record = [&](bool ok, std::optional<std::string> message) {
            ++outcome.calls;
            outcome.ok = ok;
            outcome.message = std::move(message);
        };
        auto* manager = DownLoadManager::Instance();
        text ? manager->DownloadFileText(url, path, md5, record, expectedSize)
             : manager->DownloadFile(url, path, md5, record, expectedSize);
        StepUntil([&] { return outcome.calls > 0; });
        // Three more frames after the first callback give a second one the chance to arrive, so
        // that calls == 1 in a test really means exactly once.
        for (int frame = 0; frame < 3; ++frame) player.Step(1.0 / 60);
        return outcome;
    }

    static inline test::TestHttpServer* sServer = nullptr;
    engine::Player player;
    engine::CaptureSink log;
    test::TempDir folder;
};

TEST_F(DownLoadTest, OutcomesOfDownloadFile) {
    const std::string body = "status 200";
    const std::string digest = MD5::Digest(body);
    std::string upper = digest;
    // std::toupper is defined for unsigned char values and EOF, so a plain char, which may be
    // negative, is cast first.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int closedPort = test::FreeLoopbackPort();
    struct Case {
        std::string url;
        std::string md5;
        bool ok;
        std::optional<std::string> message;
        bool fileWritten;
    };
    // Each row is a URL, the digest asked for and the result. The digest comparison is
    // case-sensitive, so the right digest in capitals fails like a wrong one. A 201 is refused
    // although it is a success code, with "unknown" where 404, 500, a broken connection and a
    // closed port give "network error".
    for (const Case& c : {
             Case{Url("/status/200"), digest, true, std::nullopt, true},
             Case{Url("/status/200"), "", true, std::nullopt, true},
             Case{Url("/status/200"), upper, false, "md5 error", false},
             Case{Url("/status/200"), std::string(32, '0'), false, "md5 error", false},
             Case{Url("/status/201"), "", false, "unknown", false},
             Case{Url("/status/404"), "", false, "network error", false},
             Case{Url("/status/500"), "", false, "network error", false},
             Case{Url("/close-mid-body"), "", false, "network error", false},
             Case{"http://127.0.0.1:" + std::to_string(closedPort) + "/", "", false, "network error", false},
         }) {
        SCOPED_TRACE(c.url + " md5=" + c.md5);
        // A body is only ever written whole and proven: otherwise the old file stands.
        auto path = folder.Write("out.txt", "old");
        // out.txt was just rewritten with "old", so a body saved by the previous row cannot pass
        // for this row's result.
        Outcome outcome = Download(c.url, path.string(), c.md5);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.ok, c.ok);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(ReadFile(path), c.fileWritten ? body : "old");
        // The empty braces become the end iterator, so the distance is the number of entries in
        // the folder: out.txt and nothing else.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
            << "a temporary file was left";
    }
    // The captured log spans all rows, so one matching line from any of them is enough here.
    EXPECT_TRUE(log.Contains("MD5不一致"));
    EXPECT_TRUE(log.Contains("responseCode=404, msg = network error"));
}

// A 304 comes without a body (libcurl never hands one on): the file already there stands.
TEST_F(DownLoadTest, NotModifiedKeepsTheFileThereAndProvesIt) {
    const std::string kept = "the current file";
    struct Case {
        bool fileThere;
        std::string md5;
        bool ok;
        std::optional<std::string> message;
    };
    // With the text variant the kept file's content is handed over as if it had been downloaded. A
    // wrong digest fails the call but leaves the file in place, and without a file there is
    // nothing to prove or return, hence "unknown".
    for (const Case& c : {
             Case{true, "", true, kept},
             Case{true, MD5::Digest(kept), true, kept},
             Case{true, std::string(32, '0'), false, "md5 error"},
             Case{false, "", false, "unknown"},
         }) {
        SCOPED_TRACE(std::string(c.fileThere ? "file there" : "no file") + " md5=" + c.md5);
        auto path = folder / "same.txt";
        // The previous row may have left its file, which would turn the "no file" row into a
        // different case.
        std::filesystem::remove(path);
        if (c.fileThere) folder.Write("same.txt", kept);
        Outcome outcome = Download(Url("/status/304"), path.string(), c.md5, true);
        EXPECT_EQ(outcome.ok, c.ok);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(std::filesystem::exists(path), c.fileThere);
        if (c.fileThere) {
            EXPECT_EQ(ReadFile(path), kept);
        }
    }
    EXPECT_TRUE(log.Contains("not modified, but there is no file to keep"));
}

TEST_F(DownLoadTest, TextVariantMakesFoldersAndGivesTheBody) {
    // Neither "deep" nor "er" exists yet, so the download succeeds only if the missing parents are
    // created.
    auto path = folder / "deep" / "er" / "config.json";
    Outcome outcome = Download(Url("/named/config.json"), path.string(), "", true);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.message, "config.json");
    EXPECT_EQ(ReadFile(path), "config.json");
}

TEST_F(DownLoadTest, AnErrorInTheSuccessCallbackIsAnExceptionNotAFailedDownload) {
    int calls = 0;
    // Calls the manager directly because the callback in the Download helper does not throw.
    DownLoadManager::Instance()->DownloadFileText(Url("/named/a.txt"), (folder / "a.txt").string(), "",
                                                  [&](bool, std::optional<std::string>) {
                                                      ++calls;
                                                      throw std::runtime_error("script fault");
                                                  });
    StepUntil([&] { return calls > 0; });
    for (int frame = 0; frame < 3; ++frame) player.Step(1.0 / 60);
    EXPECT_EQ(calls, 1) << "no failure callback follows";
    // The throw is logged once as an exception and does not go down the failure path: the file
    // stays saved and no "fail url" line appears.
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains("script fault"));
    EXPECT_FALSE(log.Contains("fail url"));
    EXPECT_EQ(ReadFile(folder / "a.txt"), "a.txt");
}

TEST_F(DownLoadTest, AFileThatCannotBeWrittenFails) {
    // "plain" is a regular file, so no folder of that name can be made and x.txt cannot be
    // created, even though the server answers 200.
    folder.Write("plain", "a file where a folder should be");
    Outcome outcome = Download(Url("/status/200"), (folder / "plain" / "x.txt").string(), "");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "unknown");
    EXPECT_TRUE(log.Contains("Msg = CreateFile fail"));
}

TEST_F(DownLoadTest, LargeBodyWithDigest) {
    constexpr std::size_t kSize = 55'000'000;
    std::string expected(kSize, '\0');
    // The digest matches only if the server sends the same pattern: byte 250 is 250, byte 251 is 0
    // again. As 251 is prime, the pattern does not line up with power-of-two buffers, so a lost or
    // swapped block changes the digest.
    for (std::size_t i = 0; i < kSize; ++i) expected[i] = static_cast<char>(i % 251);
    auto path = folder / "big.bin";
    Outcome outcome = Download(Url("/bytes/" + std::to_string(kSize)), path.string(), MD5::Digest(expected));
    EXPECT_TRUE(outcome.ok) << outcome.message.value_or("");
    EXPECT_EQ(std::filesystem::file_size(path), kSize);
}

// A saved body streams to its file, so only the text variant is bound by the in-memory cap;
// an endless answer ends that one with one failure callback.
TEST_F(DownLoadTest, OnlyTheTextVariantHoldsTheBodyInMemory) {
    // The cap becomes 1,048,576 bytes, well below the 5,000,000 requested. It is a static default,
    // so it is restored before the checks and later tests see the usual one.
    engine::DownloadHandlerBuffer::SetDefaultMaxBytes(1 << 20);
    const std::string big = Url("/bytes/5000000");
    Outcome file = Download(big, (folder / "file.bin").string(), "");
    Outcome text = Download(big, (folder / "text.bin").string(), "", true);
    Outcome endless = Download(Url("/bytes/1000000000000"), (folder / "endless.bin").string(), "", true);
    engine::DownloadHandlerBuffer::SetDefaultMaxBytes(engine::DownloadHandlerBuffer::kDefaultMaxBytes);
    EXPECT_TRUE(file.ok);
    EXPECT_EQ(std::filesystem::file_size(folder / "file.bin"), 5'000'000u);
    for (const Outcome& refused : {text, endless}) {
        EXPECT_EQ(refused.calls, 1);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.message, "unknown");
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "text.bin"));
    EXPECT_FALSE(std::filesystem::exists(folder / "endless.bin"));
    EXPECT_TRUE(log.Contains("larger than the in-memory limit"));
}

// A body that grows past the size the manifest gives is cut there; one of that size (the
// figure rounded as a 32-bit float) is whole.
TEST_F(DownLoadTest, ABodyLongerThanItsExpectedSizeIsCut) {
    // Above 2^24 = 16,777,216 a float holds only even integers, so 20,000,001 is stored as
    // 20,000,000 and the real body is one byte longer than the figure passed. The limit therefore
    // needs some slack: for 1000 it is 1002, as the log line below shows.
    const float rounded = 20'000'001.0f;  // 20,000,000 as a float
    Outcome endless = Download(Url("/bytes/1000000000000"), (folder / "endless.bin").string(), "", false, 1000);
    Outcome whole = Download(Url("/bytes/20000001"), (folder / "whole.bin").string(), "", false, rounded);
    EXPECT_EQ(endless.calls, 1);
    EXPECT_FALSE(endless.ok);
    EXPECT_EQ(endless.message, "unknown");
    EXPECT_FALSE(std::filesystem::exists(folder / "endless.bin"));
    EXPECT_TRUE(log.Contains("the body is longer than the expected 1002 bytes"));
    EXPECT_TRUE(whole.ok) << whole.message.value_or("");
}

TEST_F(DownLoadTest, KillAllDropsPendingCallbacksAndTheInstance) {
    DownLoadManager* first = DownLoadManager::Instance();
    bool called = false;
    first->DownloadFile(Url("/drip?chunks=3&delay=0.05"), (folder / "never.txt").string(), "",
                        [&](bool, std::optional<std::string>) { called = true; });
    // One frame lets the download get under way, so KillAll meets a pending transfer.
    player.Step(1.0 / 60);
    DownLoadManager::KillAll();
    DownLoadManager::KillAll();  // nothing left to kill
    // The sleeps add up to at least 300 ms of real time, since stepping alone passes only
    // simulated time; a transfer that survived KillAll could still make progress and call back.
    for (int frame = 0; frame < 60; ++frame) {
        player.Step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(called);
    EXPECT_FALSE(std::filesystem::exists(folder / "never.txt"));
    // This lookup has to precede Instance(), which creates a new manager when there is none.
    EXPECT_EQ(player.world().FindObjectOfType<DownLoadManager>(), nullptr);
    EXPECT_NE(DownLoadManager::Instance(), nullptr);
}

// An empty component, needed because StartRoutine is called on one.
class Runner : public engine::Component {};

class DownLoadAssetTest : public DownLoadTest {
  protected:
    // Base members are built before this initializer runs, so player is ready; SetUp has not run
    // yet.
    Runner* runner = player.world().CreateGameObject("runner")->AddComponent<Runner>();
};

TEST_F(DownLoadAssetTest, JoinsNamesAndWritesTheFile) {
    std::filesystem::create_directories(folder / "a");
    // The size given is 10 but the body "a/b.png" has 7 bytes, so the later check for 7 shows that
    // GetCurLength counts received bytes, not the announced size.
    auto item = std::make_shared<DownLoadAsset>(Url("/named"), "a/b.png", folder.path().string(), 10);
    EXPECT_EQ(item->Url(), Url("/named/a/b.png"));
    EXPECT_EQ(item->SaveFilePath(), (folder / "a/b.png").string());
    std::shared_ptr<DownLoadItem> reported;
    runner->StartRoutine(item->Download([&](std::shared_ptr<DownLoadItem> done) { reported = done; }));
    // Despite its name this call is used as a query: true while the download runs, false once the
    // callback has come.
    EXPECT_TRUE(item->StartDownLoad());
    EXPECT_EQ(item->GetProcess(), 0.0f);
    StepUntil([&] { return reported != nullptr; });
    EXPECT_EQ(reported, item);
    EXPECT_FALSE(item->StartDownLoad());
    EXPECT_EQ(item->GetProcess(), 1.0f);
    EXPECT_EQ(item->GetCurLength(), 7);
    EXPECT_EQ(ReadFile(folder / "a/b.png"), "a/b.png");
    EXPECT_TRUE(log.Contains("[DownLoadAsset] 开始下载文件:" + item->Url()));
    item->Destory();
    EXPECT_EQ(item->GetCurLength(), 0);
}

TEST_F(DownLoadAssetTest, ProgressIsWholeUntilTheEnd) {
    // The name serves as both the end of the URL and the local file name, query string included.
    auto item =
        std::make_shared<DownLoadAsset>(Url(""), "drip?chunks=8&delay=0.03", folder.path().string(), 0);
    bool done = false;
    runner->StartRoutine(item->Download([&](auto) { done = true; }));
    bool sawBytesAtZero = false;
    while (!done) {
        player.Step(1.0 / 60);
        // Progress stays at 0 while bytes are already arriving. Done is tested again because the
        // Step just above may have run the callback, after which progress is no longer 0.
        if (!done && item->GetCurLength() > 0 && item->GetProcess() == 0.0f) sawBytesAtZero = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(sawBytesAtZero);
}

TEST_F(DownLoadAssetTest, FailedDownloadLogsAndStillCallsBack) {
    auto item = std::make_shared<DownLoadAsset>(Url("/status"), "404", folder.path().string(), 0);
    bool done = false;
    // The callback receives the item without a success flag, so its arrival alone does not mean
    // that a file was saved.
    runner->StartRoutine(item->Download([&](auto) { done = true; }));
    StepUntil([&] { return done; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(std::filesystem::exists(folder / "404"));
    EXPECT_TRUE(log.Contains("[DownLoadAsset] Download ErrorHTTP/1.1 404 Not Found   AssetName: 404"));
}

TEST(DownLoadAssetRulesTest, TimeLimitGrowsWithTheSize) {
    // The values fit 30 seconds plus one for each 204.8 of size, fractions dropped: 10240 / 204.8
    // = 50 gives 80, and 1000 / 204.8 = 4.88 gives 34. A negative size gets the same 30 as zero.
    for (auto [size, seconds] : {std::pair{10240.0f, 80}, {0.0f, 30}, {1000.0f, 34}, {-50.0f, 30}}) {
        EXPECT_EQ(DownLoadAsset("http://h", "f", "/tmp", size).TimeoutSeconds(), seconds) << size;
    }
}

TEST(DownLoadAssetRulesTest, NamesThatLeaveTheFolderAreRefused) {
    // The names climb out directly, are absolute, climb out after entering a folder, or, as
    // "a/..", resolve to the folder itself.
    for (const char* name : {"../outside.txt", "/etc/passwd", "a/../../b", "a/.."}) {
        EXPECT_THROW(DownLoadAsset("http://h", name, "/tmp/f", 0), std::invalid_argument) << name;
    }
    // Two dots matter only as a whole path component; "..b" and "c.." are ordinary names.
    EXPECT_NO_THROW(DownLoadAsset("http://h", "a/..b/c..", "/tmp/f", 0));
}

// The whole way through the command line: the content's script posts, reads and downloads.
TEST(DownLoadContentTest, ScriptsDownloadAndPostThroughZefhost) {
    const char* zefhost = std::getenv("ZEFHOST");
    if (zefhost == nullptr) GTEST_SKIP() << "ZEFHOST names the command line program (set by ctest)";
    test::TestHttpServer server;
    test::TempDir data;
    auto target = data / "downloads" / "a.txt";
    // The child inherits this process's environment, so both variables must be set before it is
    // started.
    setenv("ZEF_TEST_SERVER", server.Url("").c_str(), 1);
    setenv("ZEF_TEST_TARGET", target.c_str(), 1);
    // ZEF_SOURCE_DIR has to be a string literal, as it is joined to the path at compile time.
    test::ChildProcess run({zefhost, "run", ZEF_SOURCE_DIR "/tests/hotupdate/data/DownLoadContent",
                            "--realtime", "--frames", "1200", "--data", data.path().string()});
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(ReadFile(target), "files/a.txt");
}

}  // namespace
}  // namespace zef
