#pragma once
// The seeded deal generator: JitRandom reproduces LuaJIT's math.randomseed / math.random bit
// for bit (a combined Tausworthe generator with period 2^223), so a deal made here from a
// number is the deal a script would shuffle from it. RandomPile shuffles the 52 cards with it
// the way the scripts do. A JitRandom is a plain value owned by its user (also a script);
// RandomPile keeps no state.
#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "seed/Card.h"

namespace zef::seed {

struct RandomState {
    std::int32_t valid = 0;  // 1 once seeded
    std::array<std::uint64_t, 4> gen{};
};

// A number as a script hands it over: a 32-bit integer or a double.
class JitNumber {
  public:
    JitNumber(std::int32_t value) : mValue(value), mInteger(true) {}
    JitNumber(double value) : mValue(value), mInteger(false) {}

    double value() const { return mValue; }
    bool isInteger() const { return mInteger; }

  private:
    double mValue;
    bool mInteger;
};

class JitRandom {
  public:
    // While set, a call whose bounds are all 32-bit integers gives an integral result.
    static inline bool LJ_DUALNUM = true;

    // Restarts the sequence from `d`; any double, NaN and infinities included.
    void randomseed(double d);

    // As math.random: no bound gives [0, 1); (m) gives an integer in [1, m]; (m, n) one in
    // [m, n]. Bounds are not checked (an empty range gives what the formula gives). An
    // unseeded generator first seeds itself with 0.0. Arguments after the second are ignored.
    double random(std::span<const JitNumber> args);
    double random() {
        if (rs.valid == 0) randomseed(0.0);
        return std::bit_cast<double>(lj_math_random_step()) - 1.0;
    }
    double random(JitNumber m) { return random(std::span<const JitNumber>(&m, 1)); }
    double random(JitNumber m, JitNumber n) {
        const JitNumber bounds[] = {m, n};
        return random(bounds);
    }

    const RandomState& state() const { return rs; }

  private:
    // Inline: a deal takes 62 steps, and a call would cost as much as a step.
    std::uint64_t lj_math_random_step() {
        std::uint64_t z = 0;
        std::uint64_t r = 0;
        TW223_GEN(rs, z, r, 0, 63, 31, 18);
        TW223_GEN(rs, z, r, 1, 58, 19, 28);
        TW223_GEN(rs, z, r, 2, 55, 24, 7);
        TW223_GEN(rs, z, r, 3, 47, 21, 8);
        return (r & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull;  // a double in [1, 2)
    }
    static void TW223_GEN(RandomState& rs, std::uint64_t& z, std::uint64_t& r, int i, int k, int q, int s) {
        z = rs.gen[i];
        z = (((z << q) ^ z) >> (k - s)) ^ ((z & (~std::uint64_t{0} << (64 - k))) << s);
        r ^= z;
        rs.gen[i] = z;
    }

    RandomState rs;
};

class RandomPile {
  public:
    // The 52 cards, each once, shuffled from `seed` with a fresh generator.
    static Pile Decode(double seed);
};

}  // namespace zef::seed
