/*
 * Keeps one optional seed for the process: the first read fills it from two 32-bit random draws,
 * and setting it replaces what later reads get.
 */
#include "engine/app/SessionSeed.h"

#include <optional>
#include <random>

namespace zef::engine {
namespace {

std::optional<std::uint64_t>& Seed() {
    static std::optional<std::uint64_t> seed;
    return seed;
}

}  // namespace

std::uint64_t SessionSeed() {
    if (!Seed()) Seed() = (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    return *Seed();
}

void SetSessionSeed(std::uint64_t seed) {
    Seed() = seed;
}

}  // namespace zef::engine
