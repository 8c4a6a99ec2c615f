#pragma once
// Rasterisation: FreeType renders each glyph once per (font, glyph, pixel size) into a cache, and
// layouts are composed from those bitmaps into one alpha bitmap.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/text/FontSet.h"
#include "engine/text/TextEngine.h"
#include FT_STROKER_H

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

  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  /// The bitmap of a glyph (empty when it has no ink or cannot be rendered), or with `stroke`
  /// above 0 the glyph grown by that many 1/64 pixels all round (its outline stroked with round
  /// joins, and filled); valid until the next call or Clear().
  const GlyphBitmap& Get(FontId font, std::uint32_t glyph, int pixelSize, int stroke = 0);
  void Clear() { glyphs_.clear(); }

 private:
  struct Key {
    FontId font;
    std::uint32_t glyph;
    int pixelSize;
    int stroke;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  bool Stroke(FT_Face face, int stroke, GlyphBitmap& out);

  FontSet& fonts_;
  std::size_t capacity_;
  std::unordered_map<Key, GlyphBitmap, KeyHash> glyphs_;
  FT_Stroker stroker_ = nullptr;
  int strokerRadius_ = -1;
};

/// Composes `layout` into a bitmap of its size rounded up plus `margin` pixels on every side;
/// ink beyond it is clipped. With `stroke` above 0 every glyph is drawn grown by that many 1/64
/// pixels (see GlyphCache::Get): the label's rim.
AlphaBitmap RenderLayout(const TextLayout& layout, GlyphCache& glyphs, int margin = 0,
                         int stroke = 0);

}  // namespace engine::text
