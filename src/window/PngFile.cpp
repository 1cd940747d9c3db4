#include "window/PngFile.h"

#include <png.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "engine/assets/Texture2D.h"

namespace zef::window {

void WritePng(const Picture& picture, const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr) == 0) {
        throw std::runtime_error("cannot write the picture '" + path.string() + "': " + image.message);
    }
}

Picture ReadPng(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read the picture '" + path.string() + "'");
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    try {
        engine::Texture2D decoded = engine::Texture2D::DecodePng(bytes);
        return {decoded.width, decoded.height, std::move(decoded.pixels)};
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("'" + path.string() + "': " + error.what());
    }
}

}  // namespace zef::window
