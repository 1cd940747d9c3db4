// Asset archives, downloaded (opened from memory) or cached and shipped (opened from a file):
// every input opens and gives its assets, or is refused with std::runtime_error. Both ways
// must agree on what the archive holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ScratchPath.h"
#include "engine/assets/AssetArchive.h"

namespace {

using zef::engine::AssetArchive;

const std::filesystem::path& ScratchFile() {
    static const zef::fuzz::ScratchPath file("zef_fuzz_archive_");
    return file.path();
}

// The names it lists, each loaded as whatever kind it is; none when it does not open.
std::vector<std::string> OpenAndLoad(const std::shared_ptr<AssetArchive>& archive) {
    std::vector<std::string> names = archive->GetAllAssetNames();
    for (const std::string& name : names) {
        try {
            archive->LoadAsset(name);
        } catch (const std::runtime_error&) {
        }
    }
    archive->Unload(true);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> fromMemory;
    bool memoryOpened = true;
    try {
        fromMemory = OpenAndLoad(AssetArchive::OpenFromMemory("fuzz.ab", bytes));
    } catch (const std::runtime_error&) {
        memoryOpened = false;
    }
    std::ofstream(ScratchFile(), std::ios::binary | std::ios::trunc) << bytes;
    std::vector<std::string> fromFile;
    bool fileOpened = true;
    try {
        fromFile = OpenAndLoad(AssetArchive::OpenFromFile(ScratchFile()));
    } catch (const std::runtime_error&) {
        fileOpened = false;
    }
    if (memoryOpened != fileOpened || fromMemory != fromFile) std::abort();
    return 0;
}
