#pragma once
// Label text as atlas bitmaps, kept per label and redrawn only when the label's text (its
// revision), its style or the screen scale changes: an unchanged label costs one lookup a frame.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/UiAtlas.h"
#include "engine/ui/Widgets.h"

namespace engine {

/// A label's text drawn as coverage at screen resolution.
struct TextImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  ///< rows from the top
  /// The rim's coverage, the same size as `pixels`; empty for a label without an outline.
  std::vector<std::uint8_t> rim;
  /// Where the bitmap's top-left corner goes, in screen pixels from the label rectangle's.
  float left = 0, top = 0;
};

/// Draws a label's text at `pixelsPerReference` screen pixels per reference pixel, in language
/// `language` (a hint for the choice of font); false when there is nothing to draw.
using TextPainter = std::function<bool(const Label&, float pixelsPerReference,
                                       const std::string& language, TextImage&)>;

class TextCache {
 public:
  /// `painter` may be empty: labels then show a placeholder bar where their text would be.
  TextCache(UiAtlas& atlas, TextPainter painter) : atlas_(atlas), painter_(std::move(painter)) {}

  /// How a label is drawn this frame: a bitmap, a placeholder bar, or nothing.
  struct Drawn {
    enum Kind { kNothing, kBitmap, kPlaceholder } kind = kNothing;
    Rect rect;           ///< in reference pixels
    AtlasRegion region;  ///< for kBitmap
    bool hasRim = false;
    AtlasRegion rim;     ///< for kBitmap with hasRim: the rim, over the same rectangle
  };
  /// The drawing of `label`, redrawn only when something it depends on changed.
  Drawn Get(const Label& label, float pixelsPerReference);
  /// The language of labels without one of their own (redraws them when it changes).
  void SetLanguage(const std::string& language) { language_ = language; }
  /// Starts a frame: the atlas may be started afresh once in it, when it is full.
  void BeginFrame();
  /// Forgets labels not asked for since the previous call.
  void EndFrame();
  /// Labels painted (not taken from the cache) since construction.
  std::uint64_t Painted() const { return painted_; }
  /// True when a real text engine draws the labels.
  bool HasPainter() const { return static_cast<bool>(painter_); }

 private:
  struct Entry {
    unsigned revision = 0;
    std::string text;
    float fontSize = 0, width = 0, height = 0, scale = 0;
    TextAlign align = TextAlign::kCenter;
    bool wrap = false;
    FontWeight weight = FontWeight::kRegular;
    float outline = 0;
    std::string language;
    unsigned generation = 0;
    bool hasImage = false;
    bool hasRim = false;
    float left = 0, top = 0;  // screen pixels from the rectangle's corner
    int inkX = 0, inkY = 0;   // where the kept (inked) part starts in the painted bitmap
    AtlasRegion region;
    AtlasRegion rim;
    bool seen = false;
  };
  /// The label's own language, else the display's.
  const std::string& LanguageOf(const Label& label) const;
  bool Matches(const Entry& e, const Label& label, float scale) const;
  bool Paint(Entry& e, const Label& label, float scale);
  static Drawn Placeholder(const Label& label);
  static float OutlineOf(const Label& label);
  /// The part of a painted bitmap that has ink (or rim), in its pixels.
  struct Ink {
    int x = 0, y = 0, width = 0, height = 0;
  };
  static Ink InkOf(const TextImage& image, bool rim);
  static std::vector<std::uint8_t> Cropped(const std::vector<std::uint8_t>& pixels, int width,
                                           const Ink& ink);
  bool Place(const std::vector<std::uint8_t>& pixels, const Ink& size, AtlasRegion& out);

  UiAtlas& atlas_;
  TextPainter painter_;
  std::unordered_map<const Label*, Entry> entries_;
  std::uint64_t painted_ = 0;
  std::string language_;
  int resetsLeft_ = 1;  // more text than the atlas holds draws what fits rather than thrash
};

}  // namespace engine
