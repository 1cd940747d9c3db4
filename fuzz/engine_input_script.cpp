// Input scripts from content authors: every input either reads as a list of events (or a
// recording: an object with its events and frame times) or is
// refused with std::runtime_error. Nothing else may escape.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        zef::engine::ParseInputScript({reinterpret_cast<const char*>(data), size});
    } catch (const std::runtime_error&) {
    }
    return 0;
}
