#pragma once
// The engine's text layer: lays out UTF-8 labels in any of the game's languages (bidi, script and
// font itemisation, HarfBuzz shaping, ICU line breaking), rasterises them into 8-bit alpha
// bitmaps for the renderer, and keeps recently used labels so that unchanged text costs a lookup.
//
// Fonts come from fontconfig (Noto families by script, the Noto Sans CJK face by language, and a
// per-character fallback for anything the chosen face lacks). Failures never throw: they write one
// error line to the engine log and give an empty layout or bitmap.
//
// Not thread-safe: one engine belongs to one thread (the render thread, usually).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Log;
}

namespace engine::text {

/// Identifies an opened font face of one TextEngine; meaningless to any other engine.
using FontId = std::int32_t;

/// Where lines sit within the layout's width. kStart and kEnd follow each paragraph's direction.
enum class Align { kStart, kEnd, kLeft, kCentre, kRight };

enum class Direction { kLeftToRight, kRightToLeft };

/// How heavy the strokes are. A face of that weight is used where the script has one; else the
/// nearest the family offers (Noto Sans CJK stops at bold).
enum class Weight { kRegular, kBold, kBlack };

/// How a text is laid out; also the label cache's key together with the text.
struct TextStyle {
  int pixelSize = 32;  ///< em size in pixels, 1..1024
  int maxWidth = 0;    ///< wrap width in pixels; 0 or less: no wrapping (hard breaks only)
  Align align = Align::kStart;
  std::string language;  ///< BCP 47 tag of the text ("ja", "zh-TW"); empty: guessed from the text
  Weight weight = Weight::kRegular;
  /// Width in pixels of a rim around every glyph (a true stroke of the outlines, with round
  /// joins), rendered as a second bitmap; 0: none. At most 64.
  float outline = 0;
  bool operator==(const TextStyle&) const = default;
};

/// One glyph placed in the layout.
struct PositionedGlyph {
  FontId font = -1;
  std::uint32_t glyph = 0;    ///< glyph index in that face; 0 is .notdef (a missing glyph)
  float x = 0;                ///< pen position from the layout's left edge, in pixels
  float y = 0;                ///< baseline from the layout's top edge, in pixels (y grows down)
  std::uint32_t cluster = 0;  ///< byte offset in the source text of the first character it draws
};

/// A piece of a line in one direction, script and font.
struct TextRun {
  Direction direction = Direction::kLeftToRight;
  std::string script;  ///< ISO 15924 code as resolved for the run ("Arab", "Latn", "Zyyy")
  std::string family;  ///< family name of the face used ("Noto Sans Arabic")
  FontId font = -1;
  std::uint32_t begin = 0;  ///< byte range of the run's text in the source
  std::uint32_t end = 0;
  float x = 0;                 ///< left edge in the layout, in pixels
  float width = 0;             ///< advance width in pixels
  std::size_t firstGlyph = 0;  ///< the run's glyphs in its line's `glyphs`
  std::size_t glyphCount = 0;
};

/// One line: glyphs and runs in visual order, left to right.
struct TextLine {
  std::vector<PositionedGlyph> glyphs;
  std::vector<TextRun> runs;
  std::uint32_t begin = 0;  ///< byte range of the line's text, without trailing white space and
  std::uint32_t end = 0;    ///< line break
  Direction direction = Direction::kLeftToRight;  ///< its paragraph's direction
  float x = 0;                                    ///< left edge after alignment
  float width = 0;                                ///< advance width
  float top = 0;                                  ///< top edge, from the layout's top
  float baseline = 0;                             ///< baseline, from the layout's top
  float height = 0;                               ///< ascent + descent + line gap of the faces used
};

/// A laid-out text. Empty (no lines, zero size) for empty text and on failure.
struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0;   ///< maxWidth when wrapping (or the widest line if wider), else widest
  float height = 0;  ///< sum of line heights
  int pixelSize = 0;
  int missingGlyphs = 0;     ///< glyphs drawn as .notdef: no face covers those characters
  int splitWords = 0;  ///< line ends cut inside a word (or Chinese or Japanese phrase) that
                       ///< alone was wider than the line
  bool invalidUtf8 = false;  ///< ill-formed UTF-8 was shown as U+FFFD (one per maximal subpart)
};

/// 8-bit coverage, row-major, `width` bytes per row, top row first.
struct AlphaBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  /// Coverage at (x, y); both must be inside the bitmap.
  std::uint8_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

/// A label ready to upload: its layout, its bitmap and, when the style asks for an outline, the
/// bitmap of its rim. Both bitmaps are layout.width x layout.height (rounded up) plus `margin`
/// pixels on every side (0 without an outline), so the rim is not cut off at the layout's edges;
/// ink beyond that is clipped.
struct Label {
  TextLayout layout;
  AlphaBitmap bitmap;
  AlphaBitmap rim;  ///< the glyphs grown by the outline width; empty without an outline
  int margin = 0;   ///< pixels around the layout box in both bitmaps
};

struct TextEngineOptions {
  /// Font folders for a private fontconfig set (nothing else is searched); empty: the system's.
  std::vector<std::filesystem::path> fontFolders;
  std::size_t labelCapacity = 256;   ///< labels kept by GetLabel (least recently used go first)
  std::size_t glyphCapacity = 4096;  ///< glyph bitmaps kept for Render (all dropped when full)
};

/// Starts loading the font configuration for `fontFolders` (the system's when empty) on a thread
/// of its own, and matching the default family's faces for text in `language` with it: the next
/// engine made with the same folders takes it ready instead of reading every configuration file
/// and font cache itself. One load waits at a time; one nobody takes is freed at exit.
void PrewarmFonts(const std::vector<std::filesystem::path>& fontFolders,
                  const std::string& language = {});

class TextEngine {
 public:
  /// Loads the fontconfig configuration (once, here). `log` must outlive the engine.
  explicit TextEngine(Log& log, TextEngineOptions options = {});
  ~TextEngine();
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  /// False when fontconfig could not be loaded; every layout is then empty (the reason is logged).
  bool Ready() const;

  /// Lays out `utf8` (paragraphs split at line breaks, wrapped to style.maxWidth when positive).
  /// Empty on failure, with an error line; ill-formed UTF-8 is shown as U+FFFD and logged.
  TextLayout Layout(std::string_view utf8, const TextStyle& style);

  /// Rasterises a layout made by this engine into a bitmap of its size (rounded up); glyph ink
  /// outside the layout box is clipped. Empty for an empty layout.
  AlphaBitmap Render(const TextLayout& layout);
  /// The rim of a layout: every glyph stroked `outline` pixels wide (round joins) and filled, in
  /// a bitmap of the layout's size plus `margin` pixels on every side. Empty for an empty layout
  /// or an outline of 0 or less.
  AlphaBitmap RenderRim(const TextLayout& layout, float outline, int margin);

  /// The laid-out and rendered label for (text, style), made on first use and then kept: the same
  /// object comes back while the label stays among the `labelCapacity` most recently used. The
  /// pointer stays valid for as long as it is held, evicted or not.
  std::shared_ptr<const Label> GetLabel(std::string_view utf8, const TextStyle& style);

  /// GetLabel() at the largest size up to style.pixelSize (down to two fifths of it) at which the
  /// text fits its box: within boxWidth on one line, or, when style.maxWidth wraps it, within
  /// boxHeight with no word cut in two. At the smallest size it is returned as it comes.
  std::shared_ptr<const Label> GetFittedLabel(std::string_view utf8, TextStyle style, float boxWidth,
                                              float boxHeight);

  /// Family name of a face of this engine ("Noto Sans CJK JP"); empty for an unknown id. Valid
  /// for the engine's lifetime.
  std::string_view FamilyOf(FontId font) const;
  /// Style name of a face as the font file gives it ("Regular", "Bold", "Black"); empty for an
  /// unknown id. Valid for the engine's lifetime.
  std::string_view StyleOf(FontId font) const;

  /// Drops the kept labels and glyph bitmaps (fonts stay open).
  void ClearCaches();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::text
