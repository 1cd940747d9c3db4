// The file work of moving a download into the candy folder (CandyFiles: folders, copies to
// temporary names, flushes, renames), against `cp -r` of the same files followed by `sync`,
// in the same run, for two shapes of update: 2,018 small files (44 MB) and 200 files of 1 MB.
// Each iteration times both into empty folders; the counters give both times and their ratio.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "hotupdate/CandyFiles.h"

namespace {

namespace fs = std::filesystem;

struct Shape {
    int files;
    std::size_t bytesEach;
};

// A download folder of `shape` in 20 subfolders, random bytes.
struct Download {
    fs::path root;
    fs::path source;
    std::vector<std::string> names;

    explicit Download(Shape shape) {
        root = fs::temp_directory_path() /
               ("zef-bench-move-" + std::to_string(getpid()) + "-" + std::to_string(shape.files));
        source = root / "down";
        std::mt19937_64 random(7);
        std::string bytes(shape.bytesEach, '\0');
        for (int i = 0; i < shape.files; ++i) {
            for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
                const std::uint64_t word = random();
                std::memcpy(&bytes[at], &word, 8);
            }
            names.push_back("part" + std::to_string(i % 20) + "/file_" + std::to_string(i) + ".ab");
            fs::create_directories((source / names.back()).parent_path());
            std::ofstream(source / names.back(), std::ios::binary) << bytes;
        }
    }
    ~Download() { fs::remove_all(root); }
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_MoveAgainstCpAndSync(benchmark::State& state) {
    const Shape shape{static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1))};
    Download download(shape);
    const fs::path candy = download.root / "candy";
    const fs::path copy = download.root / "copy";
    const std::string cp = "cp -r '" + download.source.string() + "' '" + copy.string() + "' && sync";
    double moveTotal = 0;
    double cpTotal = 0;
    for (auto _ : state) {
        fs::remove_all(candy);
        fs::remove_all(copy);
        ::sync();
        auto start = std::chrono::steady_clock::now();
        zef::CandyFiles::CopyBatch batch;
        for (const std::string& name : download.names) {
            zef::CandyFiles::CreateFolders((candy / name).parent_path());
            batch.Add(download.source / name, candy / name);
        }
        batch.Commit();
        const double move = Seconds(start);
        start = std::chrono::steady_clock::now();
        if (std::system(cp.c_str()) != 0) state.SkipWithError("cp failed");
        const double cpSync = Seconds(start);
        state.SetIterationTime(move);
        moveTotal += move;
        cpTotal += cpSync;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["move_ms"] = moveTotal / n * 1000;
    state.counters["cp_sync_ms"] = cpTotal / n * 1000;
    state.counters["ratio"] = moveTotal / cpTotal;
}
BENCHMARK(BM_MoveAgainstCpAndSync)
    ->Args({2018, 44'000'000 / 2018})
    ->Args({200, 1'000'000})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
