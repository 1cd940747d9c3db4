// The folder integrity check over 2,000 files totalling 200 MB, against md5sum hashing the
// same files; both run on a warm page cache.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "hotupdate/ProjectManifest.h"

namespace {

// Generates one folder of pseudo-random files, then times a full pass over it by the manifest
// check and by an md5sum child process. The Fixture constructor writes the files, runs md5sum
// once, and turns its output into the manifest the check reads. Files() hands both benchmarks that
// same fixture, and both report bytes processed, so their throughputs compare directly.
constexpr int kFiles = 2000;
// 200,000,000 / 2,000 = 100,000 bytes, a multiple of 8, so the 8-byte fill below reaches the end
// of each file.
constexpr size_t kFileSize = 200 * 1000 * 1000 / kFiles;

// The generated folder, its manifest (digests from md5sum) and the md5sum command line.
struct Fixture {
    std::filesystem::path folder;
    zef::ProjectManifest manifest;
    std::string md5sumCommand;

    Fixture() {
        folder = std::filesystem::temp_directory_path() / ("zef-bench-manifest-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "sub");
        std::mt19937_64 random(42);
        std::string bytes(kFileSize, '\0');
        // Changing into the folder first makes md5sum print names relative to it, which become the
        // manifest's names.
        md5sumCommand = "cd '" + folder.string() + "' && md5sum";
        for (int i = 0; i < kFiles; ++i) {
            for (size_t at = 0; at + 8 <= bytes.size(); at += 8) {
                uint64_t word = random();
                std::memcpy(&bytes[at], &word, 8);
            }
            std::string name = "sub/file_" + std::to_string(i) + ".bin";
            // The temporary stream closes at the end of this statement, so the data is written out
            // before md5sum reads it.
            std::ofstream(folder / name, std::ios::binary) << bytes;
            md5sumCommand += " " + name;
        }
        std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(md5sumCommand.c_str(), "r"), &pclose);
        char line[4096];
        while (pipe && std::fgets(line, sizeof line, pipe.get())) {
            std::istringstream fields(line);
            zef::FileData file;
            fields >> file.Md5 >> file.Name;
            file.Size = static_cast<float>(kFileSize);
            manifest.DataList.push_back(file);
        }
        // Appended after the digests are read, because the popen above needs the output that the
        // timed runs discard.
        md5sumCommand += " > /dev/null";
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
};

Fixture& Files() {
    static Fixture fixture;
    return fixture;
}

void BM_CheckResPathCompleteByManifest(benchmark::State& state) {
    Fixture& files = Files();
    for (auto _ : state) {
        if (!zef::CheckResPathCompleteByManifest(files.folder.string(), &files.manifest))
            state.SkipWithError("folder reported incomplete");
    }
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileSize));
}
BENCHMARK(BM_CheckResPathCompleteByManifest)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_Md5sum(benchmark::State& state) {
    Fixture& files = Files();
    for (auto _ : state) {
        if (std::system(files.md5sumCommand.c_str()) != 0) state.SkipWithError("md5sum failed");
    }
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileSize));
}
// Wall time is needed here: the hashing happens in a child process.
BENCHMARK(BM_Md5sum)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
