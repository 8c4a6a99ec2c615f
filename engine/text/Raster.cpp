#include "engine/text/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::text {

const GlyphBitmap& GlyphCache::Get(FontId font, std::uint32_t glyph, int pixelSize) {
  const std::uint64_t key =
      (static_cast<std::uint64_t>(static_cast<std::uint16_t>(font)) << 48) |
      (static_cast<std::uint64_t>(static_cast<std::uint16_t>(pixelSize)) << 32) | glyph;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  // Dropping everything when full is cheaper to keep than an LRU order and, with labels cached
  // as whole bitmaps, only happens when a screen shows more distinct glyphs than the bound.
  if (glyphs_.size() >= capacity_) glyphs_.clear();
  GlyphBitmap& out = glyphs_[key];
  if (!fonts_.IsValid(font) || !fonts_.UsePixelSize(font, pixelSize)) return out;
  FT_Face face = fonts_.Get(font).ft;
  // Light hinting snaps only vertically, which keeps the unhinted HarfBuzz advances right.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0 ||
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) != 0) {
    return out;
  }
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return out;
  out.left = face->glyph->bitmap_left;
  out.top = face->glyph->bitmap_top;
  out.width = static_cast<int>(bitmap.width);
  out.rows = static_cast<int>(bitmap.rows);
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.rows));
  const std::size_t pitch = static_cast<std::size_t>(std::abs(bitmap.pitch));
  for (std::size_t row = 0; row < bitmap.rows; ++row) {
    const std::size_t source = bitmap.pitch >= 0 ? row : bitmap.rows - 1 - row;
    std::copy_n(bitmap.buffer + source * pitch, bitmap.width,
                out.pixels.begin() + static_cast<std::ptrdiff_t>(row * bitmap.width));
  }
  return out;
}

AlphaBitmap RenderLayout(const TextLayout& layout, GlyphCache& glyphs) {
  AlphaBitmap out;
  if (layout.lines.empty() || layout.width <= 0 || layout.height <= 0) return out;
  out.width = static_cast<int>(std::ceil(layout.width));
  out.height = static_cast<int>(std::ceil(layout.height));
  out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  for (const TextLine& line : layout.lines) {
    for (const PositionedGlyph& glyph : line.glyphs) {
      const GlyphBitmap& bitmap = glyphs.Get(glyph.font, glyph.glyph, layout.pixelSize);
      if (bitmap.pixels.empty()) continue;
      const int originX = static_cast<int>(std::lround(glyph.x)) + bitmap.left;
      const int originY = static_cast<int>(std::lround(glyph.y)) - bitmap.top;
      const int fromX = std::max(0, -originX);
      const int toX = std::min(bitmap.width, out.width - originX);
      const int fromY = std::max(0, -originY);
      const int toY = std::min(bitmap.rows, out.height - originY);
      for (int y = fromY; y < toY; ++y) {
        const std::uint8_t* source =
            bitmap.pixels.data() +
            static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width) +
            static_cast<std::size_t>(fromX);
        // Offsets start at the first visible column: a pointer left of the row would be UB.
        std::uint8_t* target =
            out.pixels.data() +
            static_cast<std::size_t>(originY + y) * static_cast<std::size_t>(out.width) +
            static_cast<std::size_t>(originX + fromX);
        for (int x = 0; x < toX - fromX; ++x) {
          // "Over" rather than max or sum: overlapping strokes (joined Arabic, stacked Thai
          // marks) neither leave seams nor saturate.
          const unsigned s = source[x];
          const unsigned d = target[x];
          target[x] = static_cast<std::uint8_t>(s + (d * (255 - s) + 127) / 255);
        }
      }
    }
  }
  return out;
}

}  // namespace engine::text
