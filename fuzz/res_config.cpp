// Resource configuration parser on arbitrary text: a record or nothing; a parsed version
// either converts or raises ResConfigError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "res/ResConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto config = zef::ResConfigData::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!config) return 0;
    try {
        zef::ResConfig parsed(*config);
    } catch (const zef::ResConfigError&) {
    }
    return 0;
}
