// Text the game should never send but might: empty, ill-formed UTF-8, odd controls, and setups
// with no usable fonts. None of it may crash; failures are logged and give empty results.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/TextEngine.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::text::AlphaBitmap;
using engine::text::TextEngine;
using engine::text::TextEngineOptions;
using engine::text::TextLayout;
using engine::text::TextLine;
using engine::text::TextStyle;

Log& SharedLog() {
  static Log log;
  return log;
}

TextEngine& Engine() {
  static TextEngine engine = [] {
    SharedLog().SetEcho(false);
    return TextEngine(SharedLog());
  }();
  return engine;
}

std::vector<std::string> Errors(Log& log) {
  std::vector<std::string> out;
  for (const auto& line : log.TakeNew()) {
    if (line.level == LogLevel::kError) out.push_back(line.text);
  }
  return out;
}

TextStyle Style(int pixelSize = 32) {
  TextStyle style;
  style.pixelSize = pixelSize;
  return style;
}

std::vector<std::uint32_t> Clusters(const TextLayout& layout) {
  std::vector<std::uint32_t> out;
  for (const TextLine& line : layout.lines) {
    for (const auto& glyph : line.glyphs) out.push_back(glyph.cluster);
  }
  return out;
}

TEST(TextRobustness, EmptyTextIsAnEmptyLayoutAndBitmap) {
  Engine();
  Errors(SharedLog());
  const TextLayout layout = Engine().Layout("", Style());
  EXPECT_TRUE(layout.lines.empty());
  EXPECT_EQ(layout.width, 0);
  EXPECT_EQ(layout.height, 0);
  const AlphaBitmap bitmap = Engine().Render(layout);
  EXPECT_EQ(bitmap.width, 0);
  EXPECT_TRUE(bitmap.pixels.empty());
  EXPECT_TRUE(Engine().GetLabel("", Style())->bitmap.pixels.empty());
  EXPECT_TRUE(Errors(SharedLog()).empty());
}

std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int byte : bytes) out.push_back(static_cast<char>(byte));
  return out;
}

struct IllFormedCase {
  std::string bytes;
  std::vector<std::uint32_t> clusters;  // one glyph per character; U+FFFD at each bad subpart
};

TEST(TextRobustness, IllFormedUtf8IsShownAsReplacementCharactersAndLoggedOnce) {
  const std::vector<IllFormedCase> cases = {
      {Bytes({'a', 0x80, 'b'}), {0, 1, 2}},           // a lone continuation byte
      {Bytes({'a', 'b', 0xC3}), {0, 1, 2}},           // cut short at the end
      {Bytes({0xE2, 0x82, 'a'}), {0, 2}},             // cut short in the middle: one U+FFFD
      {Bytes({'a', 0xC0, 0xAF, 'b'}), {0, 1, 2, 3}},  // an overlong form: two
      {Bytes({'a', 0xED, 0xA0, 0x80, 'b'}), {0, 1, 2, 3, 4}},  // an encoded surrogate: three
      {Bytes({0xF4, 0x90, 0x80, 0x80}), {0, 1, 2, 3}},         // past U+10FFFF: four
      {Bytes({0xFF, 0xFE}), {0, 1}},                           // bytes that never occur
  };

  Engine();
  Errors(SharedLog());
  for (const IllFormedCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const TextLayout layout = Engine().Layout(c.bytes, Style());
    EXPECT_TRUE(layout.invalidUtf8);
    EXPECT_EQ(Clusters(layout), c.clusters);
    EXPECT_EQ(layout.missingGlyphs, 0);  // U+FFFD has a glyph
    const std::vector<std::string> errors = Errors(SharedLog());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ill-formed UTF-8 at byte"), std::string::npos) << errors[0];
  }
  const TextLayout arabic = Engine().Layout("مر\xFFحبا", Style());
  EXPECT_TRUE(arabic.invalidUtf8);
  EXPECT_EQ(arabic.lines.size(), 1u);
  Errors(SharedLog());
  EXPECT_FALSE(Engine().Layout("Helix", Style()).invalidUtf8);
  EXPECT_TRUE(Errors(SharedLog()).empty());
}

TEST(TextRobustness, ControlsAndStrayMarksLayOutWithoutFuss) {
  const std::vector<std::string> texts = {
      std::string("a\0b", 3),  // a NUL inside the text
      "a\034b",                // an information separator (a bidi paragraph break)
      "\u202Eabc",             // right-to-left override
      "\u0301a",               // a combining accent with nothing to sit on
      "\n",                    // nothing but a line break
      "   ",                   // nothing but spaces
      "\u0915\u200D",          // KA with a trailing zero-width joiner
  };

  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    const TextLayout layout = Engine().Layout(text, Style());
    EXPECT_FALSE(layout.lines.empty());
    EXPECT_GT(layout.height, 0);
    Engine().Render(layout);
  }
}

TEST(TextRobustness, SizesOutsideTheRangeAreRefused) {
  Engine();
  Errors(SharedLog());
  for (int size : {0, -3, 5000}) {
    EXPECT_TRUE(Engine().Layout("Helix", Style(size)).lines.empty()) << size;
    EXPECT_EQ(Errors(SharedLog()).size(), 1u) << size;
  }
}

// A fresh folder under the test temp folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::path(testing::TempDir()) / "helix-text-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

void ExpectNothingDrawnAndLogged(TextEngine& engine, Log& log, const std::string& expected) {
  const TextLayout layout = engine.Layout("Helix 12", Style());
  EXPECT_TRUE(layout.lines.empty());
  EXPECT_TRUE(engine.Render(layout).pixels.empty());
  EXPECT_TRUE(engine.GetLabel("Helix 12", Style())->bitmap.pixels.empty());
  const std::vector<std::string> errors = Errors(log);
  ASSERT_FALSE(errors.empty());
  const bool named = std::any_of(errors.begin(), errors.end(), [&](const std::string& line) {
    return line.find(expected) != std::string::npos;
  });
  EXPECT_TRUE(named) << "no error line mentions \"" << expected << "\"";
  // The same failure met again (every frame, say) is not logged again.
  engine.Layout("Helix 12", Style());
  EXPECT_TRUE(Errors(log).empty());
}

TEST(TextRobustness, NoFontsAtAllGivesEmptyLayouts) {
  TempFolder folder;
  Log log;
  log.SetEcho(false);
  TextEngineOptions options;
  options.fontFolders = {folder.Path()};
  TextEngine engine(log, options);
  ExpectNothingDrawnAndLogged(engine, log, "no usable font");
}

TEST(TextRobustness, AMissingFontFolderIsLogged) {
  Log log;
  log.SetEcho(false);
  TextEngineOptions options;
  options.fontFolders = {fs::path(testing::TempDir()) / "helix-text-no-such-folder"};
  TextEngine engine(log, options);
  ExpectNothingDrawnAndLogged(engine, log, "cannot be read");
}

TEST(TextRobustness, AFontThatCannotBeOpenedGivesEmptyLayouts) {
  const fs::path source = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
  ASSERT_TRUE(fs::exists(source));
  TempFolder folder;
  const fs::path copy = folder.Path() / "NotoSans-Regular.ttf";
  fs::copy_file(source, copy);
  Log log;
  log.SetEcho(false);
  TextEngineOptions options;
  options.fontFolders = {folder.Path()};
  TextEngine engine(log, options);
  // fontconfig has indexed the font; it goes bad before the first text needs it.
  std::ofstream(copy, std::ios::trunc) << "not a font";
  ExpectNothingDrawnAndLogged(engine, log, "cannot open font");
}

TEST(TextRobustness, APrivateFontFolderIsAllThatIsUsed) {
  TempFolder folder;
  fs::copy_file("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                folder.Path() / "NotoSans-Regular.ttf");
  Log log;
  log.SetEcho(false);
  TextEngineOptions options;
  options.fontFolders = {folder.Path()};
  TextEngine engine(log, options);
  const TextLayout latin = engine.Layout("Helix", Style());
  ASSERT_EQ(latin.lines.size(), 1u);
  EXPECT_EQ(latin.lines.front().runs.front().family, "Noto Sans");
  EXPECT_EQ(latin.missingGlyphs, 0);
  // Hebrew has no face here: it falls back to the one there is and shows missing glyphs.
  const TextLayout hebrew = engine.Layout("שלום", Style());
  ASSERT_EQ(hebrew.lines.size(), 1u);
  EXPECT_EQ(hebrew.missingGlyphs, 4);
}

}  // namespace
