// Decrypting a 1 MB encrypted script against zlib inflating the same gzip stream alone:
// base64, the cipher and the copies around them should cost at most 2x on top of inflate
// (a ratio of at most 3).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/GZip.h"
#include "util/XXTEA.h"

namespace {

constexpr std::size_t kScriptSize = 1 << 20;

// Script-like text: keywords, layout and a vocabulary of names repeat, numbers vary, so it
// compresses about as well as real scripts do.
const std::string& Script() {
    static const std::string script = [] {
        std::mt19937 random(42);
        std::vector<std::string> words(400);
        for (auto& word : words) {
            for (int i = 3 + random() % 8; i > 0; --i) word += static_cast<char>('a' + random() % 26);
        }
        const auto name = [&] { return words[random() % words.size()]; };
        std::string text;
        while (text.size() < kScriptSize) {
            text += "local function " + name() + "(" + name() + ", " + name() + ")\n    if " + name() + "." +
                    name() + " == " + std::to_string(random() % 100000) + " then\n        return " + name() +
                    ":" + name() + "(" + std::to_string(random() % 52) + ", \"" + name() +
                    "\")\n    end\nend\n";
        }
        text.resize(kScriptSize);
        return text;
    }();
    return script;
}

const std::string& Encrypted() {
    static const std::string encrypted = zef::XXTEA::ZefResEncrypt(Script());
    return encrypted;
}

const zef::Bytes& GZipStream() {
    static const zef::Bytes stream = zef::GZip::Compress(Script());
    return stream;
}

// Plain zlib into a buffer of the known size: the least any decoder of this format must do.
void InflateAlone(std::string& out) {
    const zef::Bytes& in = GZipStream();
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK) throw std::runtime_error("inflateInit2");
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int code = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (code != Z_STREAM_END) throw std::runtime_error("inflate");
}

void BM_InflateAlone(benchmark::State& state) {
    std::string out(kScriptSize, '\0');
    for (auto _ : state) {
        InflateAlone(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * kScriptSize);
}
BENCHMARK(BM_InflateAlone)->Unit(benchmark::kMillisecond);

void BM_ZefResDecrypt(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(zef::XXTEA::ZefResDecrypt(Encrypted()));
    state.SetBytesProcessed(state.iterations() * kScriptSize);
}
BENCHMARK(BM_ZefResDecrypt)->Unit(benchmark::kMillisecond);

// Both in turn in every iteration, so the ratio compares them under the same conditions.
void BM_DecryptToInflateRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::string out(kScriptSize, '\0');
    Clock::duration decrypt{}, inflate{};
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(zef::XXTEA::ZefResDecrypt(Encrypted()));
        const auto middle = Clock::now();
        InflateAlone(out);
        benchmark::DoNotOptimize(out.data());
        inflate += Clock::now() - middle;
        decrypt += middle - start;
    }
    state.counters["ratio"] = static_cast<double>(decrypt.count()) / static_cast<double>(inflate.count());
    state.counters["compression"] =
        static_cast<double>(kScriptSize) / static_cast<double>(GZipStream().size());
}
BENCHMARK(BM_DecryptToInflateRatio)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
