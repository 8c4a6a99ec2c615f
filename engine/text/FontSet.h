#pragma once
// The faces the text layer draws with: chosen through fontconfig, opened once per (file, index)
// with FreeType (for rendering and coverage) and HarfBuzz (for shaping, at units-per-em scale).
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
#include <hb.h>
#include <unicode/uscript.h>

#include "engine/text/FontConfig.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/text/TextEngine.h"

namespace engine::text {

inline constexpr FontId kNoFont = -1;

struct Face {
  std::string file;
  int index = 0;
  std::string family;
  std::string style;  // as the file names it: "Regular", "Bold", "Black"
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  float unitsPerEm = 1000;
  // Vertical metrics in ems, all positive: ascent above the baseline, descent below it.
  float ascent = 0;
  float descent = 0;
  float lineGap = 0;
  int ftPixelSize = 0;  // the size last set on `ft`, so that rendering sets it only on change

  Face() = default;
  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
};

class FontSet {
 public:
  /// Loads the system configuration, or a private one over `folders` when that is not empty.
  FontSet(Log& log, const std::vector<std::filesystem::path>& folders);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  /// False when fontconfig (or FreeType) could not be initialised; logged once.
  bool Ready() const { return config_ != nullptr && library_ != nullptr; }

  /// The face for text in `script` at `weight` (the family's nearest where it lacks that one);
  /// `language` picks the CJK face ("ja", "ko", "zh-cn", "zh-tw", "zh-hk"). kNoFont when nothing
  /// matches or the match cannot be opened (logged once).
  FontId ForScript(UScriptCode script, std::string_view language, Weight weight = Weight::kRegular);
  /// A face that has a glyph for `cp`, preferring the default face, as near `weight` as there is;
  /// kNoFont when none has.
  FontId ForCharacter(char32_t cp, std::string_view language, Weight weight = Weight::kRegular);
  /// True when `font` maps `cp` to a glyph.
  bool Covers(FontId font, char32_t cp) const;

  /// The face of a valid id; the reference lives as long as the set.
  const Face& Get(FontId font) const { return *faces_[static_cast<std::size_t>(font)]; }
  bool IsValid(FontId font) const {
    return font >= 0 && static_cast<std::size_t>(font) < faces_.size();
  }
  /// The FreeType library the faces belong to; null when it could not start.
  FT_Library Library() const { return library_; }
  /// Sets the FreeType size of `font` for rendering; false (logged once) when FreeType refuses.
  bool UsePixelSize(FontId font, int pixelSize);

  /// Writes `line` to the engine log as an error unless it was written before, so that a font
  /// problem met by every frame's text shows once.
  void ErrorOnce(const std::string& line);

 private:
  FontId Match(const std::string& family, const std::string& language, Weight weight);
  FontId OpenPattern(FcPattern* font);
  FontId Open(const std::string& file, int index, const std::string& family);

  Log& log_;
  FcConfig* config_ = nullptr;
  FT_Library library_ = nullptr;
  std::vector<std::unique_ptr<Face>> faces_;
  std::map<std::pair<std::string, int>, FontId> byFile_;  // failures kept as kNoFont too
  std::map<std::string, FontId, std::less<>> byRequest_;  // "family|language|weight"
  std::map<std::tuple<char32_t, std::string, Weight>, FontId, std::less<>> byCharacter_;
  std::set<std::string, std::less<>> reported_;
  std::map<std::string, std::optional<MatchedFace>> matched_;  // made ahead, by MatchKey
};

}  // namespace engine::text
