#pragma once
// PNG files of screenshots: 8-bit RGB, written with zlib.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// The PNG file of a `width` × `height` RGB picture given row by row from the top.
std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb);
/// Writes EncodePng's output to `file`; false when it cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgb);

}  // namespace engine
