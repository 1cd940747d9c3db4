/*
 * Exercises the seed update from the version request to the stored files, against a real HTTP
 * server on loopback. Versions fetches the server's version file, compares it with the local one
 * and, if needed, starts a SeedDownload, whose FileDownloader retries, checks the MD5 and writes a
 * staging file. The work runs in routines on the SeedSetting component, so it advances only while
 * the test steps the player. Tests set the replies first, run the check or download to its end,
 * then compare requests, files, statuses and log lines. The last tests cover WebDataRequest from
 * C++ and from Lua.
 */
#include "seed/SeedDownload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "SeedCdnServer.h"
#include "SeedLibraryFixture.h"
#include "engine/web/WebFacility.h"
#include "lua/LuaRuntime.h"
#include "seed/FileDownloader.h"
#include "seed/SeedTools.h"
#include "seed/VersionRequest.h"
#include "seed/Versions.h"
#include "seed/WebDataRequest.h"
#include "seed/SeedExports.h"
#include "support/ChildProcess.h"
#include "support/FrameLoop.h"

namespace zef::seed {
namespace {

namespace fs = std::filesystem;
using test::ConfigJson;
using test::ItemJson;
using test::SeedCdnServer;
using RequestStatus = VersionRequest::VersionRequestStatus;
using DownloadStatus = FileDownloader::DownloadStatus;

// 52 different letters, capitals before small ones, so a served deal names a full deck with no
// card repeated.
constexpr const char* kDeck = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr const char* kVersionPath = "/solitaire_seed/solitaire_seed_version.json";
constexpr const char* kConfigPath = "/solitaire_seed/solitaire_seed_config.json";
// Same file name as the main address but under another folder, so the request list shows which
// address was tried.
constexpr const char* kFallbackConfigPath = "/fallback/solitaire_seed_config.json";

std::string ManifestJson(const std::string& md5, const std::string& version) {
    // The values are inserted without escaping, so they must not contain quotes or backslashes.
    return R"({"md5":")" + md5 + R"(","version":")" + version + "\"}";
}

// The library with its settings component pointed at a loopback CDN of the test's own.
class SeedDownloadTest : public test::SeedLibraryFixture {
  protected:
    void SetUp() override {
        // The base fixture comes first, before the player's world is used to create the component.
        SeedLibraryFixture::SetUp();
        setting = player.world().CreateGameObject("Cdn")->AddComponent<SeedSetting>();
        setting->Url = cdn.Url("/solitaire_seed");
        // The library keeps its own shared pointer to the same component, so later changes to
        // setting->Url or FallbackUrl reach it without another assignment.
        SeedSystem::Setting = std::static_pointer_cast<SeedSetting>(setting->shared_from_this());
    }

    // Steps frames until the condition holds or 20 s pass. A failed ASSERT here returns from this
    // helper only, so the calling test carries on with its own checks.
    template <typename Condition>
    void StepUntil(Condition done) {
        ASSERT_TRUE(zef::test::StepUntil(player, done, std::chrono::seconds(20))) << "not done after 20 s";
    }

    // Runs the server check of `versions` to its end: the request and any download.
    void RunServerCheck(Versions& versions) {
        // A check may rightly end without a download, so the wait accepts a missing SeedDownload.
        // If one exists, it has to finish too.
        versions.RequestServerVersion();
        StepUntil([&] {
            return versions.VersionRequest->IsDone() &&
                   (!versions.SeedDownload || versions.SeedDownload->IsDone());
        });
        setting->StopAllRoutines();  // nothing may call back into `versions` after this
    }

    void RunDownload(const std::shared_ptr<FileDownloader>& downloader, int timeoutSeconds = 5) {
        setting->StartRoutine(downloader->DownloadFile(timeoutSeconds));
        StepUntil([&] { return downloader->IsDone(); });
    }

    std::size_t LogLines(const std::string& line) const {
        std::size_t count = 0;
        // The comparison yields 0 or 1, which is added to the count. The whole message must match,
        // unlike log.Contains, which looks for a part.
        for (const auto& message : log.messages()) count += message.message == "[SolitaireSeed] " + line;
        return count;
    }

    // A configuration the CDN serves, and its digest.
    const std::string served = ConfigJson({ItemJson("s1", kDeck, 1, 1)});
    // Computed from `served`, which must stay declared above it because members are initialised in
    // declaration order.
    const std::string servedMd5 = MD5Tool::GetStringMd5(served);

    SeedCdnServer cdn;
    // Points to the component made in SetUp and does not own it.
    SeedSetting* setting = nullptr;
};

TEST_F(SeedDownloadTest, ServerVersionDecidesTheDownload) {
    struct Case {
        const char* name;
        std::string packagedVersion;
        std::string serverVersion;
        bool downloads;
        const char* line;
    };
    // Only a higher server version with a different MD5 leads to a download. Equal and lower
    // versions stop at the comparison, and a higher version with the same MD5 stops because the
    // deals are already there. In the last case the packaged version cannot be parsed, so there is
    // nothing to compare with and the server's file is fetched.
    const Case cases[] = {
        {"lower", ManifestJson("0123", "1.0.3"), ManifestJson(servedMd5, "1.0.2"), false,
         "[Versions] 请求结成功 服务器版本是: 1.0.2"},
        {"equal", ManifestJson("0123", "1.0.3"), ManifestJson(servedMd5, "1.0.3"), false,
         "[Versions] 请求结成功 服务器版本是: 1.0.3"},
        {"higher, same md5", ManifestJson(servedMd5, "1.0.3"), ManifestJson(servedMd5, "1.0.4"), false,
         "[Versions] 服务器虽然版本号大但是种子内容是一样的"},
        {"higher", ManifestJson("0123", "1.0.3"), ManifestJson(servedMd5, "1.0.4"), true,
         "[Versions] 服务器种子下载成功"},
        // A broken packaged version file must not keep a good server configuration out.
        {"no local version", "{", ManifestJson(servedMd5, "1.0.4"), true, "[Versions] 服务器种子下载成功"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // The cache left by an earlier case would otherwise count as the local version and change
        // the decision.
        fs::remove_all(setting->CachePath());
        // A new server for each case starts with an empty request list, so the counts below belong
        // to this case alone.
        SeedCdnServer server;
        setting->Url = server.Url("/solitaire_seed");
        packaged["solitaire_seed_version"] = c.packagedVersion;
        server.Serve(kVersionPath, {200, c.serverVersion});
        server.Serve(kConfigPath, {200, served});

        Versions versions;
        // Init reads the local version, so the packaged text has to be set before it and the
        // server check has to come after it.
        versions.Init();
        RunServerCheck(versions);

        EXPECT_EQ(RequestStatus::Success, versions.VersionRequest->Status);
        EXPECT_EQ(1u, server.Count(kVersionPath));
        EXPECT_EQ(c.downloads ? 1u : 0u, server.Count(kConfigPath));
        EXPECT_EQ(1u, LogLines(c.line));
        EXPECT_EQ(c.downloads, fs::exists(Versions::SeedCachePath()));
        if (c.downloads) {
            // A successful download leaves three files: the version record, the cached seeds and
            // the staging copy. The version file must hold exactly the text the server sent.
            EXPECT_EQ(c.serverVersion, FileTool::ReadFile(Versions::VersionCachePath()));
            EXPECT_EQ(served, FileTool::ReadFile(Versions::SeedCachePath()));
            EXPECT_EQ(served, FileTool::ReadFile(SeedDownload::SavePath()));
            EXPECT_TRUE(versions.IsPackage());  // the new seeds wait for the next start
        }
    }
}

TEST_F(SeedDownloadTest, InitChecksTheServerOncePerRunAndDownloadsOnce) {
    cdn.Serve(kVersionPath, {200, ManifestJson(servedMd5, "1.0.4")});
    cdn.Serve(kConfigPath, {200, served});
    SeedSystem::Init();
    // The second Init and the two direct calls below repeat work already done, and none of them
    // may cause a further request.
    SeedSystem::Init();
    Versions& versions = SeedSystem::versions();
    StepUntil([&] { return versions.SeedDownload && versions.SeedDownload->IsDone(); });
    versions.RequestServerVersion();
    versions.DownloadSeedConfig();
    // A few more frames give an unwanted request time to start before the list is compared.
    for (int frame = 0; frame < 5; ++frame) player.Step(1.0 / 60);

    EXPECT_EQ((std::vector<std::string>{kVersionPath, kConfigPath}), cdn.Requests());
    EXPECT_TRUE(SeedSystem::configModel().GetAllItems().empty());  // still the packaged "[]"
    EXPECT_TRUE(log.Contains("[SolitaireSeed] [Versions] 开始请求服务器种子Version"));
    EXPECT_TRUE(log.Contains("[SolitaireSeed] [Versions] 开始下载服务器种子"));
}

TEST_F(SeedDownloadTest, DigestThatNeverMatchesGivesUpAfterThreeRequests) {
    // The server announces the digest of a different text, so each transfer succeeds over HTTP and
    // then fails the MD5 check.
    cdn.Serve(kVersionPath, {200, ManifestJson(MD5Tool::GetStringMd5("other seeds"), "1.0.4")});
    cdn.Serve(kConfigPath, {200, served});
    Versions versions;
    versions.Init();
    RunServerCheck(versions);

    EXPECT_EQ(3u, cdn.Count(kConfigPath));
    // The retry line is logged for each of the three mismatches, including the last, and the final
    // failure is reported once.
    EXPECT_EQ(3u, LogLines("MD5 checksum failed. Retrying download..."));
    EXPECT_EQ(1u, LogLines("Failed to download file after 3 attempts"));
    EXPECT_EQ(1u, LogLines("[Versions] 服务器种子下载失败"));
    EXPECT_EQ(SeedDownload::SeedDownloadStatus::Failed, versions.SeedDownload->Status);
    EXPECT_EQ("MD5 checksum failed", versions.SeedDownload->fileDownloader->GetError());
    // Neither the seeds nor the version may be cached, or the next start would take the rejected
    // content for a valid update.
    EXPECT_FALSE(fs::exists(Versions::SeedCachePath()));
    EXPECT_FALSE(fs::exists(Versions::VersionCachePath()));
}

TEST_F(SeedDownloadTest, FailedVersionRequestDownloadsNothing) {
    struct Case {
        const char* name;
        std::string url;
        const char* error;
    };
    cdn.Serve(kVersionPath, {500, "down"});
    const Case cases[] = {
        {"500", cdn.Url("/solitaire_seed"), "HTTP/1.1 500 Internal Server Error"},
        {"nobody listening", "http://127.0.0.1:" + std::to_string(zef::test::FreeLoopbackPort()), nullptr},
        {"not a web address", "ftp://127.0.0.1/solitaire_seed", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setting->Url = c.url;
        Versions versions;
        versions.Init();
        RunServerCheck(versions);
        EXPECT_EQ(RequestStatus::Failed, versions.VersionRequest->Status);
        // The error has to be filled in for every kind of failure, since the log line checked
        // below is built from it.
        EXPECT_FALSE(versions.VersionRequest->Error.empty());
        if (c.error) {
            EXPECT_NE(std::string::npos, versions.VersionRequest->Error.find(c.error));
        }
        EXPECT_TRUE(log.Contains("[SolitaireSeed] [Versions] 请求结失败 " + versions.VersionRequest->Error));
        EXPECT_FALSE(versions.SeedDownload);
    }
    EXPECT_EQ(0u, cdn.Count(kConfigPath));
}

TEST_F(SeedDownloadTest, BrokenServerVersionFileStopsTheCheck) {
    // Each body arrives with status 200 but is no usable version file: empty, not JSON, not an
    // object, lacking a member, with a version that is not numeric, with an MD5 of the wrong type,
    // or cut off before the closing brace.
    for (const char* body : {"", "garbage", "[]", R"({"md5":"x"})", R"({"md5":"x","version":"1.x"})",
                             R"({"md5":5,"version":"1.0.4"})", "{\"md5\":\"x\",\"version\":\"9.0\""}) {
        SCOPED_TRACE(body);
        cdn.Serve(kVersionPath, {200, body});
        Versions versions;
        versions.Init();
        RunServerCheck(versions);
        // The request itself still counts as a success and keeps the text; only the parsed version
        // is missing, and without it no download may start.
        EXPECT_EQ(RequestStatus::Success, versions.VersionRequest->Status);
        EXPECT_EQ(body, versions.VersionRequest->Text);
        EXPECT_FALSE(versions.VersionRequest->Virsion);
        EXPECT_FALSE(versions.SeedDownload);
    }
    // One error for each of the seven bodies; change this number together with the list.
    EXPECT_EQ(7u, log.Count(zef::engine::LogType::Error));
    EXPECT_TRUE(log.Contains("[SolitaireSeed] [Versions] server version file unreadable: "));
    EXPECT_EQ(0u, cdn.Count(kConfigPath));
}

TEST_F(SeedDownloadTest, StagingFileThatCannotBeWrittenEndsTheDownloadAtOnce) {
    cdn.Serve(kVersionPath, {200, ManifestJson(servedMd5, "1.0.4")});
    cdn.Serve(kConfigPath, {200, served});
    // A folder in the staging file's place cannot be replaced by a file.
    fs::create_directories(SeedDownload::SavePath() / "occupied");
    Versions versions;
    versions.Init();
    RunServerCheck(versions);

    // One request only: a file that cannot be written ends the download, whereas a wrong digest
    // leads to another attempt.
    EXPECT_EQ(1u, cdn.Count(kConfigPath));
    EXPECT_TRUE(log.Contains("[SolitaireSeed] An error occurred while saving the file: "));
    EXPECT_EQ(DownloadStatus::Failed, versions.SeedDownload->fileDownloader->Status);
    EXPECT_FALSE(versions.SeedDownload->fileDownloader->GetError().empty());
    EXPECT_EQ(1u, LogLines("[Versions] 服务器种子下载失败"));
    EXPECT_FALSE(fs::exists(Versions::VersionCachePath()));
}

TEST_F(SeedDownloadTest, VersionIsRecordedOnlyOnceItsSeedsAreStored) {
    cdn.Serve(kVersionPath, {200, ManifestJson(servedMd5, "1.0.4")});
    cdn.Serve(kConfigPath, {200, served});
    // A non-empty folder in the place of the seed cache lets the download succeed and makes only
    // the last step, storing the seeds, fail.
    fs::create_directories(Versions::SeedCachePath() / "occupied");
    Versions versions;
    versions.Init();
    RunServerCheck(versions);

    EXPECT_TRUE(log.Contains("[SolitaireSeed] [Versions] the downloaded seeds could not be stored: "));
    // No version on record, so the next run downloads again.
    EXPECT_FALSE(fs::exists(Versions::VersionCachePath()));
}

TEST_F(SeedDownloadTest, AttemptsAlternateBetweenFallbackAndMainAddress) {
    struct Case {
        const char* name;
        bool withFallback;
        int fallbackStatus;
        int mainStatus;
        std::vector<std::string> requests;
        DownloadStatus status;
    };
    // With a fallback set, attempts go fallback, main, fallback; without one, all three go to the
    // main address. The first success ends the sequence, so "fallback answers" expects a single
    // request. The fallback status of 0 in the first case is not used, because that address is not
    // given to the downloader.
    const Case cases[] = {
        {"no fallback, main failing",
         false,
         0,
         500,
         {kConfigPath, kConfigPath, kConfigPath},
         DownloadStatus::Failed},
        {"fallback answers", true, 200, 200, {kFallbackConfigPath}, DownloadStatus::Success},
        {"fallback failing", true, 500, 200, {kFallbackConfigPath, kConfigPath}, DownloadStatus::Success},
        {"both failing",
         true,
         500,
         500,
         {kFallbackConfigPath, kConfigPath, kFallbackConfigPath},
         DownloadStatus::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeedCdnServer server;
        // Both addresses serve the same body, so the status alone decides whether an attempt
        // succeeds.
        server.Serve(kConfigPath, {c.mainStatus, served});
        server.Serve(kFallbackConfigPath, {c.fallbackStatus, served});
        setting->Url = server.Url("/solitaire_seed");
        // This base ends in a slash and the main one does not. Requests to both must still show
        // exactly one slash before the file name.
        setting->FallbackUrl = c.withFallback ? server.Url("/fallback/") : "";

        auto downloader = std::make_shared<FileDownloader>();
        downloader->MainUrl = SeedDownload::URL();
        downloader->FallbackUrl = SeedDownload::FallbackUrl();
        downloader->SavePath = SeedDownload::SavePath();
        downloader->Md5 = servedMd5;
        RunDownload(downloader);

        EXPECT_EQ(c.requests, server.Requests());
        EXPECT_EQ(c.status, downloader->Status);
        // retryTimes counts all attempts, the first included, so it equals the number of requests.
        EXPECT_EQ(static_cast<std::int32_t>(c.requests.size()), downloader->retryTimes);
        EXPECT_EQ(c.status != DownloadStatus::Success, downloader->HasError());
        if (c.status == DownloadStatus::Success) {
            EXPECT_EQ(served, downloader->Text);
            // An error from an earlier failed attempt must be gone after a later success, as in
            // the "fallback failing" case.
            EXPECT_EQ("", downloader->GetError());
            EXPECT_EQ(1.0f, downloader->Progress);
        } else {
            EXPECT_EQ("HTTP/1.1 500 Internal Server Error", downloader->GetError());
        }
    }
}

TEST_F(SeedDownloadTest, AttemptsThatTimeOutAreRetried) {
    cdn.Serve("/hang", {200, "", true});
    auto downloader = std::make_shared<FileDownloader>();
    downloader->MainUrl = cdn.Url("/hang");
    downloader->SavePath = SeedDownload::SavePath();
    downloader->Md5 = servedMd5;
    downloader->MaxRetryTimes = 2;
    // Two attempts with a limit of 1 s each stay well inside the 20 s that StepUntil allows.
    RunDownload(downloader, 1);

    EXPECT_EQ(2u, cdn.Count("/hang"));
    EXPECT_EQ(DownloadStatus::Failed, downloader->Status);
    // Leaving out the first letter lets the search match both "Timeout" and "timeout".
    EXPECT_NE(std::string::npos, downloader->GetError().find("imeout")) << downloader->GetError();
    EXPECT_EQ(1u, LogLines("Failed to download file after 2 attempts"));
    EXPECT_FALSE(fs::exists(downloader->SavePath));
}

TEST_F(SeedDownloadTest, StoppingTheRoutineAbortsItsRequest) {
    cdn.Serve("/hang", {200, "", true});
    auto downloader = std::make_shared<FileDownloader>();
    downloader->MainUrl = cdn.Url("/hang");
    // The 30 s limit is longer than StepUntil's 20 s, so a timeout cannot end the request in place
    // of the stop being tested.
    setting->StartRoutine(downloader->DownloadFile(30));
    // Waits until the server has seen the request, so that there is a running transfer to abort.
    StepUntil([&] { return cdn.Count("/hang") == 1; });
    EXPECT_EQ(1u, zef::engine::WebFacility::Instance().runningCount());
    setting->StopAllRoutines();
    // Some frames are stepped so that the abort can take effect before the running requests are
    // counted.
    for (int frame = 0; frame < 3; ++frame) player.Step(1.0 / 60);
    EXPECT_EQ(0u, zef::engine::WebFacility::Instance().runningCount());
    // A stopped routine does not resume, so nothing sets a final status and it stays at
    // Downloading.
    EXPECT_EQ(DownloadStatus::Downloading, downloader->Status);
}

TEST_F(SeedDownloadTest, WebDataRequestOutcomes) {
    // The last three bytes are one character in UTF-8; the text must come through with its bytes
    // unchanged.
    cdn.Serve("/text", {200, "hello \xE4\xB8\x96"});
    cdn.Serve("/hang", {200, "", true});
    struct Case {
        const char* name;
        std::string url;
        int timeout;
        bool hasError;
        std::string text;
    };
    const Case cases[] = {
        {"success", cdn.Url("/text"), 5, false, "hello \xE4\xB8\x96"},
        {"404", cdn.Url("/missing"), 5, true, ""},
        {"timeout", cdn.Url("/hang"), 1, true, ""},
        {"not a web address", "gopher://127.0.0.1/", 5, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = std::make_shared<WebDataRequest>();
        // A request that has not been sent yet must not report an error.
        EXPECT_FALSE(request->HasError());
        setting->StartRoutine(request->SendRequest(c.url, c.timeout));
        StepUntil([&] { return request->IsDone; });
        // The address is recorded for failures too, even when it is not a web address.
        EXPECT_EQ(c.url, request->URL);
        EXPECT_EQ(c.hasError, request->HasError()) << request->GetError();
        // The server sends a short body with its 404, yet Text is expected to stay empty: the body
        // of an error reply is not passed on.
        EXPECT_EQ(c.text, request->Text);
    }
}

TEST_F(SeedDownloadTest, ScriptsRunWebDataRequests) {
    // The registry is shared by the whole process, so the exports may already be there from
    // another test.
    auto& registry = zef::lua::BindingRegistry::Instance();
    if (!registry.Contains<SeedSystem>()) RegisterSeedExports(registry);
    cdn.Serve("/text", {200, "from the CDN"});
    zef::lua::LuaRuntime runtime;
    runtime.Global().Set("url", cdn.Url("/text"));
    // `request` is global so that the later chunks can reach it. SendRequest returns before the
    // answer is there, and the transfer moves on as the player is stepped below.
    runtime.DoString(R"lua(
        request = Host.SolitaireSeed.WebDataRequest.New()
        assert(not request:HasError() and not request.IsDone and request.Text == "")
        request:SendRequest(url, 5)
    )lua");
    StepUntil([&] {
        // Copies the flag into a global that C++ can read, once for each evaluation of the
        // condition.
        runtime.DoString("done = request.IsDone");
        return runtime.Global().Get<bool>("done");
    });
    runtime.DoString(R"lua(
        assert(request.Text == "from the CDN" and request.URL == url)
        assert(not request:HasError() and request:GetError() == "" and request.Progress == 1)
    )lua");
}

}  // namespace
}  // namespace zef::seed
