#include "seed/JitRandom.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

// Built with -ffp-contract=off (subsystem.cmake): seeding multiplies and adds in two
// separately rounded steps, as LuaJIT does; a fused multiply-add would change every deal.

namespace zef::seed {
namespace {

// LuaJIT keeps a single NaN: any NaN a script passes arrives as this one.
constexpr std::uint64_t kCanonicalNaN = 0xFFF8000000000000ull;

}  // namespace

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
    double d = random();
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
    // The source list holds card numbers (suit * 13 + rank - 1) in the order of the normal
    // codes, one byte each with room for whole 8-byte moves past the end, so closing the gap
    // after a pick is a few word moves instead of a library call.
    constexpr std::size_t kCards = 52;
    std::array<std::uint8_t, kCards + 8> source{};
    for (std::uint8_t i = 0; i < kCards; ++i) source[i] = i;
    Pile pile;
    pile.Cards.reserve(kCards);
    for (std::size_t remaining = kCards; remaining > 0; --remaining) {
        // random(remaining) - 1, that is floor(d * remaining): the product is not negative,
        // so truncation is the same floor, one rounding shorter.
        const auto pick = static_cast<std::size_t>(random.random() * static_cast<double>(remaining));
        const int number = source[pick];
        pile.Cards.emplace_back(static_cast<ESuit>(number / 13), static_cast<ERank>(number % 13 + 1));
        // Each word is read before the one below it is written, so moving up front is safe.
        for (std::size_t at = pick; at + 1 < remaining; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, &source[at + 1], sizeof word);
            std::memcpy(&source[at], &word, sizeof word);
        }
    }
    return pile;
}

}  // namespace zef::seed
