// 1,000 text assets loaded asynchronously from 20 archives through one ResLoader, frames
// driven as fast as they go; the "us_per_asset" counter is the time per asset, archive
// opening and the frame loop included.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "contentbuild/ContentPacker.h"
#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "res/ResLoader.h"
#include "res/ResManager.h"
#include "support/TempDir.h"

namespace {

constexpr int kArchives = 20;
constexpr int kAssetsPerArchive = 50;

std::string AssetName(int archive, int asset) {
    return "asset_" + std::to_string(archive) + "_" + std::to_string(asset) + ".txt";
}

// A source tree of one package with kArchives archives, packed into `out`.
void PackSources(const zef::test::TempDir& source, const std::filesystem::path& out) {
    source.Write("build_config.json", "{}");
    source.Write("content.json", R"({"version":"1.0.0"})");
    const std::string body(512, 'x');
    for (int archive = 0; archive < kArchives; ++archive) {
        for (int asset = 0; asset < kAssetsPerArchive; ++asset) {
            source.Write("packages/bench/a" + std::to_string(archive) + "/" + AssetName(archive, asset),
                         body);
        }
    }
    zef::PackContent({source.path(), out, false});
}

void BM_LoadAsyncThroughOneLoader(benchmark::State& state) {
    zef::test::TempDir source, data;
    const auto out = data.path() / "build";
    PackSources(source, out);
    zef::engine::Application::SetDataPath(out.string());
    zef::engine::Application::SetStreamingAssetsPath((out / "StreamingAssets").string());
    zef::engine::Application::SetPersistentDataPath((data.path() / "persistent").string());
    zef::engine::Resources::SetRoot(out / "Resources");
    zef::engine::Player player;
    zef::ResManager::Instance()->Init();

    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        zef::ResLoader loader;
        for (int archive = 0; archive < kArchives; ++archive) {
            for (int asset = 0; asset < kAssetsPerArchive; ++asset)
                loader.AddToLoad(AssetName(archive, asset));
        }
        bool done = false;
        loader.LoadAsync([&done] { done = true; });
        while (!done) player.Step(1.0 / 60);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The loader holds every asset and, as their dependency, every archive.
        if (loader.HeldCount() != static_cast<std::size_t>(kArchives * (kAssetsPerArchive + 1))) {
            state.SkipWithError("not every asset loaded");
        }
        loader.Dispose();
        player.Step(1.0 / 60);  // the manager unloads what nobody holds
    }
    state.counters["us_per_asset"] =
        seconds * 1e6 / (static_cast<double>(state.iterations()) * kArchives * kAssetsPerArchive);
    zef::engine::Resources::SetRoot({});
    zef::engine::Application::Reset();
}
BENCHMARK(BM_LoadAsyncThroughOneLoader)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
