#pragma once
// The seed every random source of the host starts from in this process (the deal library's
// draws among configured deals, for one): drawn from the system's entropy on first use, unless
// set before that. A recorded session stores it, so its replay draws the same.
#include <cstdint>

namespace zef::engine {

std::uint64_t SessionSeed();
// Takes effect for random sources made from now on.
void SetSessionSeed(std::uint64_t seed);

}  // namespace zef::engine
