// Rasterised labels: ink lands where the layout says, and unchanged labels come from the cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SharedEngine.h"

namespace {

using engine::Log;
using engine::text::Align;
using engine::text::AlphaBitmap;
using engine::text::Label;
using engine::text::TextEngine;
using engine::text::TextEngineOptions;
using engine::text::TextLayout;
using engine::text::TextLine;
using engine::text::TextStyle;

using text_test::Engine;
using text_test::Style;


// The smallest box holding every pixel with coverage, in bitmap pixels; empty when no ink.
struct Ink {
  int minX = 0;
  int maxX = -1;
  int minY = 0;
  int maxY = -1;
  bool Empty() const { return maxX < minX; }
};

Ink InkIn(const AlphaBitmap& bitmap, int fromY = 0, int toY = -1) {
  if (toY < 0) toY = bitmap.height;
  Ink ink{bitmap.width, -1, bitmap.height, -1};
  for (int y = fromY; y < toY; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      if (bitmap.At(x, y) == 0) continue;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxY = std::max(ink.maxY, y);
    }
  }
  return ink;
}

TEST(TextRender, LatinInkSitsOnTheBaselineInsideTheAlignedLine) {
  constexpr int kWidth = 400;
  for (Align align : {Align::kLeft, Align::kRight, Align::kCentre}) {
    const TextLayout layout = Engine().Layout("Helix", Style("en", kWidth, align));
    const AlphaBitmap bitmap = Engine().Render(layout);
    ASSERT_EQ(layout.lines.size(), 1u);
    const TextLine& line = layout.lines.front();
    EXPECT_EQ(bitmap.width, kWidth);
    EXPECT_EQ(bitmap.height, static_cast<int>(std::ceil(layout.height)));
    const Ink ink = InkIn(bitmap);
    ASSERT_FALSE(ink.Empty());
    // Horizontally within the line's advance (a pixel of slack for anti-aliasing).
    EXPECT_GE(ink.minX, static_cast<int>(line.x) - 1);
    EXPECT_LE(ink.maxX, static_cast<int>(line.x + line.width) + 1);
    // "Helix" has no descenders: ink ends on the baseline and starts about an ascender above.
    EXPECT_NEAR(ink.maxY, line.baseline, 1.5);
    EXPECT_GT(ink.minY, line.baseline - 0.85f * 32);
    EXPECT_LT(ink.minY, line.baseline - 0.6f * 32);
  }
}

TEST(TextRender, EveryScriptLeavesInkInsideItsLine) {
  const std::vector<std::pair<std::string, std::string>> labels = {
      {"المستوى 12", "ar"}, {"שלום", "he"},      {"क्षमा", "hi"},    {"เริ่มเกม", "th"},
      {"ゲーム開始", "ja"}, {"게임 시작", "ko"}, {"开始", "zh-CN"}, {"Уровень", "ru"},
      {"jump", "en"},  // j hangs left of the box: clipped
  };
  for (const auto& [text, language] : labels) {
    SCOPED_TRACE(text);
    const TextLayout layout = Engine().Layout(text, Style(language));
    const AlphaBitmap bitmap = Engine().Render(layout);
    ASSERT_EQ(layout.lines.size(), 1u);
    const Ink ink = InkIn(bitmap);
    ASSERT_FALSE(ink.Empty());
    // Ink covers most of the line's advance and a good part of the em in height.
    EXPECT_GT(ink.maxX - ink.minX, static_cast<int>(layout.lines.front().width * 0.6f));
    EXPECT_GT(ink.maxY - ink.minY, 32 / 3);
  }
}

TEST(TextRender, WrappedLinesEachGetInkInTheirBand) {
  const TextLayout layout = Engine().Layout("Tap anywhere to start", Style("en", 200));
  const AlphaBitmap bitmap = Engine().Render(layout);
  ASSERT_GT(layout.lines.size(), 1u);
  for (const TextLine& line : layout.lines) {
    const int top = static_cast<int>(line.top);
    const Ink ink = InkIn(bitmap, top, static_cast<int>(line.top + line.height));
    EXPECT_FALSE(ink.Empty()) << "line at " << top;
  }
}

TEST(TextLabels, AnUnchangedLabelIsTheSameBitmap) {
  const TextStyle style = Style("en", 0, Align::kCentre);
  const std::shared_ptr<const Label> first = Engine().GetLabel("Score 12", style);
  const std::shared_ptr<const Label> again = Engine().GetLabel("Score 12", style);
  EXPECT_EQ(first.get(), again.get());
  EXPECT_FALSE(InkIn(first->bitmap).Empty());

  EXPECT_NE(Engine().GetLabel("Score 13", style).get(), first.get());
  TextStyle bigger = style;
  bigger.pixelSize = 48;
  EXPECT_NE(Engine().GetLabel("Score 12", bigger).get(), first.get());
  TextStyle japanese = style;
  japanese.language = "ja";
  EXPECT_NE(Engine().GetLabel("Score 12", japanese).get(), first.get());
  EXPECT_EQ(Engine().GetLabel("Score 12", style).get(), first.get());

  // Made again from scratch, the same label draws the same pixels.
  Engine().ClearCaches();
  const std::shared_ptr<const Label> remade = Engine().GetLabel("Score 12", style);
  EXPECT_NE(remade.get(), first.get());
  EXPECT_EQ(remade->bitmap.pixels, first->bitmap.pixels);
}

TEST(TextLabels, TheLeastRecentlyUsedLabelGoesFirstAndHeldOnesStayValid) {
  Log log;
  log.SetEcho(false);
  TextEngineOptions options;
  options.labelCapacity = 2;
  TextEngine engine(log, options);
  const TextStyle style = Style("en");
  const auto play = engine.GetLabel("Play", style);
  const auto pause = engine.GetLabel("Pause", style);
  EXPECT_EQ(engine.GetLabel("Play", style).get(), play.get());  // Play is now the more recent
  const auto quit = engine.GetLabel("Quit", style);             // so Pause is dropped

  EXPECT_EQ(engine.GetLabel("Play", style).get(), play.get());
  EXPECT_EQ(engine.GetLabel("Quit", style).get(), quit.get());
  const auto pauseAgain = engine.GetLabel("Pause", style);
  EXPECT_NE(pauseAgain.get(), pause.get());
  EXPECT_EQ(pauseAgain->bitmap.pixels, pause->bitmap.pixels);  // the dropped one is still whole
}

}  // namespace
