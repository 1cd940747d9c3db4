// SerializeHelper's binary form (saved values read back from files): every input gives a value
// or a SerializeError, and the form has one encoding per value, so what decodes encodes to
// exactly the input again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "util/SerializeHelper.h"

using zef::SerializeHelper;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    zef::SerialValue value;
    try {
        value = SerializeHelper::DecodeBinary(bytes);
    } catch (const zef::SerializeError&) {
        return 0;
    }
    if (SerializeHelper::EncodeBinary(value) != bytes) std::abort();
    return 0;
}
