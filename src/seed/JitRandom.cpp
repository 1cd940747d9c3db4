#include "seed/JitRandom.h"

#include <bit>
#include <cmath>
#include <limits>

// Built with -ffp-contract=off (subsystem.cmake): seeding multiplies and adds in two
// separately rounded steps, as LuaJIT does; a fused multiply-add would change every deal.

namespace SolitaireSeed {
namespace {

constexpr std::uint64_t kMantissaMask = 0x000FFFFFFFFFFFFFull;
constexpr std::uint64_t kOneBits = 0x3FF0000000000000ull;
// LuaJIT keeps a single NaN: any NaN a script passes arrives as this one.
constexpr std::uint64_t kCanonicalNaN = 0xFFF8000000000000ull;

}  // namespace

void JitRandom::TW223_GEN(RandomState& rs, std::uint64_t& z, std::uint64_t& r, int i, int k, int q, int s) {
    z = rs.gen[i];
    z = (((z << q) ^ z) >> (k - s)) ^ ((z & (~std::uint64_t{0} << (64 - k))) << s);
    r ^= z;
    rs.gen[i] = z;
}

std::uint64_t JitRandom::lj_math_random_step() {
    std::uint64_t z = 0;
    std::uint64_t r = 0;
    TW223_GEN(rs, z, r, 0, 63, 31, 18);
    TW223_GEN(rs, z, r, 1, 58, 19, 28);
    TW223_GEN(rs, z, r, 2, 55, 24, 7);
    TW223_GEN(rs, z, r, 3, 47, 21, 8);
    return (r & kMantissaMask) | kOneBits;
}

void JitRandom::randomseed(double d) {
    if (std::isnan(d)) d = std::bit_cast<double>(kCanonicalNaN);
    std::uint32_t c = 0x11090601;  // 64 - k of the four words, one per byte
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t m = std::uint64_t{1} << (c & 255);
        c >>= 8;
        d = d * 3.14159265358979323846 + 2.7182818284590452354;
        std::uint64_t u = std::bit_cast<std::uint64_t>(d);
        if (u < m) u += m;  // the top k bits of a word must not all be zero
        rs.gen[i] = u;
    }
    rs.valid = 1;
    for (int i = 0; i < 10; ++i) lj_math_random_step();
}

double JitRandom::random(std::span<const JitNumber> args) {
    if (rs.valid == 0) randomseed(0.0);
    double d = std::bit_cast<double>(lj_math_random_step()) - 1.0;
    if (args.empty()) return d;
    bool integral = LJ_DUALNUM && args[0].isInteger();
    const double r1 = args[0].value();
    if (args.size() == 1) {
        d = std::floor(d * r1) + 1.0;
    } else {
        integral = integral && args[1].isInteger();
        const double r2 = args[1].value();
        d = std::floor(d * ((r2 - r1) + 1.0)) + r1;
    }
    // Integral bounds keep the result inside the 32-bit range, so the cast is exact.
    if (integral) return static_cast<double>(static_cast<std::int32_t>(d));
    return d;
}

Pile RandomPile::Decode(double seed) {
    JitRandom random;
    random.randomseed(seed);
    std::array<Card, 52> source;
    for (int i = 0; i < 52; ++i) source[i] = Card(static_cast<ESuit>(i / 13), static_cast<ERank>(i % 13 + 1));
    Pile pile;
    pile.Cards.reserve(source.size());
    for (std::int32_t remaining = 52; remaining > 0; --remaining) {
        const auto pick = static_cast<std::int32_t>(random.random(remaining)) - 1;
        pile.Cards.push_back(source[pick]);
        std::copy(source.begin() + pick + 1, source.begin() + remaining, source.begin() + pick);
    }
    return pile;
}

}  // namespace SolitaireSeed
