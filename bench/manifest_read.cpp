// Reading a manifest of 100,000 entries (about 8 MB) as the start-up decision reads it,
// against nlohmann::json building the document of the same text in the same run. The peak
// memory of each read is printed as a counter: how far the resident size rises during one.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>

#include <nlohmann/json.hpp>
#include <string>

#include "hotupdate/ProjectManifest.h"
#include "util/MD5.h"

namespace {

constexpr int kEntries = 100'000;

const std::string& ManifestText() {
    static const std::string text = [] {
        auto list = nlohmann::json::array();
        for (int i = 0; i < kEntries; ++i) {
            std::string name = "lua/part_" + std::to_string(i) + ".ab";
            list.push_back({{"Name", name}, {"Md5", zef::MD5::Digest(name)}, {"Size", 1000.0 + i}});
        }
        return nlohmann::json{{"DataList", list}}.dump();
    }();
    return text;
}

// A figure of /proc/self/status ("VmRSS", "VmHWM"), in bytes.
long StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(key + ":")) return std::stol(line.substr(key.size() + 1)) * 1024L;
    return 0;
}

// How far the resident size rises above where it was while `work` runs: freed memory goes
// back to the system first and the high-water mark is reset (clear_refs 5).
template <typename Work>
long PeakGrowthBytes(Work work) {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusBytes("VmRSS");
    work();
    return StatusBytes("VmHWM") - before;
}

template <typename Read>
void MeasurePeak(benchmark::State& state, Read read) {
    const std::string& text = ManifestText();
    for (auto _ : state) benchmark::DoNotOptimize(read(text));
    const long peak = PeakGrowthBytes([&] { benchmark::DoNotOptimize(read(text)); });
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["text_MB"] = static_cast<double>(text.size()) / (1 << 20);
}

void BM_ProjectManifestParse(benchmark::State& state) {
    MeasurePeak(state, [](const std::string& text) { return zef::ProjectManifest::Parse(text).DataList.size(); });
}
BENCHMARK(BM_ProjectManifestParse)->Unit(benchmark::kMillisecond);

void BM_NlohmannDocument(benchmark::State& state) {
    MeasurePeak(state, [](const std::string& text) { return nlohmann::json::parse(text).size(); });
}
BENCHMARK(BM_NlohmannDocument)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
