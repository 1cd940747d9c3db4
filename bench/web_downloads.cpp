// Downloads through the web facility against curl's own parallel mode, in the same run:
//   BM_CurlParallel      200 files of 100 KB from nginx with `curl --parallel --parallel-max 200`
//   BM_WebFacility       the same 200 files, all sent at once, pumped until the last is done;
//                        its "vs_curl" counter is its time over curl's (goal: at most 1.5)
//   BM_DownLoadManager   the same 200 files through DownLoadManager.DownloadFile, saved to
//                        disk, frames stepped as fast as possible; "vs_curl" as above
//   BM_PumpWith200InFlight  one frame's Pump() while 200 requests wait for their answers
//                        (goal: under 50 us)
// curl saves to files too, so both sides pay for writing; each round writes into a new folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/loop/Player.h"
#include "engine/web/WebFacility.h"
#include "engine/web/WebRequestAsyncOperation.h"
#include "hotupdate/DownLoadManager.h"
#include "support/ChildProcess.h"
#include "support/Nginx.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

namespace {

using zef::engine::WebFacility;
using zef::engine::WebRequest;

constexpr int kFiles = 200;
constexpr std::size_t kFileBytes = 100 * 1024;

std::string FileName(int index) {
    return std::string("f").append(std::to_string(index));
}

// The files, the nginx serving them and a curl config listing every address.
struct Fixture {
    zef::test::TempDir root;
    std::unique_ptr<zef::test::Nginx> nginx;
    std::vector<std::string> urls;
    std::filesystem::path curlConfig;

    Fixture() {
        std::string content(kFileBytes, '\0');
        for (std::size_t i = 0; i < kFileBytes; ++i) content[i] = static_cast<char>(i * 7 % 256);
        for (int i = 0; i < kFiles; ++i) root.Write("files/" + FileName(i), content);
        nginx = std::make_unique<zef::test::Nginx>(root.path());
        curlConfig = root / "curl.conf";
        std::ofstream config(curlConfig);
        for (int i = 0; i < kFiles; ++i) {
            urls.push_back(nginx->Url("/files/" + FileName(i)));
            config << "url = \"" << urls.back() << "\"\noutput = \"" << FileName(i) << "\"\n";
        }
    }
};

Fixture& Files() {
    static Fixture fixture;
    return fixture;
}

double gCurlSeconds = 0;

void BM_CurlParallel(benchmark::State& state) {
    Fixture& files = Files();
    double total = 0;
    for (auto _ : state) {
        zef::test::TempDir saved;
        auto started = std::chrono::steady_clock::now();
        zef::test::ChildProcess curl({"curl", "--silent", "--no-progress-meter", "--fail", "--parallel",
                                      "--parallel-max", "200", "--output-dir", saved.path().string(),
                                      "--config", files.curlConfig.string()});
        if (curl.Wait() != 0) throw std::runtime_error("curl failed");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    gCurlSeconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CurlParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WebFacility(benchmark::State& state) {
    Fixture& files = Files();
    WebFacility facility;
    double total = 0;
    for (auto _ : state) {
        auto started = std::chrono::steady_clock::now();
        std::vector<std::shared_ptr<WebRequest>> requests;
        for (const auto& url : files.urls) {
            requests.push_back(WebRequest::Get(url));
            facility.Send(requests.back());
        }
        while (facility.runningCount() > 0) facility.Pump();
        facility.Pump();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        for (const auto& request : requests) {
            if (request->result() != zef::engine::WebRequestResult::Success)
                throw std::runtime_error(request->error());
        }
    }
    if (gCurlSeconds > 0)
        state.counters["vs_curl"] = total / static_cast<double>(state.iterations()) / gCurlSeconds;
}
BENCHMARK(BM_WebFacility)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DownLoadManager(benchmark::State& state) {
    Fixture& files = Files();
    zef::MonoSingletonCreator::SetIsUnitTestMode(true);
    zef::engine::Player player;
    double total = 0;
    for (auto _ : state) {
        zef::test::TempDir saved;
        auto started = std::chrono::steady_clock::now();
        int finished = 0;
        int failed = 0;
        for (int i = 0; i < kFiles; ++i) {
            zef::DownLoadManager::Instance()->DownloadFile(files.urls[i], (saved / FileName(i)).string(), "",
                                                           [&](bool ok, std::optional<std::string>) {
                                                               ++finished;
                                                               failed += ok ? 0 : 1;
                                                           });
        }
        while (finished < kFiles) player.Step(0);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (failed > 0) throw std::runtime_error("downloads failed");
    }
    if (gCurlSeconds > 0)
        state.counters["vs_curl"] = total / static_cast<double>(state.iterations()) / gCurlSeconds;
    zef::MonoSingletonCreator::SetIsUnitTestMode(false);
}
BENCHMARK(BM_DownLoadManager)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PumpWith200InFlight(benchmark::State& state) {
    zef::test::TestHttpServer server;
    WebFacility facility;
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < kFiles; ++i) {
        requests.push_back(WebRequest::Get(server.Url("/hang")));
        facility.Send(requests.back());
    }
    // Let every connection be made and every request sent before measuring.
    auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < settle) facility.Pump();
    for (auto _ : state) facility.Pump();
    if (facility.runningCount() != kFiles) throw std::runtime_error("requests ended while measuring");
    for (const auto& request : requests) request->Abort();
    facility.Pump();
}
BENCHMARK(BM_PumpWith200InFlight)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
