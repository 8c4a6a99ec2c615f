#include "engine/text/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include FT_GLYPH_H

namespace engine::text {

namespace {

// Copies a FreeType grey bitmap (either row order) into `out`.
void CopyBitmap(const FT_Bitmap& bitmap, int left, int top, GlyphBitmap& out) {
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return;
  out.left = left;
  out.top = top;
  out.width = static_cast<int>(bitmap.width);
  out.rows = static_cast<int>(bitmap.rows);
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.rows));
  const std::size_t pitch = static_cast<std::size_t>(std::abs(bitmap.pitch));
  for (std::size_t row = 0; row < bitmap.rows; ++row) {
    const std::size_t source = bitmap.pitch >= 0 ? row : bitmap.rows - 1 - row;
    std::copy_n(bitmap.buffer + source * pitch, bitmap.width,
                out.pixels.begin() + static_cast<std::ptrdiff_t>(row * bitmap.width));
  }
}

}  // namespace

std::size_t GlyphCache::KeyHash::operator()(const Key& key) const {
  const std::uint64_t packed =
      (static_cast<std::uint64_t>(static_cast<std::uint16_t>(key.font)) << 48) |
      (static_cast<std::uint64_t>(static_cast<std::uint16_t>(key.pixelSize)) << 32) | key.glyph;
  return std::hash<std::uint64_t>{}(packed) ^ (static_cast<std::size_t>(key.stroke) * 0x9E3779B9u);
}

GlyphCache::~GlyphCache() {
  if (stroker_) FT_Stroker_Done(stroker_);
}

const GlyphBitmap& GlyphCache::Get(FontId font, std::uint32_t glyph, int pixelSize, int stroke) {
  const Key key{font, glyph, pixelSize, std::max(0, stroke)};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  // Dropping everything when full is cheaper to keep than an LRU order and, with labels cached
  // as whole bitmaps, only happens when a screen shows more distinct glyphs than the bound.
  if (glyphs_.size() >= capacity_) glyphs_.clear();
  GlyphBitmap& out = glyphs_[key];
  if (!fonts_.IsValid(font) || !fonts_.UsePixelSize(font, pixelSize)) return out;
  FT_Face face = fonts_.Get(font).ft;
  // Light hinting snaps only vertically, which keeps the unhinted HarfBuzz advances right.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return out;
  if (key.stroke > 0) {
    Stroke(face, key.stroke, out);
    return out;
  }
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) != 0) return out;
  CopyBitmap(face->glyph->bitmap, face->glyph->bitmap_left, face->glyph->bitmap_top, out);
  return out;
}

bool GlyphCache::Stroke(FT_Face face, int stroke, GlyphBitmap& out) {
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  if (!stroker_ && FT_Stroker_New(fonts_.Library(), &stroker_) != 0) {
    stroker_ = nullptr;
    return false;
  }
  if (strokerRadius_ != stroke) {
    // Round caps and joins: mitred corners of a heavy stroke would stick out as spikes.
    FT_Stroker_Set(stroker_, stroke, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    strokerRadius_ = stroke;
  }
  FT_Glyph glyph = nullptr;
  if (FT_Get_Glyph(face->glyph, &glyph) != 0) return false;
  // The outside border of every contour, filled: the outer contours grow and the counters
  // shrink, which is the glyph dilated by the stroke width.
  bool ok = FT_Glyph_StrokeBorder(&glyph, stroker_, false, true) == 0 &&
            FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_LIGHT, nullptr, true) == 0;
  if (ok) {
    auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
    CopyBitmap(bitmap->bitmap, bitmap->left, bitmap->top, out);
  }
  FT_Done_Glyph(glyph);
  return ok;
}

AlphaBitmap RenderLayout(const TextLayout& layout, GlyphCache& glyphs, int margin, int stroke) {
  AlphaBitmap out;
  if (layout.lines.empty() || layout.width <= 0 || layout.height <= 0) return out;
  margin = std::max(0, margin);
  out.width = static_cast<int>(std::ceil(layout.width)) + 2 * margin;
  out.height = static_cast<int>(std::ceil(layout.height)) + 2 * margin;
  out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  for (const TextLine& line : layout.lines) {
    for (const PositionedGlyph& glyph : line.glyphs) {
      const GlyphBitmap& bitmap = glyphs.Get(glyph.font, glyph.glyph, layout.pixelSize, stroke);
      if (bitmap.pixels.empty()) continue;
      const int originX = static_cast<int>(std::lround(glyph.x)) + bitmap.left + margin;
      const int originY = static_cast<int>(std::lround(glyph.y)) - bitmap.top + margin;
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
