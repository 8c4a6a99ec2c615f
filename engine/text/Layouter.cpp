/*
 * Turns UTF-8 text and a style into positioned glyphs grouped by line. Layout decodes the text,
 * finds where lines may break, cuts it into runs of one bidi level, script and font, and shapes
 * each run with HarfBuzz. The advances of those runs decide the lines; BuildLine then puts each
 * line in visual order and shapes again what the line cut. The bidi objects, the shaping buffer
 * and the break iterators are shared between calls, so ubidi_setPara must run before Itemise and
 * BuildLine, which read its result.
 */
#include "engine/text/Layouter.h"

#include <unicode/uchar.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Startup.h"

namespace engine::text {
namespace {

constexpr int kMaxPixelSize = 1024;
// One MiB, checked on the bytes before decoding; it keeps UTF-16 positions far within
// std::int32_t.
constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;
constexpr std::int32_t kBreakDone = -1;  // UBRK_DONE, whose C cast our warnings refuse

struct Char {
  std::int32_t at;      // first UTF-16 unit
  std::int32_t length;  // 1 or 2 units
  char32_t cp;
};

// "zh_TW" becomes "zh-tw". The result is also the key of the iterator maps, so different spellings
// of one tag share an iterator. Letters outside ASCII are left as they are.
std::string NormaliseLanguage(std::string_view tag) {
  std::string out(tag);
  for (char& c : out) {
    if (c == '_') c = '-';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Matches whole subtags: "ja" is a prefix of "ja" and "ja-jp" but not of "jav".
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix &&
         (text.size() == prefix.size() || text[prefix.size()] == '-');
}

// Han text looks different in Japanese, Korean and the Chinese standards, so the language picks
// the face; without one, kana or hangul elsewhere in the text give it away.
std::string CjkLanguage(const std::string& language, bool hasKana, bool hasHangul) {
  if (StartsWith(language, "ja")) return "ja";
  if (StartsWith(language, "ko")) return "ko";
  if (StartsWith(language, "zh")) {
    const auto has = [&](std::string_view part) {
      return language.find(part) != std::string::npos;
    };
    // Tested before "-hant" because a tag can hold both: "zh-hant-hk" has to give "zh-hk", not
    // "zh-tw".
    if (has("-hk") || has("-mo")) return "zh-hk";
    if (has("-tw") || has("-hant")) return "zh-tw";
    return "zh-cn";
  }
  if (hasKana) return "ja";
  if (hasHangul) return "ko";
  return "zh-cn";
}

// Decides which characters set the script in Itemise and which borrow it from their neighbours.
bool IsRealScript(UScriptCode script) {
  return script != USCRIPT_COMMON && script != USCRIPT_INHERITED && script != USCRIPT_UNKNOWN &&
         script != USCRIPT_INVALID_CODE;
}

bool IsCjkScript(UScriptCode script) {
  return script == USCRIPT_HAN || script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA ||
         script == USCRIPT_BOPOMOFO || script == USCRIPT_HANGUL;
}

// Marks, joiners, variation selectors and controls belong to the character before them: giving
// them a face of their own would split a cluster (and a ZWJ out of a Devanagari conjunct).
bool StaysWithPrevious(char32_t cp) {
  const auto c = static_cast<UChar32>(cp);
  const auto type = static_cast<UCharCategory>(u_charType(c));
  return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK ||
         type == U_ENCLOSING_MARK || type == U_CONTROL_CHAR ||
         u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) != 0;
}

// White space and line breaks that take no room at the end of a line (no-break spaces stay).
bool TrimmedAtLineEnd(char16_t unit) {
  switch (unit) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      // The gap between the two ranges is U+2007, the figure space, which does not allow a break.
      return (unit >= 0x2000 && unit <= 0x2006) || (unit >= 0x2008 && unit <= 0x200A);
  }
}

// Text that is all white space trims to `begin`, an empty range. Measuring and BuildLine both go
// through here, so the width a line was chosen by is that of the text it draws.
std::int32_t TrimEnd(const Utf16Text& text, std::int32_t begin, std::int32_t end) {
  while (end > begin && TrimmedAtLineEnd(text.units[static_cast<std::size_t>(end - 1)])) --end;
  return end;
}

// Hangul syllables, jamo and compatibility jamo: all in the Basic Multilingual Plane.
bool IsHangul(char16_t unit) {
  return (unit >= 0xAC00 && unit <= 0xD7A3) || (unit >= 0x1100 && unit <= 0x11FF) ||
         (unit >= 0x3130 && unit <= 0x318F) || (unit >= 0xA960 && unit <= 0xA97F) ||
         (unit >= 0xD7B0 && unit <= 0xD7FF);
}

// ICU gives each kind of break a range of status values, so this tests a half-open range, not one
// value.
bool IsHardBreak(std::int32_t status) {
  return status >= UBRK_LINE_HARD && status < UBRK_LINE_HARD_LIMIT;
}

// Pads to at least four digits: 0x41 gives "U+0041" and 0x1F600 gives "U+1F600". Eight digits
// still fit the buffer.
std::string Hex(char32_t cp) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
  return buffer;
}

// The value must not be negative: a sentinel such as -1 would become a huge index.
std::size_t Index(std::int32_t i) {
  return static_cast<std::size_t>(i);
}

}  // namespace

// Failures are not reported here. ubidi_open returns null and hb_buffer_create an inert buffer,
// and Layout tests for both before it uses them.
Layouter::Layouter(FontSet& fonts, Log& log) : fonts_(fonts), log_(log) {
  paragraph_ = ubidi_open();
  line_ = ubidi_open();
  buffer_ = hb_buffer_create();
}

Layouter::~Layouter() {
  for (auto* breakers : {&lineBreakers_, &wordBreakers_}) {
    for (auto& [language, breaker] : *breakers) {
      // A language whose iterator failed to open is kept in the map as null.
      if (breaker) ubrk_close(breaker);
    }
  }
  if (graphemes_) ubrk_close(graphemes_);
  hb_buffer_destroy(buffer_);
  // Closed before the paragraph, whose data ubidi_setLine lets the line object share.
  if (line_) ubidi_close(line_);
  if (paragraph_) ubidi_close(paragraph_);
}

// Pixels per font unit: at 16 px with 1000 units per em this is 0.016, so an advance of 500 units
// is 8 px. The id must be valid, since Get does not check it.
float Layouter::Scale(FontId font, int pixelSize) const {
  return static_cast<float>(pixelSize) / fonts_.Get(font).unitsPerEm;
}

// Opens one iterator per language and keeps it; the map owns it. A failure is kept as null, so it
// is logged once per language. The iterator still holds the text of its last use, so each caller
// must set its own.
UBreakIterator* Layouter::LineBreaker(const std::string& language) {
  if (auto it = lineBreakers_.find(language); it != lineBreakers_.end()) return it->second;
  // ICU wants its own locale ids ("zh_TW"); the dictionaries (Thai and others) come with any.
  char locale[ULOC_FULLNAME_CAPACITY] = "";
  UErrorCode status = U_ZERO_ERROR;
  if (!language.empty()) {
    uloc_forLanguageTag(language.c_str(), locale, sizeof locale, nullptr, &status);
    // An empty id selects ICU's root locale, so a tag that cannot be converted still gets general
    // line breaking.
    if (U_FAILURE(status)) locale[0] = '\0';
    // Japanese lines never start with a prolonged sound mark or a small kana ("プライバシ" /
    // "ーポリシー" reads as broken), which is ICU's strict rule set.
    if (StartsWith(language, "ja") && U_SUCCESS(status) &&
        std::strlen(locale) + std::strlen("@lb=strict") < sizeof locale)
      std::strcat(locale, "@lb=strict");
  }
  // The tag conversion may have left a failure here, and ICU functions do nothing when handed a
  // failing status.
  status = U_ZERO_ERROR;
  UBreakIterator* breaker = ubrk_open(UBRK_LINE, locale, nullptr, 0, &status);
  if (U_FAILURE(status)) {
    if (breaker) ubrk_close(breaker);
    breaker = nullptr;
    log_.Error(std::string("text: ICU line breaking unavailable: ") + u_errorName(status));
  }
  lineBreakers_.emplace(language, breaker);
  return breaker;
}

// Caches and fails as LineBreaker does. FindBreaks asks for it only under the Chinese break style.
UBreakIterator* Layouter::WordBreaker(const std::string& language) {
  if (auto it = wordBreakers_.find(language); it != wordBreakers_.end()) return it->second;
  char locale[ULOC_FULLNAME_CAPACITY] = "";
  UErrorCode status = U_ZERO_ERROR;
  uloc_forLanguageTag(language.c_str(), locale, sizeof locale, nullptr, &status);
  if (U_FAILURE(status)) locale[0] = '\0';
  status = U_ZERO_ERROR;
  UBreakIterator* breaker = ubrk_open(UBRK_WORD, locale, nullptr, 0, &status);
  if (U_FAILURE(status)) {
    if (breaker) ubrk_close(breaker);
    breaker = nullptr;
    log_.Error(std::string("text: ICU word breaking unavailable: ") + u_errorName(status));
  }
  wordBreakers_.emplace(language, breaker);
  return breaker;
}

// Every early return gives a layout without lines. The steps depend on their order: breaks come
// before Itemise, which cuts runs at the hard ones, and Itemise before BreakLines, which needs the
// shaped advances.
TextLayout Layouter::Layout(std::string_view utf8, const TextStyle& style) {
  TextLayout out;
  if (style.pixelSize < 1 || style.pixelSize > kMaxPixelSize) {
    log_.Error("text: pixel size " + std::to_string(style.pixelSize) + " is outside 1.." +
               std::to_string(kMaxPixelSize) + "; nothing laid out");
    return out;
  }
  out.pixelSize = style.pixelSize;
  if (utf8.empty()) return out;
  if (utf8.size() > kMaxTextBytes) {
    log_.Error("text: a " + std::to_string(utf8.size()) + "-byte text is too long to lay out");
    return out;
  }
  if (!fonts_.Ready() || !paragraph_ || !line_ || !hb_buffer_allocation_successful(buffer_)) {
    return out;  // the reason was logged when the engine started
  }

  Utf16Text text = DecodeUtf8(utf8);
  if (text.firstInvalid >= 0) {
    out.invalidUtf8 = true;
    log_.Error("text: ill-formed UTF-8 at byte " + std::to_string(text.firstInvalid) + " of a " +
               std::to_string(utf8.size()) + "-byte text; shown as U+FFFD");
  }
  // Information separators end a bidi paragraph but not a line, which ubidi_setLine refuses.
  for (char16_t& unit : text.units) {
    // One unit replaces one unit, so the map from units back to UTF-8 bytes still holds.
    if (unit >= 0x1C && unit <= 0x1E) unit = 0xFFFD;
  }
  const auto length = static_cast<std::int32_t>(text.units.size());

  UErrorCode status = U_ZERO_ERROR;
  // Each paragraph takes its direction from its first strong character, left-to-right if it has
  // none. ICU keeps a pointer to the units instead of a copy, so text.units must not change or be
  // resized until the last line is built.
  ubidi_setPara(paragraph_, text.units.data(), length, UBIDI_DEFAULT_LTR, nullptr, &status);
  if (U_FAILURE(status)) {
    log_.Error(std::string("text: bidi analysis failed: ") + u_errorName(status));
    return out;
  }
  const std::string language = NormaliseLanguage(style.language);
  const std::vector<Break> breaks = FindBreaks(text, language);
  std::vector<Run> runs;
  if (!Itemise(text, language, style.weight, breaks, runs)) return out;

  // Advances by logical position, for measuring candidate lines before any reordering.
  std::vector<float> prefix(Index(length) + 1, 0.0f);
  for (const Run& run : runs) {
    const float scale = Scale(run.font, style.pixelSize);
    for (const ShapedGlyph& glyph : run.glyphs) {
      // Each advance goes one place past its cluster's first unit, so that after the sum below
      // prefix[i] is the width of everything before unit i. Advances of 5, 7 and 6 give 0, 5, 12,
      // 18, and the last two units measure 18 - 5 = 13. A ligature's whole advance falls on its
      // first unit.
      prefix[Index(glyph.cluster) + 1] += glyph.advance * scale;
    }
  }
  for (std::size_t i = 1; i < prefix.size(); ++i) prefix[i] += prefix[i - 1];

  // Zero or less means no limit, which the line breaking code tests for as 0.
  const float maxWidth = style.maxWidth > 0 ? static_cast<float>(style.maxWidth) : 0.0f;
  const std::vector<Range> lineRanges =
      BreakLines(text, breaks, prefix, maxWidth, BreakStyleOf(language), out.splitWords);
  // A line with nothing to draw has no run to take its height from, so it uses the face for Common
  // text, or the first run's where that is missing.
  FontId emptyLineFont = fonts_.ForScript(USCRIPT_COMMON, language, style.weight);
  if (emptyLineFont == kNoFont) emptyLineFont = runs.front().font;

  float top = 0;
  float widest = 0;
  for (const Range& range : lineRanges) {
    TextLine line;
    // Lines already built are dropped too, so the caller gets the whole text or nothing.
    if (!BuildLine(text, runs, range, style.pixelSize, emptyLineFont, line)) return TextLayout{};
    line.top = top;
    // BuildLine works from a line top of zero. Two lines of height 20 and ascent 15 get baselines
    // 15 and 35. The glyph loop below needs the moved baseline, so this comes first.
    line.baseline += top;
    for (PositionedGlyph& glyph : line.glyphs) glyph.y += line.baseline;
    top += line.height;
    widest = std::max(widest, line.width);
    out.lines.push_back(std::move(line));
  }
  // With a limit the box is at least that wide, so alignment works against the width asked for,
  // and a line that overflows widens it.
  out.width = maxWidth > 0 ? std::max(maxWidth, widest) : widest;
  out.height = top;

  // A second pass, because the box width is known only after every line is built.
  for (TextLine& line : out.lines) {
    const bool rtl = line.direction == Direction::kRightToLeft;
    Align align = style.align;
    // Start and end follow the line's own paragraph, so a Latin and an Arabic paragraph in one
    // text can align to opposite sides.
    if (align == Align::kStart) align = rtl ? Align::kRight : Align::kLeft;
    if (align == Align::kEnd) align = rtl ? Align::kLeft : Align::kRight;
    float shift = 0;
    if (align == Align::kRight) shift = out.width - line.width;
    // A 150 px line in a 200 px box moves by 25 when centred and by 50 when right-aligned.
    if (align == Align::kCentre) shift = (out.width - line.width) / 2;
    line.x = shift;
    for (TextRun& run : line.runs) run.x += shift;
    for (PositionedGlyph& glyph : line.glyphs) {
      glyph.x += shift;
      // Glyph 0 is a font's .notdef, drawn where the face has no glyph for the character.
      if (glyph.glyph == 0) ++out.missingGlyphs;
    }
  }
  return out;
}

// Gives every character a level, a script and a font, then joins equal neighbours into runs and
// shapes them. The levels come from the last ubidi_setPara on paragraph_, which must have been
// given this same text. On false the caller lays out nothing.
bool Layouter::Itemise(const Utf16Text& text, const std::string& language, Weight weight,
                       const std::vector<Break>& breaks, std::vector<Run>& runs) {
  const auto length = static_cast<std::int32_t>(text.units.size());
  UErrorCode status = U_ZERO_ERROR;
  const UBiDiLevel* unitLevels = ubidi_getLevels(paragraph_, &status);
  if (U_FAILURE(status) || !unitLevels) {
    log_.Error(std::string("text: bidi levels unavailable: ") + u_errorName(status));
    return false;
  }

  std::vector<Char> chars;
  chars.reserve(text.units.size());
  for (std::size_t i = 0; i < text.units.size();) {
    std::size_t units = 1;
    const char32_t cp = CodePointAt(text.units, i, units);
    chars.push_back({static_cast<std::int32_t>(i), static_cast<std::int32_t>(units), cp});
    i += units;
  }
  // Levels are stored per UTF-16 unit; both halves of a surrogate pair share one, so the first is
  // enough.
  const auto levelOf = [&](std::size_t c) { return unitLevels[Index(chars[c].at)]; };

  // Scripts: Common and Inherited characters take the script of their neighbours within the same
  // bidi run (so "12" inside Arabic is not a run of its own script); a run of nothing but Common
  // characters takes the script of the text around it.
  std::vector<UScriptCode> scripts(chars.size(), USCRIPT_INVALID_CODE);
  bool hasKana = false;
  bool hasHangul = false;
  // Takes one bidi run at a time. Going forward, each character gets the last real script seen,
  // and those before the first real script stay invalid.
  for (std::size_t c = 0; c < chars.size();) {
    std::size_t end = c;
    while (end < chars.size() && levelOf(end) == levelOf(c)) ++end;
    UScriptCode current = USCRIPT_INVALID_CODE;
    for (std::size_t k = c; k < end; ++k) {
      UErrorCode scriptStatus = U_ZERO_ERROR;
      const UScriptCode raw = uscript_getScript(static_cast<UChar32>(chars[k].cp), &scriptStatus);
      hasKana = hasKana || raw == USCRIPT_HIRAGANA || raw == USCRIPT_KATAKANA;
      hasHangul = hasHangul || raw == USCRIPT_HANGUL;
      if (IsRealScript(raw)) current = raw;
      scripts[k] = current;
    }
    UScriptCode next = USCRIPT_INVALID_CODE;
    // Fills the characters left at the front of the run. In "1 a 2" the forward pass gives Latin
    // to "a 2" and this one gives it to "1 ".
    for (std::size_t k = end; k-- > c;) {
      if (scripts[k] == USCRIPT_INVALID_CODE) {
        scripts[k] = next;
      } else {
        next = scripts[k];
      }
    }
    c = end;
  }
  // A bidi run without a real script takes the one before it. That leaves unset only characters at
  // the start of the text, which the backward pass fills.
  for (std::size_t k = 1; k < scripts.size(); ++k) {
    if (scripts[k] == USCRIPT_INVALID_CODE) scripts[k] = scripts[k - 1];
  }
  for (std::size_t k = scripts.size(); k-- > 1;) {
    if (scripts[k - 1] == USCRIPT_INVALID_CODE) scripts[k - 1] = scripts[k];
  }
  // Reached only when the whole text has no real script, as in "12 + 3".
  for (UScriptCode& script : scripts) {
    if (script == USCRIPT_INVALID_CODE) script = USCRIPT_COMMON;
  }

  // Fonts: the script's face where it has the character, else a fallback face that has it.
  const std::string cjkLanguage = CjkLanguage(language, hasKana, hasHangul);
  // Returns a reference, so each result must be a string that outlives the call: a static or one
  // of the enclosing locals. Kana and hangul ask for their own language whatever the tag says; Han
  // and Bopomofo follow cjkLanguage.
  const auto fontLanguage = [&](UScriptCode script) -> const std::string& {
    static const std::string kJapanese = "ja";
    static const std::string kKorean = "ko";
    if (script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA) return kJapanese;
    if (script == USCRIPT_HANGUL) return kKorean;
    return IsCjkScript(script) ? cjkLanguage : language;
  };
  // Keeps the answer for each script met, kNoFont included, so that ForScript is not asked again
  // for every character.
  std::vector<std::pair<UScriptCode, FontId>> primaries;
  const auto primaryFor = [&](UScriptCode script) {
    for (const auto& [known, font] : primaries) {
      if (known == script) return font;
    }
    const FontId font = fonts_.ForScript(script, fontLanguage(script), weight);
    primaries.emplace_back(script, font);
    return font;
  };
  std::vector<FontId> fonts(chars.size(), kNoFont);
  for (std::size_t k = 0; k < chars.size(); ++k) {
    const char32_t cp = chars[k].cp;
    const FontId primary = primaryFor(scripts[k]);
    FontId font = kNoFont;
    if (k > 0 && StaysWithPrevious(cp) && scripts[k - 1] == scripts[k] &&
        levelOf(k - 1) == levelOf(k)) {
      // Kept even if that face lacks the mark, because changing face would split the cluster. The
      // previous font is a real one, since the loop returns as soon as a character gets none.
      font = fonts[k - 1];
    } else if (primary != kNoFont && (fonts_.Covers(primary, cp) || StaysWithPrevious(cp))) {
      // A mark with no fitting character before it, such as one that opens the text, takes the
      // script's face without a coverage test.
      font = primary;
    } else {
      font = fonts_.ForCharacter(cp, fontLanguage(scripts[k]), weight);
      // No face has the character, so the script's own face draws its .notdef and Layout counts it
      // as missing.
      if (font == kNoFont) font = primary;
    }
    // Happens only when the script has no face and the fallback search found none either.
    if (font == kNoFont) {
      fonts_.ErrorOnce("text: no font can draw " + Hex(cp) + " (" +
                       uscript_getShortName(scripts[k]) + "); nothing laid out");
      return false;
    }
    fonts[k] = font;
  }

  // Runs are cut wherever level, script or font change, and after hard line breaks so that no
  // run spans two paragraphs.
  std::vector<bool> hardBefore(Index(length) + 1, false);
  for (const Break& opportunity : breaks) {
    if (opportunity.hard) hardBefore[Index(opportunity.at)] = true;
  }
  for (std::size_t k = 0; k < chars.size(); ++k) {
    // Characters are taken in logical order and each one extends the last run or starts a new one,
    // so the runs touch, are sorted and cover the whole text. BuildLine's binary search relies on
    // that.
    const bool extend = !runs.empty() && runs.back().level == levelOf(k) &&
                        runs.back().script == scripts[k] && runs.back().font == fonts[k] &&
                        !hardBefore[Index(chars[k].at)];
    if (extend) {
      runs.back().end = chars[k].at + chars[k].length;
      continue;
    }
    const std::string& lang = fontLanguage(scripts[k]);
    runs.push_back(
        Run{chars[k].at,
            chars[k].at + chars[k].length,
            levelOf(k),
            scripts[k],
            fonts[k],
            lang.empty() ? HB_LANGUAGE_INVALID : hb_language_from_string(lang.c_str(), -1),
            {}});
  }
  for (Run& run : runs) {
    // The context is the whole text here; BuildLine narrows it to the line when it shapes a piece
    // again.
    Shape(text, {run.begin, run.end}, {0, length}, (run.level & 1) != 0, run, run.glyphs);
  }
  return true;
}

// Replaces `out` with the glyphs of `range`, in font units and in visual order, so a right-to-left
// run starts with its leftmost glyph. `like` gives only the script, language and font; the range
// and direction come from the other arguments.
void Layouter::Shape(const Utf16Text& text, Range range, Range context, bool rtl, const Run& like,
                     std::vector<ShapedGlyph>& out) {
  out.clear();
  hb_buffer_clear_contents(buffer_);
  // HarfBuzz sees the text around the run too, so that joining and reordering at its edges
  // match what they would be in one piece.
  hb_buffer_add_utf16(buffer_,
                      reinterpret_cast<const std::uint16_t*>(text.units.data()) + context.begin,
                      context.end - context.begin,
                      static_cast<unsigned>(range.begin - context.begin), range.end - range.begin);
  hb_buffer_set_direction(buffer_, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer_, hb_script_from_string(uscript_getShortName(like.script), -1));
  if (like.language != HB_LANGUAGE_INVALID) hb_buffer_set_language(buffer_, like.language);
  unsigned flags = HB_BUFFER_FLAG_DEFAULT;
  // The flags mark the edges of the context: a run in the middle of it gets neither.
  if (range.begin == context.begin) flags |= HB_BUFFER_FLAG_BOT;
  if (range.end == context.end) flags |= HB_BUFFER_FLAG_EOT;
  hb_buffer_set_flags(buffer_, static_cast<hb_buffer_flags_t>(flags));
  hb_shape(fonts_.Get(like.font).hb, buffer_, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
  out.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    // HarfBuzz counts clusters from the start of the context it was given. With a context that
    // begins at 40, cluster 3 is unit 43 of the text.
    out.push_back({infos[i].codepoint, context.begin + static_cast<std::int32_t>(infos[i].cluster),
                   static_cast<float>(positions[i].x_advance),
                   static_cast<float>(positions[i].x_offset),
                   static_cast<float>(positions[i].y_offset)});
  }
}

// Lists, in ascending order, the positions where a line may end; the last is the end of the text.
std::vector<Layouter::Break> Layouter::CollectBreaks(UBreakIterator* breaker, const Utf16Text& text,
                                                     const std::string& language) {
  const auto length = static_cast<std::int32_t>(text.units.size());
  std::vector<Break> breaks;
  UErrorCode status = U_ZERO_ERROR;
  if (breaker) ubrk_setText(breaker, text.units.data(), length, &status);
  if (!breaker || U_FAILURE(status)) {
    // Without an iterator the text is one unbreakable stretch, which FillLines still cuts between
    // graphemes where it is too wide.
    breaks.push_back({length, false});
    return breaks;
  }
  // Korean is written with spaces between words and breaks only there, never between two
  // syllables of one word ("개인정보처리" / "방침" reads as broken); ICU would allow both.
  const bool keepHangulWords = StartsWith(language, "ko");
  // Starts after position 0, where a line cannot end.
  for (std::int32_t p = ubrk_following(breaker, 0); p != kBreakDone; p = ubrk_next(breaker)) {
    const bool hard = IsHardBreak(ubrk_getRuleStatus(breaker));
    // The break after a space survives, because the unit before it is not hangul; one between two
    // syllables is skipped.
    if (keepHangulWords && !hard && p > 0 && p < length && IsHangul(text.units[Index(p - 1)]) &&
        IsHangul(text.units[Index(p)]))
      continue;
    breaks.push_back({p, hard});
  }
  if (breaks.empty() || breaks.back().at != length) breaks.push_back({length, false});
  return breaks;
}

// Starts from ICU's line breaks and then adjusts them to the language's break style. If the
// Chinese word iterator is missing or fails, ICU's breaks stand as they are.
std::vector<Layouter::Break> Layouter::FindBreaks(const Utf16Text& text,
                                                  const std::string& language) {
  const auto length = static_cast<std::int32_t>(text.units.size());
  std::vector<Break> breaks = CollectBreaks(LineBreaker(language), text, language);
  switch (BreakStyleOf(language)) {
    case BreakStyle::kJapanese:
      KeepJapanesePhrases(text, breaks);
      break;
    case BreakStyle::kChinese:
      if (UBreakIterator* words = WordBreaker(language)) {
        UErrorCode status = U_ZERO_ERROR;
        ubrk_setText(words, text.units.data(), length, &status);
        std::vector<std::int32_t> boundaries;
        for (std::int32_t p = ubrk_first(words); p != kBreakDone && U_SUCCESS(status); p = ubrk_next(words))
          boundaries.push_back(p);
        if (U_SUCCESS(status)) KeepChineseWords(text, boundaries, breaks);
      }
      break;
    case BreakStyle::kSpaces:
      break;
  }
  return breaks;
}

// Fills lines greedily, then moves some line ends to avoid stray single words. Without a width
// limit there is nothing to rebalance and the first result stands. `cut` runs parallel to `lines`:
// cut[i] is true when line i ends inside a word, and both must change together.
std::vector<Layouter::Range> Layouter::BreakLines(const Utf16Text& text,
                                                  const std::vector<Break>& breaks,
                                                  const std::vector<float>& prefix,
                                                  float maxWidth, BreakStyle style,
                                                  int& splitWords) {
  std::vector<bool> cut;
  std::vector<Range> lines = FillLines(text, breaks, prefix, maxWidth, splitWords, cut);
  if (maxWidth <= 0) return lines;

  const auto width = [&](std::int32_t begin, std::int32_t end) {
    return prefix[Index(TrimEnd(text, begin, end))] - prefix[Index(begin)];
  };
  // Holds only ordinary breaks, so that moving a line end cannot split a phrase or join two
  // paragraphs.
  std::vector<Break> usable;
  for (const Break& b : breaks)
    if (!b.hard && !b.fallback) usable.push_back(b);
  const auto endsParagraph = [&](std::size_t i) {
    return i + 1 == lines.size() || std::any_of(breaks.begin(), breaks.end(), [&](const Break& b) {
             return b.hard && b.at == lines[i].end;
           });
  };
  // A sentence's first word left at the end of a line goes down to the rest of its sentence
  // ("... करें। हर / नए लेवल ..." becomes "... करें। / हर नए लेवल ...") when the lines after
  // it, filled again, need no more lines than before.
  const auto refill = [&](std::int32_t from, std::int32_t to, std::vector<Range>& out) {
    out.clear();
    std::int32_t start = from, lastFit = -1;
    // Tries to end the current line at `at`. If that is too wide, it closes the line at the last
    // break that fitted and tries once more. With a limit of 100 and breaks at 40, 80 and 130, the
    // line closes at 80 and the next starts with 50. False means a stretch between two breaks is
    // itself too wide, and refill gives up instead of cutting it.
    const auto fit = [&](std::int32_t at) {
      if (width(start, at) <= maxWidth) return true;
      if (lastFit <= start) return false;
      out.push_back({start, lastFit});
      start = lastFit;
      return width(start, at) <= maxWidth;
    };
    for (const Break& b : usable) {
      if (b.at <= from) continue;
      if (b.at >= to) break;
      if (!fit(b.at)) return false;
      lastFit = b.at;
    }
    if (!fit(to)) return false;
    out.push_back({start, to});
    return true;
  };
  const auto keepSentenceStarts = [&] {
    // The size is read anew on each pass, because the body may replace `lines`.
    for (std::size_t i = 0; style == BreakStyle::kSpaces && i + 1 < lines.size(); ++i) {
      if (endsParagraph(i)) continue;
      std::size_t last = i + 1;
      while (!endsParagraph(last)) ++last;
      // refill knows nothing of cut words, so a paragraph with one from this line on is left
      // alone.
      if (std::any_of(cut.begin() + static_cast<std::ptrdiff_t>(i), cut.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                      [](bool c) { return c; }))
        continue;
      // Ends as the last sentence end inside the line, since the breaks ascend.
      std::int32_t at = -1;
      for (const Break& b : usable)
        if (b.at > lines[i].begin && b.at < lines[i].end && EndsSentence(text, b.at)) at = b.at;
      if (at < 0 || !IsLoneLastLine(text, usable, style, at, lines[i].end)) continue;
      std::vector<Range> rest;
      // Lines i + 1 to `last` number last - i. With i = 2 and last = 4, the moved text may take at
      // most two lines.
      if (!refill(at, lines[last].end, rest) || rest.size() > last - i) continue;
      std::vector<Range> moved(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(i));
      moved.push_back({lines[i].begin, at});
      moved.insert(moved.end(), rest.begin(), rest.end());
      moved.insert(moved.end(), lines.begin() + static_cast<std::ptrdiff_t>(last) + 1, lines.end());
      std::vector<bool> movedCut(cut.begin(), cut.begin() + static_cast<std::ptrdiff_t>(i));
      // Covers the shortened line and the refilled ones, none of which ends inside a word, and
      // keeps `cut` as long as `lines`.
      movedCut.resize(i + 1 + rest.size(), false);
      movedCut.insert(movedCut.end(), cut.begin() + static_cast<std::ptrdiff_t>(last) + 1, cut.end());
      lines = std::move(moved);
      cut = std::move(movedCut);
    }
  };
  // A paragraph's last line that holds one word (one character, in Chinese and Japanese) takes
  // some of the line before it, at the break that balances the two best.
  const auto keepLastLinesFull = [&] {
    for (std::size_t i = 1; i < lines.size(); ++i) {
      // The line must end its paragraph, and the one before it must belong to the same paragraph
      // and not end inside a word.
      if (!endsParagraph(i) || endsParagraph(i - 1) || cut[i - 1]) continue;
      const Range last = lines[i], before = lines[i - 1];
      if (!IsLoneLastLine(text, usable, style, last.begin, last.end)) continue;
      std::int32_t best = -1;
      float bestWidth = 0;
      for (const Break& b : usable) {
        if (b.at <= before.begin || b.at >= before.end) continue;
        const float a = width(before.begin, b.at), z = width(b.at, last.end);
        // Only the last line can outgrow the limit, since the one before it gets shorter.
        if (z > maxWidth || IsLoneLastLine(text, usable, style, b.at, last.end)) continue;
        const float widest = std::max(a, z);
        // Picks the break whose wider line is narrowest: 60 and 50 beat 40 and 70. On a tie the
        // later break wins, which leaves more on the upper line.
        if (best < 0 || widest <= bestWidth) {
          best = b.at;
          bestWidth = widest;
        }
      }
      if (best < 0) continue;
      // Only the shared boundary moves, so no text is lost and the line count and `cut` stay as
      // they are.
      lines[i - 1].end = best;
      lines[i].begin = best;
    }
  };
  // Each can undo the other once: a sentence's start brought down can leave one word on the last
  // line, and the balancing can leave a sentence's first word behind.
  keepSentenceStarts();
  keepLastLinesFull();
  keepSentenceStarts();
  keepLastLinesFull();
  return lines;
}

// The lines returned follow one another without gaps. `cut` gets one entry per line, and
// splitWords is added to, not reset.
std::vector<Layouter::Range> Layouter::FillLines(const Utf16Text& text,
                                                 const std::vector<Break>& breaks,
                                                 const std::vector<float>& prefix,
                                                 float maxWidth, int& splitWords,
                                                 std::vector<bool>& cut) {
  const auto length = static_cast<std::int32_t>(text.units.size());
  std::vector<Range> lines;
  cut.clear();
  const auto width = [&](std::int32_t begin, std::int32_t end) {
    return prefix[Index(TrimEnd(text, begin, end))] - prefix[Index(begin)];
  };
  // Greedy: each line takes the last break opportunity that still fits. A stretch with no such
  // opportunity is cut at the last fallback break that fits (inside a Chinese or Japanese phrase),
  // else between graphemes, instead of overflowing; either counts as a word cut in two.
  std::int32_t lineStart = 0;
  std::int32_t lastFit = -1;
  std::int32_t lastFallback = -1;
  const auto end = [&](std::int32_t at, bool isCut) {
    lines.push_back({lineStart, at});
    cut.push_back(isCut);
    if (isCut) ++splitWords;
    lineStart = at;
  };
  for (const Break& b : breaks) {
    const std::int32_t p = b.at;
    // Loops because one stretch may need several cuts: twelve 10 px characters in a 50 px line
    // become 5, 5 and 2. Every pass moves lineStart forward or leaves the loop.
    while (maxWidth > 0 && width(lineStart, p) > maxWidth) {
      // An ordinary break wins even when a fallback lies further along. Once used, a break equals
      // lineStart and fails this test, so it needs no reset.
      if (lastFit > lineStart) {
        end(lastFit, false);
      } else if (lastFallback > lineStart) {
        end(lastFallback, true);
      } else {
        const std::int32_t at = FitGraphemes(text, prefix, {lineStart, p}, maxWidth);
        if (at >= p) break;  // one grapheme wider than the line: it overflows
        end(at, true);
      }
    }
    // Ends the line whatever room is left, and forgets the breaks that belonged to it.
    if (b.hard || p == length) {
      end(p, false);
      lastFit = lastFallback = -1;
    } else if (b.fallback) {
      lastFallback = p;
    } else {
      lastFit = p;
    }
  }
  if (lineStart < length) end(length, false);
  return lines;
}

// Finds the last grapheme boundary in `range` that fits `maxWidth`. Returning range.end tells
// FillLines that no cut is possible, which is also the answer when the iterator cannot be opened.
std::int32_t Layouter::FitGraphemes(const Utf16Text& text, const std::vector<float>& prefix,
                                    Range range, float maxWidth) {
  UErrorCode status = U_ZERO_ERROR;
  if (!graphemes_) {
    graphemes_ = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    if (U_FAILURE(status)) {
      if (graphemes_) ubrk_close(graphemes_);
      graphemes_ = nullptr;
    }
  }
  if (!graphemes_) return range.end;
  status = U_ZERO_ERROR;
  ubrk_setText(graphemes_, text.units.data() + range.begin, range.end - range.begin, &status);
  std::int32_t best = -1;
  for (std::int32_t g = ubrk_following(graphemes_, 0); g != kBreakDone; g = ubrk_next(graphemes_)) {
    // The iterator sees only this stretch, so its positions are relative: boundary 3 in a stretch
    // from 20 is unit 23.
    const std::int32_t at = range.begin + g;
    if (best >= 0 && prefix[Index(at)] - prefix[Index(range.begin)] > maxWidth) break;
    best = at;  // the first grapheme always goes on the line, however wide
  }
  return best < 0 ? range.end : best;
}

// Builds one line with x starting at 0 and y relative to the baseline; Layout adds the line's
// place afterwards. Positions stored in the result are UTF-8 byte offsets, so text.offsets needs
// an entry for the end of the text too.
bool Layouter::BuildLine(const Utf16Text& text, const std::vector<Run>& runs, Range range,
                         int pixelSize, FontId emptyLineFont, TextLine& line) {
  const std::int32_t end = TrimEnd(text, range.begin, range.end);
  line.begin = text.offsets[Index(range.begin)];
  line.end = text.offsets[Index(end)];
  UErrorCode status = U_ZERO_ERROR;
  UBiDiLevel paragraphLevel = 0;
  ubidi_getParagraph(paragraph_, range.begin, nullptr, nullptr, &paragraphLevel, &status);
  line.direction = (paragraphLevel & 1) != 0 ? Direction::kRightToLeft : Direction::kLeftToRight;

  float ascent = 0;
  float descent = 0;
  float gap = 0;
  // Takes the largest of each metric separately, so a line that mixes faces has room for all of
  // them. At 16 px, ascents of 0.8 and 1.0 em give 16 px.
  const auto useMetrics = [&](FontId font) {
    const Face& face = fonts_.Get(font);
    const auto size = static_cast<float>(pixelSize);
    ascent = std::max(ascent, face.ascent * size);
    descent = std::max(descent, face.descent * size);
    gap = std::max(gap, face.lineGap * size);
  };

  // A line of nothing but white space is skipped, because ubidi_setLine rejects an empty range;
  // its width stays 0.
  if (end > range.begin) {
    status = U_ZERO_ERROR;
    ubidi_setLine(paragraph_, range.begin, end, line_, &status);
    if (U_FAILURE(status)) {
      log_.Error(std::string("text: bidi line reordering failed: ") + u_errorName(status));
      return false;
    }
    const std::int32_t visualRuns = ubidi_countRuns(line_, &status);
    float pen = 0;
    std::vector<ShapedGlyph> reshaped;
    // Visual runs come from left to right, so the pen just adds up advances.
    for (std::int32_t r = 0; r < visualRuns; ++r) {
      std::int32_t logicalStart = 0;
      std::int32_t runLength = 0;
      const bool rtl = ubidi_getVisualRun(line_, r, &logicalStart, &runLength) == UBIDI_RTL;
      // A bidi run may cover several shaped runs (script or font changes): take them in logical
      // order, then reverse for right-to-left.
      struct Piece {
        std::size_t run;
        Range range;
      };
      std::vector<Piece> pieces;
      // ICU counts logicalStart from the start of the line, not of the text.
      std::int32_t at = range.begin + logicalStart;
      const std::int32_t stop = at + runLength;
      // Finds the first run that ends after `at`, which is the one holding it. With runs 0-5 and
      // 5-9, position 5 gives the second.
      auto it = std::upper_bound(runs.begin(), runs.end(), at,
                                 [](std::int32_t pos, const Run& run) { return pos < run.end; });
      for (; at < stop && it != runs.end(); ++it) {
        const std::int32_t pieceEnd = std::min(stop, it->end);
        pieces.push_back({static_cast<std::size_t>(it - runs.begin()), {at, pieceEnd}});
        at = pieceEnd;
      }
      // Only the order of the pieces turns round; the glyphs inside each are already in visual
      // order.
      if (rtl) std::reverse(pieces.begin(), pieces.end());

      for (const Piece& piece : pieces) {
        const Run& run = runs[piece.run];
        const std::vector<ShapedGlyph>* glyphs = &run.glyphs;
        // A run cut by the line's edges (or given another level by the line's own bidi pass)
        // is shaped again on its own: its glyphs may change where it is cut.
        if (piece.range.begin != run.begin || piece.range.end != run.end ||
            ((run.level & 1) != 0) != rtl) {
          // With the line as context, a letter at its edge does not join one on another line.
          // `reshaped` is overwritten by the next such piece, so its glyphs are copied out below
          // first.
          Shape(text, piece.range, {range.begin, end}, rtl, run, reshaped);
          glyphs = &reshaped;
        }
        const float scale = Scale(run.font, pixelSize);
        TextRun out;
        out.direction = rtl ? Direction::kRightToLeft : Direction::kLeftToRight;
        out.script = uscript_getShortName(run.script);
        out.family = fonts_.Get(run.font).family;
        out.font = run.font;
        out.begin = text.offsets[Index(piece.range.begin)];
        out.end = text.offsets[Index(piece.range.end)];
        out.x = pen;
        out.firstGlyph = line.glyphs.size();
        out.glyphCount = glyphs->size();
        for (const ShapedGlyph& glyph : *glyphs) {
          // HarfBuzz's y grows upward and the layout's downward, hence the minus sign. The offsets
          // shift this glyph alone and do not move the pen.
          line.glyphs.push_back({run.font, glyph.glyph, pen + glyph.dx * scale, -glyph.dy * scale,
                                 text.offsets[Index(glyph.cluster)]});
          pen += glyph.advance * scale;
        }
        out.width = pen - out.x;
        useMetrics(run.font);
        line.runs.push_back(std::move(out));
      }
    }
    line.width = pen;
  }
  if (line.runs.empty()) useMetrics(emptyLineFont);
  line.baseline = ascent;
  // The line gap goes below the descent: 16, 4 and 1 make a height of 21 with the baseline at 16.
  line.height = ascent + descent + gap;
  return true;
}

}  // namespace engine::text
