#pragma once
// The timing every comparison benchmark shares: our work and its peer are timed in batches
// taken in turn, so that drift in the machine hits both alike.
#include <chrono>

namespace zef::bench {

// Seconds since `start`, for benchmarks that time two kinds of work apart in one round.
inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds per run of `work`, over `times` runs in a row.
template <typename Work>
double SecondsPerRun(int times, Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

}  // namespace zef::bench
