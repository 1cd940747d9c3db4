// SerializeHelper's XML form (saved values read back from files): every text gives a value or
// a SerializeError. The text may differ from what the writer makes (white space, number
// spellings), but what decodes encodes to a text that decodes and encodes to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "util/SerializeHelper.h"

using zef::SerializeHelper;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string encoded;
    try {
        encoded = SerializeHelper::EncodeXml(
            SerializeHelper::DecodeXml(std::string_view(reinterpret_cast<const char*>(data), size)));
    } catch (const zef::SerializeError&) {
        return 0;
    }
    if (SerializeHelper::EncodeXml(SerializeHelper::DecodeXml(encoded)) != encoded) std::abort();
    return 0;
}
