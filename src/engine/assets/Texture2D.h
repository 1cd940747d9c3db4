#pragma once
// A decoded picture: width, height and tightly packed RGBA bytes, row by row from the top.
// Owned by whoever holds it (the web request's texture handler, a resource, a sprite).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace zef::engine {

// What a mesh shows where its texture coordinates run beyond 0…1: the picture again (a
// rope's texture once per world unit) or its edge.
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

struct Texture2D : Asset {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    Texture2D() = default;
    Texture2D(const Texture2D&) = default;
    Texture2D& operator=(const Texture2D&) = default;

    // Decodes a PNG file of any colour type and bit depth into 8-bit RGBA.
    // Throws std::runtime_error naming the fault when the bytes are not a valid PNG.
    static Texture2D DecodePng(std::span<const std::uint8_t> bytes);

  protected:
    void DropContent() override;
};

}  // namespace zef::engine
