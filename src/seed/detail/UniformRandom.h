#pragma once
// The library's uniform pseudo-random generator for picking deals and difficulties: cheap to
// make, seeded arbitrarily (from the session's seed, then a sequence), so two generators never
// repeat each other's draws, and a replayed session draws what it drew. Not for anything secret.
#include <cstdint>
#include <random>

#include "engine/app/SessionSeed.h"

namespace zef::seed::detail {

class UniformRandom {
  public:
    using result_type = std::uint64_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return ~result_type{0}; }

    UniformRandom() : mState(NextSeed()) {}

    // splitmix64
    result_type operator()() {
        std::uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // A uniform integer in [low, high].
    int Next(int low, int high) { return std::uniform_int_distribution<int>(low, high)(*this); }

  private:
    // Each generator starts from the next of a sequence that begins at the session's seed.
    static std::uint64_t NextSeed() {
        static std::uint64_t sequence = engine::SessionSeed();
        return sequence += 0xD1B54A32D192ED03ull;
    }

    std::uint64_t mState;
};

}  // namespace zef::seed::detail
