// Pixels read back from a frame, and reading and writing them as PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct Image {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Rgba;  // 4 bytes a pixel, the bottom row first (as GL reads them)

  bool IsEmpty() const { return Width <= 0 || Height <= 0; }
  // (0, 0) is the bottom-left pixel, like screen points. Colour channels 0 to 1.
  Color At(int x, int y) const;
};

// Writes `image` as a PNG with the top row first, as image viewers expect. False,
// with the reason in `error`, when the file cannot be written.
bool SavePng(const Image& image, const std::filesystem::path& path, std::string* error = nullptr);

// Reads a PNG (or any image stb_image knows) into the same bottom-row-first
// layout. An empty image, with the reason in `error`, when it cannot be read.
Image LoadPng(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace Engine
