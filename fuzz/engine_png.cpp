// PNG pictures from the network and from content: every input either decodes into a
// texture of the stated size or is refused with std::runtime_error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "engine/assets/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto texture = zef::engine::Texture2D::DecodePng({data, size});
        std::size_t expected =
            static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4;
        if (texture.pixels.size() != expected) std::abort();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
