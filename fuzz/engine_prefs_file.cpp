// The settings store's file (prefs.sqlite in the data folder, which anything on the device may
// have written): every file opens, its values read or, when it is not a store, moved aside
// with the store starting empty, or it is refused with std::runtime_error. An opened store
// saves a value and finds it again in the file it wrote.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "ScratchPath.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using zef::engine::PlayerPrefs;

// The folder, emptied of what the last input left (files moved aside, journals).
fs::path FreshFolder() {
    static const zef::fuzz::ScratchPath folder("zef_fuzz_prefs_");
    fs::remove_all(folder.path());
    fs::create_directories(folder.path());
    return folder.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = FreshFolder() / "prefs.sqlite";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        PlayerPrefs::Open(file);
        PlayerPrefs::SetString("fuzz", "kept");
        PlayerPrefs::Save();
        PlayerPrefs::Open(file);
    } catch (const std::runtime_error&) {
        PlayerPrefs::Close();
        return 0;
    }
    if (PlayerPrefs::GetString("fuzz") != "kept") std::abort();
    PlayerPrefs::Close();
    return 0;
}
