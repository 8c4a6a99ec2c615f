#pragma once
// Rasterisation: FreeType renders each glyph once per (font, glyph, pixel size) into a cache, and
// layouts are composed from those bitmaps into one alpha bitmap.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/text/FontSet.h"
#include "engine/text/TextEngine.h"

namespace engine::text {

struct GlyphBitmap {
  int left = 0;  // from the pen position to the bitmap's left column
  int top = 0;   // from the baseline up to the bitmap's top row
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> pixels;  // width bytes per row
};

class GlyphCache {
 public:
  /// `fonts` must outlive the cache; at most `capacity` bitmaps are kept (all dropped when full).
  GlyphCache(FontSet& fonts, std::size_t capacity) : fonts_(fonts), capacity_(capacity) {}

  /// The bitmap of a glyph (empty when it has no ink or cannot be rendered); valid until the next
  /// call or Clear().
  const GlyphBitmap& Get(FontId font, std::uint32_t glyph, int pixelSize);
  void Clear() { glyphs_.clear(); }

 private:
  FontSet& fonts_;
  std::size_t capacity_;
  std::unordered_map<std::uint64_t, GlyphBitmap> glyphs_;
};

/// Composes `layout` into a bitmap of its size rounded up; ink outside it is clipped.
AlphaBitmap RenderLayout(const TextLayout& layout, GlyphCache& glyphs);

}  // namespace engine::text
