/*
 * Makes a render texture by checking the size first, then zero-filling the pixel list with four
 * entries per pixel, so 2 x 3 gives 24.
 */
#include "engine/render/Camera.h"

#include <stdexcept>
#include <string>

namespace zef::engine {

RenderTexture::RenderTexture(int width, int height, int depthBits) : depth(depthBits) {
    if (width < 1 || height < 1) {
        throw std::invalid_argument("a render texture needs a size of at least 1 x 1, not " +
                                    std::to_string(width) + " x " + std::to_string(height));
    }
    this->width = width;
    this->height = height;
    // Widened before multiplying, as a large size would overflow int.
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

}  // namespace zef::engine
