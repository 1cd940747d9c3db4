// Editor-set values as stored text: every type reads any text into a value or refuses it with
// Base64Error or DataConverterError; a value that reads writes back to text reading the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "shell/DataConverter.h"
#include "util/Base64.h"

namespace {

using zef::DataConverter;

// Bitwise, so a NaN read back counts as the same value.
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <typename Read>
void Check(std::string_view text, Read read) {
    try {
        const auto value = read(text);
        if (!SameBits(read(DataConverter::GetString(value)), value)) std::abort();
    } catch (const zef::Base64Error&) {
    } catch (const zef::DataConverterError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check(text, [](std::string_view t) { return DataConverter::ToBoolean(t); });
    Check(text, [](std::string_view t) { return DataConverter::ToSingle(t); });
    Check(text, [](std::string_view t) { return DataConverter::ToInt32(t); });
    Check(text, [](std::string_view t) { return DataConverter::ToColor(t); });
    Check(text, [](std::string_view t) { return DataConverter::ToVector2(t); });
    Check(text, [](std::string_view t) { return DataConverter::ToVector3(t); });
    Check(text, [](std::string_view t) { return DataConverter::ToVector4(t); });
    Check(text, [](std::string_view t) { return DataConverter::ToRect(t); });
    try {
        const std::string value = DataConverter::ToString(text);
        if (DataConverter::ToString(DataConverter::GetString(value)) != value) std::abort();
    } catch (const zef::Base64Error&) {
    } catch (const zef::DataConverterError&) {
    }
    return 0;
}
