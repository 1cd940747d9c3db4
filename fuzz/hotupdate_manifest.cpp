// Manifest parser on arbitrary text: either a manifest or a ManifestError, nothing else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hotupdate/ProjectManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto manifest =
            zef::ProjectManifest::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
        try {
            manifest.GetDataDict();
        } catch (const zef::ManifestError&) {
        }
    } catch (const zef::ManifestError&) {
    }
    return 0;
}
