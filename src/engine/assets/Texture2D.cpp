#include "engine/assets/Texture2D.h"

#include <png.h>

#include <cstdint>
#include <stdexcept>

namespace zef::engine {

namespace {

// Pictures wider or taller than this, or with more pixels than the budget (4096 x 4096, 64 MiB
// of RGBA), are refused before any pixel memory is taken, so a tiny hostile header cannot ask
// for a gigabyte.
constexpr png_uint_32 kMaxSide = 16384;
constexpr std::uint64_t kMaxPixels = std::uint64_t{4096} * 4096;

bool SizeWithinBudget(const png_image& image) {
    return image.width > 0 && image.height > 0 && image.width <= kMaxSide && image.height <= kMaxSide &&
           std::uint64_t{image.width} * image.height <= kMaxPixels;
}

png_image ReadHeader(std::span<const std::uint8_t> bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string reason = image.message;
        png_image_free(&image);
        throw std::runtime_error("not a PNG picture: " + reason);
    }
    return image;
}

}  // namespace

Texture2D Texture2D::DecodePng(std::span<const std::uint8_t> bytes) {
    png_image image = ReadHeader(bytes);
    if (!SizeWithinBudget(image)) {
        png_image_free(&image);
        throw std::runtime_error("PNG picture size out of range: " + std::to_string(image.width) + "x" +
                                 std::to_string(image.height));
    }
    image.format = PNG_FORMAT_RGBA;
    Texture2D texture;
    texture.width = static_cast<int>(image.width);
    texture.height = static_cast<int>(image.height);
    texture.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, texture.pixels.data(), 0, nullptr)) {
        std::string reason = image.message;
        png_image_free(&image);
        throw std::runtime_error("broken PNG picture: " + reason);
    }
    return texture;
}

void Texture2D::DropContent() {
    width = 0;
    height = 0;
    pixels = {};
}

}  // namespace zef::engine
