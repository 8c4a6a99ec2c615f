#pragma once
// Paragraph layout: bidi levels (ICU ubidi), script runs, font runs, HarfBuzz shaping, ICU line
// breaking on the logical text, then each line reordered visually and positioned.
#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uscript.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/BreakRules.h"
#include "engine/text/FontSet.h"
#include "engine/text/TextEngine.h"
#include "engine/text/Utf8.h"

namespace engine::text {

class Layouter {
 public:
  /// `fonts` and `log` must outlive the layouter.
  Layouter(FontSet& fonts, Log& log);
  ~Layouter();
  Layouter(const Layouter&) = delete;
  Layouter& operator=(const Layouter&) = delete;

  /// See TextEngine::Layout.
  TextLayout Layout(std::string_view utf8, const TextStyle& style);

 private:
  struct ShapedGlyph {
    std::uint32_t glyph;
    std::int32_t cluster;  // UTF-16 index into the whole text
    float advance;         // font units
    float dx;
    float dy;
  };
  struct Run {
    std::int32_t begin;  // UTF-16 units, logical
    std::int32_t end;
    UBiDiLevel level;
    UScriptCode script;
    FontId font;
    hb_language_t language;
    std::vector<ShapedGlyph> glyphs;  // visual order, as HarfBuzz gives them
  };
  struct Range {
    std::int32_t begin;
    std::int32_t end;
  };

  using Break = LineBreak;

  std::vector<Break> FindBreaks(const Utf16Text& text, const std::string& language);
  std::vector<Break> CollectBreaks(UBreakIterator* breaker, const Utf16Text& text,
                                   const std::string& language);
  bool Itemise(const Utf16Text& text, const std::string& language, Weight weight,
               const std::vector<Break>& breaks, std::vector<Run>& runs);
  void Shape(const Utf16Text& text, Range range, Range context, bool rtl, const Run& like,
             std::vector<ShapedGlyph>& out);
  std::vector<Range> BreakLines(const Utf16Text& text, const std::vector<Break>& breaks,
                                const std::vector<float>& prefix, float maxWidth, BreakStyle style,
                                int& splitWords);
  std::vector<Range> FillLines(const Utf16Text& text, const std::vector<Break>& breaks,
                               const std::vector<float>& prefix, float maxWidth, int& splitWords,
                               std::vector<bool>& cut);
  std::int32_t FitGraphemes(const Utf16Text& text, const std::vector<float>& prefix, Range range,
                            float maxWidth);
  bool BuildLine(const Utf16Text& text, const std::vector<Run>& runs, Range range, int pixelSize,
                 FontId emptyLineFont, TextLine& line);
  UBreakIterator* LineBreaker(const std::string& language);
  UBreakIterator* WordBreaker(const std::string& language);
  float Scale(FontId font, int pixelSize) const;

  FontSet& fonts_;
  Log& log_;
  UBiDi* paragraph_ = nullptr;
  UBiDi* line_ = nullptr;
  hb_buffer_t* buffer_ = nullptr;
  UBreakIterator* graphemes_ = nullptr;
  std::map<std::string, UBreakIterator*, std::less<>> lineBreakers_;  // by language
  std::map<std::string, UBreakIterator*, std::less<>> wordBreakers_;  // by language
};

}  // namespace engine::text
