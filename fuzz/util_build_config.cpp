// build_config.json from the built-in resources: any text gives a configuration (the defaults
// where the text is unusable) and never throws.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "util/BuildConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zef::BuildConfigData::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
