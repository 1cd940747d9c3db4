// Base64 text on its own (settings, editor values, encrypted texts): bytes or a Base64Error;
// decoded bytes encode to text that decodes to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "util/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zef::Bytes bytes;
    try {
        bytes = zef::Base64::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const zef::Base64Error&) {
        return 0;
    }
    if (zef::Base64::Decode(zef::Base64::Encode(bytes)) != bytes) std::abort();
    return 0;
}
