// SerializeHelper's JSON reader (scripts read HTTP answers and files through it): every text
// gives a value or a SerializeError. What loads saves again, unless it nests deeper than the
// writer takes (a SerializeError too), and what was saved loads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "util/SerializeHelper.h"

using zef::SerializeError;
using zef::SerializeHelper;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string saved;
    try {
        saved = SerializeHelper::ToJson(
            SerializeHelper::FromJson(std::string_view(reinterpret_cast<const char*>(data), size)));
    } catch (const SerializeError&) {
        return 0;
    }
    if (SerializeHelper::ToJson(SerializeHelper::FromJson(saved)) != saved) std::abort();
    return 0;
}
