#pragma once
// The icons the renderer draws for Image::icon, made from simple shapes rather than image files.
//
// Names: "play", "pause", "close", "arrow-left", "arrow-right", "home", "restart", "share",
// "help", "sound-on", "sound-off", "music-on", "music-off", "settings", "star", "check", "menu",
// "trophy", "language", "exit", "shield", "document", "chat".
//
// An Image with an icon is its rounded rectangle with the icon on it: white on strong or dark
// colours, ink on pale ones (white when the rectangle is see-through). The icon is a square in the
// middle of the rectangle, or at its leading end when a child label captions the same rectangle.
// An unknown name draws the rectangle alone and writes one error line.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

/// Every icon name the renderer knows.
std::span<const std::string_view> IconNames();

/// The icon as a signed distance field in a `size` × `size` cell, row by row from the top:
/// 128 on the outline, rising inside and falling outside by kIconSdfLevelsPerPixel per pixel.
/// False (and `out` untouched) for an unknown name.
bool RasterizeIcon(std::string_view name, int size, std::vector<std::uint8_t>& out);

/// Field levels per pixel of distance in RasterizeIcon's output.
inline constexpr float kIconSdfLevelsPerPixel = 16.0f;

}  // namespace engine
