// 1,000 assets loaded asynchronously from 20 asset archives (50 small text assets each, made
// by the zip tool), all queued at once and completed by one pump, against the same 1,000
// loads done synchronously in the same run. Reports the time per asset.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/AssetArchive.h"
#include "engine/assets/AssetKinds.h"
#include "support/TempDir.h"

namespace {

using zef::engine::AssetArchive;

constexpr int kArchives = 20;
constexpr int kAssetsPerArchive = 50;

// Each source folder and its zip go into the same temporary directory, and `paths` keeps the zips
// in creation order. Construction runs 20 zip processes, so one instance serves both benchmarks.
struct Archives {
    zef::test::TempDir dir;
    std::vector<std::string> paths;

    Archives() {
        for (int a = 0; a < kArchives; ++a) {
            const std::string folder = "src" + std::to_string(a);
            for (int i = 0; i < kAssetsPerArchive; ++i) {
                // The letter repeats after 26 files: asset 0 and asset 26 hold 512 times 'a',
                // asset 27 holds 'b'.
                dir.Write(folder + "/asset" + std::to_string(i) + ".txt",
                          std::string(512, char('a' + i % 26)));
            }
            const auto zip = dir / ("archive" + std::to_string(a) + ".zip");
            // Changing into the folder first makes zip store names relative to it, so the entry is
            // asset0.txt without the src0 directory in front.
            const std::string command =
                "cd '" + (dir / folder).string() + "' && zip -q -r '" + zip.string() + "' .";
            if (std::system(command.c_str()) != 0) std::abort();
            paths.push_back(zip.string());
        }
    }
};

Archives& Fixture() {
    static Archives archives;
    return archives;
}

// Called inside the timed loops of both benchmarks, so opening the 20 archives counts in both
// figures.
std::vector<std::shared_ptr<AssetArchive>> OpenAll() {
    std::vector<std::shared_ptr<AssetArchive>> opened;
    for (const auto& path : Fixture().paths) opened.push_back(AssetArchive::OpenFromFile(path));
    return opened;
}

void BM_AsyncLoadFromArchives(benchmark::State& state) {
    for (auto _ : state) {
        const auto archives = OpenAll();
        std::vector<std::shared_ptr<zef::engine::AssetLoadOperation>> operations;
        for (const auto& archive : archives) {
            for (int i = 0; i < kAssetsPerArchive; ++i) {
                operations.push_back(archive->LoadAssetAsync("asset" + std::to_string(i)));
            }
        }
        // Must come after the queueing loops: the check below expects this single call to have
        // finished all 1,000 operations.
        zef::engine::PumpAssetLoads();
        for (const auto& operation : operations) {
            if (!operation->isDone() || !operation->asset()) state.SkipWithError("a load failed");
        }
        for (const auto& archive : archives) archive->Unload(true);
    }
    // kIsRate divides the number of assets by the measured time and kInvert turns that over into
    // seconds per asset. Ten iterations are 10 * 20 * 50 = 10,000 assets; if they take 2 s, the
    // counter is 0.0002 s.
    state.counters["time_per_asset"] =
        benchmark::Counter(double(state.iterations()) * kArchives * kAssetsPerArchive,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SyncLoadFromArchives(benchmark::State& state) {
    for (auto _ : state) {
        const auto archives = OpenAll();
        for (const auto& archive : archives) {
            for (int i = 0; i < kAssetsPerArchive; ++i) {
                // The loaded asset is otherwise unused; DoNotOptimize makes the compiler keep the
                // result.
                benchmark::DoNotOptimize(archive->LoadAsset("asset" + std::to_string(i)));
            }
        }
        for (const auto& archive : archives) archive->Unload(true);
    }
    state.counters["time_per_asset"] =
        benchmark::Counter(double(state.iterations()) * kArchives * kAssetsPerArchive,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_AsyncLoadFromArchives)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncLoadFromArchives)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
