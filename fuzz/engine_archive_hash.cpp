// Version hashes of the archive cache, read from folder names and from content: any text is a
// valid hash or the zero hash, and a valid one writes back as the same digits in lower case.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/assets/ArchiveCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const zef::engine::Hash128 hash = zef::engine::Hash128::Parse(text);
    if (!hash.isValid()) return 0;
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (hash.ToString() != lower) std::abort();
    return 0;
}
