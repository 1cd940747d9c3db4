#include "engine/assets/Texture2D.h"

#include <png.h>

#include <stdexcept>

namespace zef::engine {

namespace {

// Pictures wider or taller than this are refused before any pixel memory is taken, so a
// hostile header cannot ask for gigabytes.
constexpr png_uint_32 kMaxSide = 16384;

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
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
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
