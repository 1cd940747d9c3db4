// A 50,000-entry package table: decoding and indexing it against libprotobuf parsing the
// same bytes alone, and name lookups in the loaded index.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "res/AssetDatas.h"
#include "res/PackageData.h"
#include "res/PackageTable.pb.h"

namespace {

// Encodes one large table in memory and measures parsing it, decoding and indexing it, and looking
// up single names in it. TableBytes() builds the bytes once and the benchmarks share them, so the
// parse and decode times can be set against each other per entry. GetAssetData prepares its index
// and request list before its loop, leaving just the lookups to be timed.
constexpr int kEntries = 50'000;
constexpr int kAssetsPerArchive = 50;

std::string ArchiveName(int archive) {
    return "ui/panels/panel_" + std::to_string(archive) + ".ab";
}

const std::string& TableBytes() {
    // Built on the first call; each benchmark makes that call ahead of its timed loop.
    static const std::string bytes = [] {
        zef::PackageSerializeData table{"ui", {}};
        for (int i = 0; i < kEntries; ++i) {
            int archive = i / kAssetsPerArchive;
            // Each group of 50 is one archive followed by the 49 assets that depend on it: entry 0
            // is panel_0, entries 1 to 49 are its items, entry 50 is panel_1.
            if (i % kAssetsPerArchive == 0) {
                table.AssetDataArray.push_back(std::make_shared<zef::AssetUnit>(
                    ArchiveName(archive), ArchiveName(archive), 9,
                    std::vector<std::string>{"common/shared.ab"}, "0123456789abcdef0123456789abcdef"));
                continue;
            }
            std::string nick = "ui/panel_" + std::to_string(archive) + "/item_" + std::to_string(i);
            table.AssetDataArray.push_back(std::make_shared<zef::AssetUnit>(
                "Assets/Game/UI/Panel_" + std::to_string(archive) + "/Item_" + std::to_string(i) + ".prefab",
                nick, 1, std::vector<std::string>{ArchiveName(archive), "common/shared.ab"}, ""));
        }
        return zef::EncodePackageTable(table);
    }();
    return bytes;
}

void BM_ProtobufParseAlone(benchmark::State& state) {
    const std::string& bytes = TableBytes();
    for (auto _ : state) {
        zef::res::wire::PackageSerializeData message;
        benchmark::DoNotOptimize(message.ParseFromString(bytes));
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_ProtobufParseAlone)->Unit(benchmark::kMillisecond);

void BM_DecodeAndIndex(benchmark::State& state) {
    const std::string& bytes = TableBytes();
    for (auto _ : state) {
        // Index and table live for one iteration, so destroying them is timed too.
        zef::AssetDatas index;
        auto table = zef::DecodePackageTable(bytes);
        index.AddPackage(&table);
        benchmark::DoNotOptimize(index);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_DecodeAndIndex)->Unit(benchmark::kMillisecond);

// Random entries, so lookups see the memory waits of a large index. Requests come as
// scripts write them: nick names, every fourth one with a capital letter; full names reach
// the full-name map only after missing the nick-name map.
enum class RequestKind { NickName, FullName };

void GetAssetData(benchmark::State& state, RequestKind kind) {
    zef::AssetDatas index;
    auto table = zef::DecodePackageTable(TableBytes());
    index.AddPackage(&table);
    std::vector<std::string> requests;
    std::mt19937 random(7);
    for (int i = 0; i < 4096; ++i) {
        const auto& unit = *table.AssetDataArray[random() % table.AssetDataArray.size()];
        // Archive entries carry the same text as both names, so for them the two request kinds ask
        // for the same thing.
        std::string name = kind == RequestKind::FullName ? *unit.AssetName : *unit.NickName;
        // The cast matters because toupper is undefined for negative char values. Names starting
        // with "Assets/" are already capitalised and stay as they are.
        if (i % 4 == 0) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        requests.push_back(std::move(name));
    }
    size_t next = 0;
    for (auto _ : state) {
        // 4,096 is a power of two, so the mask wraps the counter: request 4,096 is request 0
        // again.
        benchmark::DoNotOptimize(index.GetAssetData(requests[next++ & 4095]));
    }
}
BENCHMARK_CAPTURE(GetAssetData, nick_name, RequestKind::NickName);
BENCHMARK_CAPTURE(GetAssetData, full_name, RequestKind::FullName);

}  // namespace

BENCHMARK_MAIN();
