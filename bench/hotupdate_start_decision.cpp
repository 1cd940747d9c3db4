// The start-up decision of a hot-update build with a 200 MB, 2,000-file candy already in
// place (no download waiting), against md5sum hashing the same files, in one run on a warm
// page cache. The decision's counter "x_md5sum" is its time over md5sum's (budget 1.2).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "hotupdate/HotCandyManager.h"
#include "res/ResKitUtil.h"
#include "sdk/SDKBridge.h"
#include "util/MD5.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 2000;
// 200,000,000 / 2,000 = 100,000 bytes, a multiple of 8, so the word-by-word fill below leaves no
// tail.
constexpr std::size_t kFileSize = 200 * 1000 * 1000 / kFiles;

// The stream is a temporary that closes at the end of its statement, so the bytes are handed to
// the system before the function returns.
void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A device: the shipped configuration of a hot-update build, and a proven candy of 2,000
// archives in ten packages.
struct Device {
    // The process id keeps the folders of two simultaneous runs apart.
    fs::path root = fs::temp_directory_path() / ("zef-bench-candy-" + std::to_string(getpid()));
    std::string md5sumCommand;

    Device() {
        WriteFile(root / "Resources/build_config.json", R"({"pkgType":1})");
        WriteFile(root / "Resources/resources_config.json", R"({"version":"1.0.0","complete":true})");
        const fs::path candy = root / "data/candy";
        // The candy's version, 1.0.1, is higher than the shipped 1.0.0. The same string is written
        // and hashed, so the manifest's digest and size match the file.
        const std::string config = R"({"version":"1.0.1","complete":true})";
        WriteFile(candy / "resources_config.json", config);
        auto list = nlohmann::json::array({{{"Name", "resources_config.json"},
                                            {"Md5", *zef::MD5::GetStringMd5(config)},
                                            {"Size", config.size()}}});
        // The command grows along with the manifest list, so md5sum hashes exactly the files
        // listed there. The names are relative to the candy folder, which keeps them short: about
        // 20 characters each, some 40 KB in all. The shell gets the command as a single argument,
        // which Linux limits to 128 KiB, so a much larger kFiles would not fit.
        md5sumCommand = "cd '" + candy.string() + "' && md5sum resources_config.json";
        // A fixed seed gives the same contents on every run, while the continuing sequence makes
        // each file different.
        std::mt19937_64 random(7);
        std::string bytes(kFileSize, '\0');
        for (int i = 0; i < kFiles; ++i) {
            for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
                const std::uint64_t word = random();
                std::memcpy(&bytes[at], &word, 8);
            }
            const std::string name = "pkg" + std::to_string(i % 10) + "/archive" + std::to_string(i) + ".ab";
            WriteFile(candy / name, bytes);
            list.push_back({{"Name", name}, {"Md5", *zef::MD5::GetStringMd5(bytes)}, {"Size", bytes.size()}});
            md5sumCommand += " " + name;
        }
        // Written after the loop, when every digest is known. The manifest has no entry for
        // itself.
        WriteFile(candy / "project.manifest", nlohmann::json{{"DataList", list}}.dump());
        md5sumCommand += " > /dev/null";

        // The engine has to point at this device before CheckStartGame runs; the persistent path
        // is the parent of the candy folder filled above.
        zef::engine::Resources::SetRoot(root / "Resources");
        zef::engine::Application::SetPersistentDataPath((root / "data").string());
        zef::SDKBridge::Instance()->InitSDK();
    }
    ~Device() { fs::remove_all(root); }
};

// Built on the first call, which both benchmarks make before their timed loops, and deleted from
// disk at program exit.
Device& TheDevice() {
    static Device device;
    return device;
}

// Stays 0 if the md5sum benchmark is filtered out, and then the ratio is left off.
double gMd5sumSeconds = 0;  // per run, from the md5sum benchmark (registered first)

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_Md5sum(benchmark::State& state) {
    Device& device = TheDevice();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (std::system(device.md5sumCommand.c_str()) != 0) state.SkipWithError("md5sum failed");
        total += SecondsSince(start);
    }
    // The library may call this function several times while it looks for an iteration count; the
    // last call's average is the one that remains.
    gMd5sumSeconds = total / static_cast<double>(state.iterations());
}
// Real time is needed because the hashing happens in a child process, whose CPU time is not
// counted in this one's.
BENCHMARK(BM_Md5sum)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_CheckStartGame(benchmark::State& state) {
    TheDevice();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        zef::HotCandyManager::CheckStartGame();
        total += SecondsSince(start);
        // Checked after the clock is read, so it stays out of `total`. Without the candy chosen,
        // the comparison with md5sum would mean nothing.
        if (!zef::ResKitUtil::isCandyRes) state.SkipWithError("the candy was not chosen");
    }
    // For example, 0.33 s per decision against 0.30 s per md5sum run gives 1.1.
    if (gMd5sumSeconds > 0)
        state.counters["x_md5sum"] = total / static_cast<double>(state.iterations()) / gMd5sumSeconds;
}
BENCHMARK(BM_CheckStartGame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
