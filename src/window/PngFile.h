#pragma once
// Reads and writes 8-bit RGBA PNG files (snapshots, goldens). Both throw std::runtime_error
// naming the file on failure.
#include <filesystem>

#include "window/FrameRenderer.h"

namespace zef::window {

void WritePng(const Picture& picture, const std::filesystem::path& path);
Picture ReadPng(const std::filesystem::path& path);

}  // namespace zef::window
