#pragma once
// Reads the PNG files the game writes (8-bit RGB or RGBA, not interlaced) back into pixels.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  ///< rows from the top

  struct Pixel {
    int r = 0, g = 0, b = 0;
  };
  /// The pixel at (x, y) from the top-left.
  Pixel At(int x, int y) const {
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)) *
                    3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

/// The picture in PNG bytes `file`, or nullopt with a reason in `error`.
std::optional<Picture> DecodePng(const std::string& bytes, std::string& error);
/// Reads and decodes a PNG file.
std::optional<Picture> ReadPng(const std::string& path, std::string& error);

}  // namespace testing_support
