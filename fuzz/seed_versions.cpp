// The seed version manifest (packaged, cached or from the CDN) and its version numbers: a
// manifest or a SerializeError; a manifest that reads writes back to the same manifest, and
// its version orders consistently against others.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "seed/SeedTools.h"
#include "seed/Versions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zef::seed;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    VersionManifest::ParseVersion(text);
    VersionManifest manifest;
    try {
        manifest = SerializeTool::FromJson<VersionManifest>(text);
    } catch (const SerializeError&) {
        return 0;
    }
    const auto again = SerializeTool::FromJson<VersionManifest>(SerializeTool::ToJson(manifest));
    if (again.md5 != manifest.md5 || again.version != manifest.version) std::abort();
    for (const char* other : {"0.0", "1.2", "1.2.0", "1.2.0.0", "99999.1.2.3"}) {
        const VersionManifest peer{"", other};
        if ((manifest < peer) == (manifest >= peer)) std::abort();
        if ((manifest > peer) && (peer > manifest)) std::abort();
    }
    return 0;
}
