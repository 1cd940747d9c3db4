// Gzip streams on their own: bytes within the limit or a GZipError; what decompresses
// compresses and decompresses back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "util/GZip.h"

namespace {
// Small, so a bomb is refused quickly; the limit check is the same code at any size.
constexpr std::size_t kLimit = std::size_t{1} << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zef::Bytes plain;
    try {
        plain = zef::GZip::Decompress(std::span<const std::uint8_t>(data, size), kLimit);
    } catch (const zef::GZipError&) {
        return 0;
    }
    if (plain.size() > kLimit) std::abort();
    if (zef::GZip::Decompress(zef::GZip::Compress(plain), kLimit) != plain) std::abort();
    return 0;
}
