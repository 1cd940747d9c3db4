/*
 * Round-trips small generated pictures through WritePng and ReadPng in a temporary folder, then
 * checks that refused writes throw and leave the earlier file and its folder as they were.
 */
#include "window/PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "support/TempDir.h"

namespace zef::window {
namespace {

namespace fs = std::filesystem;

// Colour steps by 40 per column and per row, so swapped axes or channels show up; x or y from 7 on
// would wrap (7 * 40 = 280 becomes 24). Alpha stays at 200, so a lost alpha channel shows too.
Picture Checkerboard(int width, int height) {
    Picture picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = picture.At(x, y);
            pixel[0] = (x + y) % 2 == 0 ? 255 : 0;
            pixel[1] = static_cast<std::uint8_t>(x * 40);
            pixel[2] = static_cast<std::uint8_t>(y * 40);
            pixel[3] = 200;
        }
    }
    return picture;
}

TEST(PngFileTest, WrittenPictureReadsBackAndReplacesTheOldOne) {
    const test::TempDir folder;
    const fs::path path = folder / "shot.png";
    // The old picture has another size, so a stale file would fail the width and height checks.
    WritePng(Checkerboard(2, 2), path);
    const Picture expected = Checkerboard(5, 3);
    WritePng(expected, path);

    const Picture read = ReadPng(path);
    EXPECT_EQ(read.width, 5);
    EXPECT_EQ(read.height, 3);
    EXPECT_EQ(read.pixels, expected.pixels);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1)
        << "no temporary file is left beside the picture";
}

// A picture that cannot be written leaves the file already there whole, and nothing beside it.
TEST(PngFileTest, FailedWriteKeepsThePictureAlreadyThere) {
    const test::TempDir folder;
    const fs::path path = folder / "shot.png";
    const Picture kept = Checkerboard(4, 4);
    WritePng(kept, path);

    // The last entry holds 3 * 2 * 4 = 24 bytes, so only the sign of its width is wrong.
    const Picture bad[] = {
        {0, 0, {}},                                        // an empty picture
        {4, 4, std::vector<std::uint8_t>(10)},             // fewer pixels than its size says
        {-3, 2, std::vector<std::uint8_t>(24)},
    };
    for (const Picture& picture : bad) {
        EXPECT_THROW(WritePng(picture, path), std::runtime_error) << picture.width << "x" << picture.height;
        EXPECT_EQ(ReadPng(path).pixels, kept.pixels);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    // The picture is valid here, so the throw comes from the absent parent folder.
    EXPECT_THROW(WritePng(kept, folder / "missing" / "shot.png"), std::runtime_error);
}

}  // namespace
}  // namespace zef::window
