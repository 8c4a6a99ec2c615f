/*
 * Finds and opens the faces that text is drawn with, from a script, a language and a weight or
 * from a single character. A script request becomes a family and language, fontconfig picks a file
 * for it, and the file is opened for both FreeType and HarfBuzz. A character is tried in the
 * default face first, then in fontconfig's sorted list. Results are kept by request, by character
 * and by file, failures included, so requests that reach the same file and index share one face.
 */
#include "engine/text/FontSet.h"

#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Startup.h"
#include "engine/text/FontConfig.h"

namespace engine::text {
namespace {

struct Request {
  std::string family;
  std::string language;
};

// Noto families by script. Asking by family (with the language) matters: fontconfig's own rules
// rank DejaVu first for Arabic and Hebrew, and only the family tells the CJK faces apart.
Request RequestFor(UScriptCode script, std::string_view language) {
  switch (script) {
    case USCRIPT_ARABIC:
      return {"Noto Sans Arabic", "ar"};
    case USCRIPT_HEBREW:
      return {"Noto Sans Hebrew", "he"};
    case USCRIPT_DEVANAGARI:
      return {"Noto Sans Devanagari", "hi"};
    case USCRIPT_THAI:
      return {"Noto Sans Thai", "th"};
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_BOPOMOFO:
    case USCRIPT_HANGUL:
      // Chinese, Japanese and Korean share Han characters, so the language picks the regional
      // face. Tags are compared whole: "zh-tw" gets the TC face, while "zh", an empty tag or "en"
      // falls through to SC.
      if (language == "ja") return {"Noto Sans CJK JP", "ja"};
      if (language == "ko") return {"Noto Sans CJK KR", "ko"};
      if (language == "zh-tw") return {"Noto Sans CJK TC", "zh-tw"};
      if (language == "zh-hk") return {"Noto Sans CJK HK", "zh-hk"};
      return {"Noto Sans CJK SC", "zh-cn"};
    default:
      // Latin, Greek, Cyrillic and text with no script of its own; other scripts reach their
      // Noto face through the per-character fallback.
      return {kDefaultFontFamily, language.empty() ? std::string("en") : std::string(language)};
  }
}

int FcWeightOf(Weight weight) {
  switch (weight) {
    case Weight::kBold:
      return FC_WEIGHT_BOLD;
    case Weight::kBlack:
      return FC_WEIGHT_BLACK;
    case Weight::kRegular:
      break;
  }
  return FC_WEIGHT_REGULAR;
}

// Debian's FreeType is built without error strings, so the number is always given.
std::string FtErrorText(FT_Error error) {
  std::string text = "FreeType error " + std::to_string(error);
  if (const char* name = FT_Error_String(error)) text += std::string(" (") + name + ")";
  return text;
}

}  // namespace

Face::~Face() {
  // Open drops half-built faces on its failure paths, so either handle may still be null here.
  if (hb) hb_font_destroy(hb);
  if (ft) FT_Done_Face(ft);
}

FontSet::FontSet(Log& log, const std::vector<std::filesystem::path>& folders) : log_(log) {
  if (FT_Error error = FT_Init_FreeType(&library_); error != 0) {
    library_ = nullptr;
    ErrorOnce("text: FreeType could not start: " + FtErrorText(error));
    return;
  }
  // The set owns this configuration from here on and destroys it in its destructor. The matches
  // that come with it were made against it, so the two are kept together.
  LoadedFontConfig loaded = TakeFontConfig(folders);
  config_ = loaded.config;
  matched_ = std::move(loaded.matched);
  for (const std::string& line : loaded.errors) ErrorOnce(line);
}

FontSet::~FontSet() {
  // Faces must go before the library: FT_Done_FreeType frees any face still open, and a Face
  // destroyed after it would release its handle a second time.
  faces_.clear();
  if (library_) FT_Done_FreeType(library_);
  if (config_) FcConfigDestroy(config_);
}

void FontSet::ErrorOnce(const std::string& line) {
  if (reported_.insert(line).second) log_.Error(line);
}

FontId FontSet::ForScript(UScriptCode script, std::string_view language, Weight weight) {
  if (!Ready()) return kNoFont;
  const Request request = RequestFor(script, language);
  // The key is built from the resolved request, so scripts that share a family share an entry:
  // Latin and Greek in "en" at regular weight both give "Noto Sans|en|80".
  const std::string key = MatchKey(request.family, request.language, FcWeightOf(weight));
  if (auto it = byRequest_.find(key); it != byRequest_.end()) return it->second;
  const FontId font = Match(request.family, request.language, weight);
  // fontconfig answers with the nearest face it has, so a missing family usually yields another
  // one's face. kNoFont is stored as well, which keeps a failed request from being matched again.
  byRequest_.emplace(key, font);
  if (font == kNoFont) {
    ErrorOnce("text: no usable font for " + request.family + " (" + request.language + ")");
  }
  return font;
}

FontId FontSet::Match(const std::string& family, const std::string& language, Weight weight) {
  const int fcWeight = FcWeightOf(weight);
  // Matched ahead with the same configuration (see PrewarmFonts), or now.
  auto ahead = matched_.find(MatchKey(family, language, fcWeight));
  // An entry holding nullopt is an answer too: nothing matched ahead, and fontconfig is not asked
  // again.
  const std::optional<MatchedFace> face = ahead != matched_.end()
                                              ? ahead->second
                                              : MatchFace(config_, family, language, fcWeight);
  return face ? Open(face->file, face->index, face->family) : kNoFont;
}

FontId FontSet::ForCharacter(char32_t cp, std::string_view language, Weight weight) {
  if (!Ready()) return kNoFont;
  const auto key = std::make_tuple(cp, std::string(language), weight);
  if (auto it = byCharacter_.find(key); it != byCharacter_.end()) return it->second;
  // The default face first keeps digits and punctuation in one look across scripts and saves a
  // fontconfig sort for the commonest misses.
  FontId font = ForScript(USCRIPT_LATIN, language, weight);
  if (font != kNoFont && !Covers(font, cp)) font = kNoFont;
  if (font == kNoFont) {
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* charset = FcCharSetCreate();
    if (pattern && charset) {
      FcCharSetAddChar(charset, cp);
      FcPatternAddCharSet(pattern, FC_CHARSET, charset);
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kDefaultFontFamily));
      if (!language.empty()) {
        const std::string lang(language);
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang.c_str()));
      }
      FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightOf(weight));
      FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
      FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
      FcConfigSubstitute(config_, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      // The list comes nearest first, and FcTrue trims fonts that add no characters to those
      // before them. The loop stops at the first one that has the character and opens.
      FcFontSet* sorted = FcFontSort(config_, pattern, FcTrue, nullptr, &result);
      for (int i = 0; sorted && i < sorted->nfont && font == kNoFont; ++i) {
        FcCharSet* has = nullptr;
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
            !FcCharSetHasChar(has, cp)) {
          continue;
        }
        font = OpenPattern(sorted->fonts[i]);
        // FreeType's own character map has the last word, since a face without the glyph would
        // otherwise be remembered for this character.
        if (font != kNoFont && !Covers(font, cp)) font = kNoFont;
      }
      if (sorted) FcFontSetDestroy(sorted);
    }
    // The pattern holds its own reference to the set, so both are released here, whichever of them
    // could be created.
    if (charset) FcCharSetDestroy(charset);
    if (pattern) FcPatternDestroy(pattern);
  }
  byCharacter_.emplace(key, font);
  return font;
}

FontId FontSet::OpenPattern(FcPattern* font) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return kNoFont;
  int index = 0;
  if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  FcChar8* family = nullptr;
  if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch) family = nullptr;
  return Open(reinterpret_cast<const char*>(file), index,
              family ? reinterpret_cast<const char*>(family) : "");
}

FontId FontSet::Open(const std::string& file, int index, const std::string& family) {
  const auto key = std::make_pair(file, index);
  if (auto it = byFile_.find(key); it != byFile_.end()) return it->second;
  // The early returns below leave this entry in place; only a fully built face overwrites it, at
  // the end.
  byFile_.emplace(key, kNoFont);  // a face that fails is not retried
  startup::Phase phase("fonts: face", family);

  auto face = std::make_unique<Face>();
  face->file = file;
  face->index = index;
  face->family = family;
  // FreeType takes the whole index, instance bits included: 0x20001 is named instance 2 of face 1.
  if (FT_Error error = FT_New_Face(library_, file.c_str(), index, &face->ft); error != 0) {
    face->ft = nullptr;
    ErrorOnce("text: cannot open font " + file + " (face " + std::to_string(index) +
              "): " + FtErrorText(error));
    return kNoFont;
  }
  if (face->ft->style_name) face->style = face->ft->style_name;
  if (!FT_IS_SCALABLE(face->ft)) {
    ErrorOnce("text: font " + file + " has no outlines; not used");
    return kNoFont;
  }
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
  if (!blob) {
    ErrorOnce("text: cannot read font " + file + " for shaping");
    return kNoFont;
  }
  // The upper bits of a fontconfig index name a variable font's instance; HarfBuzz wants the face.
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index) & 0xFFFFu);
  hb_blob_destroy(blob);
  // HarfBuzz returns an empty face, not null, for data it cannot read, so the glyph count is the
  // test.
  if (hb_face_get_glyph_count(hbFace) == 0) {
    hb_face_destroy(hbFace);
    ErrorOnce("text: font " + file + " has no glyphs HarfBuzz can read");
    return kNoFont;
  }
  face->hb = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  // Shaping at units-per-em keeps results independent of the pixel size (and hinting), so one
  // font object serves every size; positions are scaled when the layout is built.
  const unsigned upem = hb_face_get_upem(hb_font_get_face(face->hb));
  face->unitsPerEm = static_cast<float>(upem == 0 ? 1000 : upem);
  hb_font_set_scale(face->hb, static_cast<int>(face->unitsPerEm),
                    static_cast<int>(face->unitsPerEm));
  hb_font_extents_t extents{};
  hb_font_get_h_extents(face->hb, &extents);
  // Metrics are stored as fractions of the em, with descent made positive: at 2000 units, an
  // ascender of 1800 and a descender of -400 give 0.9 and 0.2.
  face->ascent = static_cast<float>(extents.ascender) / face->unitsPerEm;
  face->descent = static_cast<float>(-extents.descender) / face->unitsPerEm;
  face->lineGap = static_cast<float>(extents.line_gap) / face->unitsPerEm;
  // A font without usable metrics would give lines no height, so it gets one em, split 0.8 above
  // the baseline and 0.2 below.
  if (face->ascent + face->descent <= 0) {
    face->ascent = 0.8f;
    face->descent = 0.2f;
  }

  // An id is an index into faces_, and the caches hold ids, so faces must not be removed or
  // reordered while the set is in use.
  const auto id = static_cast<FontId>(faces_.size());
  faces_.push_back(std::move(face));
  byFile_[key] = id;
  return id;
}

bool FontSet::Covers(FontId font, char32_t cp) const {
  // Glyph 0 is the missing-glyph box, so it counts as not covered.
  return IsValid(font) && FT_Get_Char_Index(Get(font).ft, cp) != 0;
}

bool FontSet::UsePixelSize(FontId font, int pixelSize) {
  if (!IsValid(font)) return false;
  Face& face = *faces_[static_cast<std::size_t>(font)];
  // The size is state of the shared FreeType face, so it must be changed only through here or this
  // shortcut would trust a stale value.
  if (face.ftPixelSize == pixelSize) return true;
  if (FT_Error error = FT_Set_Pixel_Sizes(face.ft, 0, static_cast<FT_UInt>(pixelSize));
      error != 0) {
    ErrorOnce("text: font " + face.file + " refuses size " + std::to_string(pixelSize) + ": " +
              FtErrorText(error));
    return false;
  }
  face.ftPixelSize = pixelSize;
  return true;
}

}  // namespace engine::text
