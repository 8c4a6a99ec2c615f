// Weights and rims: a label's weight picks the face of that weight in every script the game
// shows (the nearest the family has where it has no such face), and an outline is a true stroke
// of the glyphs that reaches no further than its width, corners included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SharedEngine.h"

namespace {

using engine::text::AlphaBitmap;
using engine::text::Label;
using engine::text::TextLayout;
using engine::text::TextStyle;
using engine::text::Weight;

using text_test::Engine;

TextStyle Style(std::string language, Weight weight, float outline = 0) {
  TextStyle style;
  style.pixelSize = 48;
  style.language = std::move(language);
  style.weight = weight;
  style.outline = outline;
  return style;
}

// The style names of the faces a layout's runs are drawn with, in visual order.
std::vector<std::string> StylesOf(const TextLayout& layout) {
  std::vector<std::string> styles;
  for (const auto& line : layout.lines)
    for (const auto& run : line.runs) styles.emplace_back(Engine().StyleOf(run.font));
  return styles;
}

int Coverage(const AlphaBitmap& bitmap) {
  int sum = 0;
  for (std::uint8_t p : bitmap.pixels) sum += p;
  return sum;
}

struct WeightCase {
  const char* text;
  const char* language;
  const char* family;       // of the face every run is drawn with
  const char* boldStyle;    // the face's style name at each weight
  const char* blackStyle;
};

TEST(TextWeights, EachWeightPicksItsFaceInEveryScript) {
  const WeightCase cases[] = {
      {"HELIX DROP 1500", "en", "Noto Sans", "Bold", "Black"},
      {"Ελληνικά", "el", "Noto Sans", "Bold", "Black"},
      {"Русский", "ru", "Noto Sans", "Bold", "Black"},
      {"العربية", "ar", "Noto Sans Arabic", "Bold", "Black"},
      {"עברית", "he", "Noto Sans Hebrew", "Bold", "Black"},
      {"हिन्दी", "hi", "Noto Sans Devanagari", "Bold", "Black"},
      {"ภาษาไทย", "th", "Noto Sans Thai", "Bold", "Black"},
      // Noto Sans CJK has no black: its bold is the nearest.
      {"ゲームオーバー", "ja", "Noto Sans CJK JP", "Bold", "Bold"},
      {"게임 오버", "ko", "Noto Sans CJK KR", "Bold", "Bold"},
      {"游戏结束", "zh-CN", "Noto Sans CJK SC", "Bold", "Bold"},
      {"遊戲結束", "zh-TW", "Noto Sans CJK TC", "Bold", "Bold"},
  };
  for (const WeightCase& c : cases) {
    SCOPED_TRACE(c.text);
    const TextLayout regular = Engine().Layout(c.text, Style(c.language, Weight::kRegular));
    const TextLayout bold = Engine().Layout(c.text, Style(c.language, Weight::kBold));
    const TextLayout black = Engine().Layout(c.text, Style(c.language, Weight::kBlack));
    ASSERT_FALSE(regular.lines.empty());
    ASSERT_FALSE(bold.lines.empty());
    ASSERT_FALSE(black.lines.empty());
    for (const TextLayout* layout : {&regular, &bold, &black}) {
      EXPECT_EQ(layout->missingGlyphs, 0);
      for (const auto& run : layout->lines.front().runs) EXPECT_EQ(run.family, c.family);
    }
    for (const std::string& style : StylesOf(regular)) EXPECT_EQ(style, "Regular");
    for (const std::string& style : StylesOf(bold)) EXPECT_EQ(style, c.boldStyle);
    for (const std::string& style : StylesOf(black)) EXPECT_EQ(style, c.blackStyle);
    // The weight shows: each step up lays down more ink.
    const int regularInk = Coverage(Engine().Render(regular));
    const int boldInk = Coverage(Engine().Render(bold));
    EXPECT_GT(boldInk, regularInk * 6 / 5);
    if (std::string(c.blackStyle) == "Black") {
      EXPECT_GT(Coverage(Engine().Render(black)), boldInk);
    }
  }
}

TEST(TextWeights, FacesMatchedAheadAreTheFacesMatchedWhenAsked) {
  // An engine whose configuration was loaded and whose default faces were matched on a thread
  // while the window opened sets its text in the same faces as one that matched them itself,
  // for the language asked ahead and for the others alike.
  engine::Log log;
  log.SetEcho(false);
  engine::text::PrewarmFonts({}, "de");
  engine::text::TextEngine ahead(log);
  for (const char* language : {"de", "en", "el"})
    for (Weight weight : {Weight::kRegular, Weight::kBold, Weight::kBlack}) {
      SCOPED_TRACE(std::string(language) + " " + std::to_string(static_cast<int>(weight)));
      const TextLayout asked = Engine().Layout("Spielen 1500", Style(language, weight));
      const TextLayout early = ahead.Layout("Spielen 1500", Style(language, weight));
      ASSERT_FALSE(asked.lines.empty());
      ASSERT_EQ(early.lines.size(), asked.lines.size());
      ASSERT_EQ(early.lines.front().runs.size(), asked.lines.front().runs.size());
      for (std::size_t i = 0; i < asked.lines.front().runs.size(); ++i) {
        const auto& a = asked.lines.front().runs[i];
        const auto& e = early.lines.front().runs[i];
        EXPECT_EQ(e.family, a.family);
        EXPECT_EQ(ahead.StyleOf(e.font), Engine().StyleOf(a.font));
      }
    }
  EXPECT_TRUE(log.Lines().empty());
}

TEST(TextWeights, WeightAndOutlineAreOwnLabels) {
  const auto regular = Engine().GetLabel("Play", Style("en", Weight::kRegular));
  const auto bold = Engine().GetLabel("Play", Style("en", Weight::kBold));
  const auto rimmed = Engine().GetLabel("Play", Style("en", Weight::kBold, 3));
  EXPECT_NE(regular.get(), bold.get());
  EXPECT_NE(bold.get(), rimmed.get());
  EXPECT_EQ(Engine().GetLabel("Play", Style("en", Weight::kBold, 3)).get(), rimmed.get());
  EXPECT_TRUE(bold->rim.pixels.empty());
  EXPECT_EQ(bold->margin, 0);
}

TEST(TextOutline, TheRimHoldsTheGlyphsAndReachesNoFurtherThanItsWidth) {
  // Sharp corners are where a mitred stroke would spike: the X's arms, the V's foot, the W's.
  for (const char* text : {"X", "VW", "HELIX", "Ж", "ก", "ゲ"}) {
    SCOPED_TRACE(text);
    constexpr float kOutline = 6;
    const auto label = Engine().GetLabel(text, Style("", Weight::kBlack, kOutline));
    const AlphaBitmap& fill = label->bitmap;
    const AlphaBitmap& rim = label->rim;
    ASSERT_GT(label->margin, static_cast<int>(kOutline));
    ASSERT_EQ(rim.width, fill.width);
    ASSERT_EQ(rim.height, fill.height);
    EXPECT_EQ(fill.width, static_cast<int>(std::ceil(label->layout.width)) + 2 * label->margin);
    // The rim covers the glyphs and more.
    EXPECT_GT(Coverage(rim), Coverage(fill) * 11 / 10);
    for (int y = 0; y < fill.height; ++y)
      for (int x = 0; x < fill.width; ++x)
        if (fill.At(x, y) > 200) {
          EXPECT_GT(rim.At(x, y), 200) << x << "," << y;
        }
    // Every solid rim pixel lies within the outline width (and a pixel of antialiasing) of ink.
    const int reach = static_cast<int>(kOutline) + 2;
    int far = 0;
    for (int y = 0; y < rim.height; ++y)
      for (int x = 0; x < rim.width; ++x) {
        if (rim.At(x, y) < 128) continue;
        bool near = false;
        for (int dy = -reach; dy <= reach && !near; ++dy)
          for (int dx = -reach; dx <= reach && !near; ++dx) {
            int fx = x + dx, fy = y + dy;
            if (dx * dx + dy * dy > reach * reach) continue;
            if (fx < 0 || fy < 0 || fx >= fill.width || fy >= fill.height) continue;
            near = fill.At(fx, fy) > 0;
          }
        if (!near) ++far;
      }
    EXPECT_EQ(far, 0) << "rim pixels further than the outline from any glyph";
  }
}

TEST(TextOutline, TheRimIsNotCutOffAtTheLayoutsEdges) {
  const auto label = Engine().GetLabel("IH", Style("en", Weight::kBold, 5));
  const AlphaBitmap& rim = label->rim;
  ASSERT_FALSE(rim.pixels.empty());
  // The first and last columns and rows of the margin stay clear: the rim ends inside it.
  for (int y = 0; y < rim.height; ++y) {
    EXPECT_EQ(rim.At(0, y), 0);
    EXPECT_EQ(rim.At(rim.width - 1, y), 0);
  }
  // Around the glyphs it reaches the outline's width beyond their ink on every side.
  const AlphaBitmap& fill = label->bitmap;
  const auto extent = [](const AlphaBitmap& b, bool columns, bool first) {
    const int outer = columns ? b.width : b.height, inner = columns ? b.height : b.width;
    for (int k = 0; k < outer; ++k) {
      const int i = first ? k : outer - 1 - k;
      for (int j = 0; j < inner; ++j)
        if ((columns ? b.At(i, j) : b.At(j, i)) > 64) return i;
    }
    return -1;
  };
  EXPECT_LE(extent(rim, true, true), extent(fill, true, true) - 4);
  EXPECT_GE(extent(rim, true, false), extent(fill, true, false) + 4);
  EXPECT_LE(extent(rim, false, true), extent(fill, false, true) - 4);
  EXPECT_GE(extent(rim, false, false), extent(fill, false, false) + 4);
}

}  // namespace
