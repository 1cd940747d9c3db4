/*
 * Converts between Picture and PNG files, with libpng's simplified API for writing and the
 * engine's texture decoder for reading. Both directions pass through a buffer in memory, and
 * errors from the encoder, the decoder and the atomic write are rethrown with the path added.
 */
#include "window/PngFile.h"

#include <png.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/web/AtomicFile.h"

namespace zef::window {

// The picture is encoded in memory first and then written under a temporary name that is
// renamed into place, so an interrupted or failed write never leaves a truncated picture
// (or clobbers the one already there).
void WritePng(const Picture& picture, const std::filesystem::path& path) {
    // Widened before multiplying, so a large picture cannot overflow int. A negative size would
    // turn into a huge number here, but the sign tests below refuse it first.
    const auto expectedBytes = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
    if (picture.width <= 0 || picture.height <= 0 || picture.pixels.size() != expectedBytes) {
        throw std::runtime_error("cannot write the picture '" + path.string() + "': it is " +
                                 std::to_string(picture.width) + "x" + std::to_string(picture.height) + " with " +
                                 std::to_string(picture.pixels.size()) + " bytes of pixels");
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    std::string encoded;
    // With a null buffer libpng only reports the size it needs. A row stride of 0 means the rows
    // follow each other without padding, as Picture stores them.
    bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, picture.pixels.data(), 0, nullptr) != 0;
    if (ok) {
        encoded.resize(size);
        ok = png_image_write_to_memory(&image, encoded.data(), &size, 0, picture.pixels.data(), 0, nullptr) != 0;
        // The second call sets size to the bytes really written, so the string is cut to exactly
        // that.
        encoded.resize(size);
    }
    if (!ok) throw std::runtime_error("cannot write the picture '" + path.string() + "': " + image.message);
    try {
        engine::WriteFileAtomically(path, encoded, engine::Durability::RenameOnly);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("cannot write the picture '" + path.string() + "': " + error.what());
    }
}

// The whole file is read before decoding, and the decoded pixels are moved into the result, not
// copied.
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
