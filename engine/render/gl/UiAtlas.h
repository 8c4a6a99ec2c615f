#pragma once
// One single-channel texture for everything the widgets sample: icons (distance fields, worked
// out in the background from Init() or Prewarm() on, uploaded on first use and kept) in the top rows, label
// bitmaps (coverage) below them. Sharing one texture lets the whole interface go out in one draw
// call.
#include <cstdint>
#include <future>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/GlHeaders.h"
#include "engine/render/gl/ShelfPacker.h"

namespace engine {

class Log;

/// A place in the atlas, in texture coordinates, and its size in texels.
struct AtlasRegion {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int width = 0, height = 0;
};

class UiAtlas {
 public:
  static constexpr int kSize = 2048;
  static constexpr int kIconCell = 128;
  /// Every icon's distance field, by name.
  using Fields = std::unordered_map<std::string, std::vector<std::uint8_t>>;

  /// An atlas writing its error lines to `log`, which must outlive it; Init() makes the texture.
  explicit UiAtlas(Log& log) : log_(log) {}
  ~UiAtlas();
  UiAtlas(const UiAtlas&) = delete;
  UiAtlas& operator=(const UiAtlas&) = delete;

  /// Starts working out every icon's field on a thread of its own now (no GL needed), for the
  /// next atlas to take at its Init(): a start-up calls it before its window opens.
  static void Prewarm();
  /// Makes the texture and takes the icons' fields started by Prewarm(), or starts working them
  /// out on a thread of its own; false when GL refuses.
  bool Init();
  /// The texture object (0 before Init()).
  GLuint Texture() const { return texture_; }

  /// The distance field of icon `name`, made on first use; nullptr for an unknown name (one
  /// error line per name).
  const AtlasRegion* Icon(std::string_view name);
  /// Stores a `width` × `height` coverage bitmap (rows from the top); false when the text area
  /// is full (ResetText() makes room, invalidating earlier text regions).
  bool PlaceText(int width, int height, const std::uint8_t* pixels, AtlasRegion& out);
  /// Drops every text bitmap at once.
  void ResetText();
  /// Changes with each ResetText(), so holders of text regions can tell theirs are gone.
  unsigned TextGeneration() const { return generation_; }

 private:
  AtlasRegion Region(int x, int y, int w, int h) const;
  /// Zeroes the texel rows from the first not known to be clear down to `toRow` (excluded), in
  /// whole steps of kClearRows.
  void ClearTo(int toRow);
  static constexpr int kClearRows = 64;

  Log& log_;
  GLuint texture_ = 0;
  static constexpr int kIconRows = 2;
  ShelfPacker text_{kSize, kIconRows* kIconCell, kSize - kIconRows* kIconCell};
  std::unordered_map<std::string, AtlasRegion> icons_;
  std::unordered_map<std::string, bool> unknownIcons_;
  // Every icon's field, made in the background: a first frame full of icons does not wait for
  // them one by one.
  std::shared_future<Fields> fields_;
  unsigned generation_ = 1;
  // Rows above this are clear or hold what was placed there since; those below may hold anything
  // (the driver's new storage, an earlier round of text).
  int clearTo_ = 0;
};

}  // namespace engine
