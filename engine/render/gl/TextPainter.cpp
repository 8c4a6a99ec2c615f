#include "engine/render/gl/GlRenderer.h"

#if defined(HELIX_HAVE_TEXT)
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/text/TextEngine.h"
#endif

namespace engine {

#if defined(HELIX_HAVE_TEXT)

namespace {

text::Align AlignOf(TextAlign align) {
  switch (align) {
    case TextAlign::kLeft:
      return text::Align::kLeft;
    case TextAlign::kRight:
      return text::Align::kRight;
    case TextAlign::kCenter:
      break;
  }
  return text::Align::kCentre;
}

text::Weight WeightOf(FontWeight weight) {
  switch (weight) {
    case FontWeight::kBold:
      return text::Weight::kBold;
    case FontWeight::kBlack:
      return text::Weight::kBlack;
    case FontWeight::kRegular:
      break;
  }
  return text::Weight::kRegular;
}

}  // namespace

TextPainter DefaultTextPainter(Log& log, std::vector<std::filesystem::path> fontFolders) {
  // Made on the first label drawn, so a frame without text never loads fonts.
  auto engine = std::make_shared<std::unique_ptr<text::TextEngine>>();
  return [engine, &log, fontFolders](const Label& label, float scale, const std::string& language,
                                     TextImage& out) {
    if (!*engine) {
      text::TextEngineOptions options;
      options.fontFolders = fontFolders;
      *engine = std::make_unique<text::TextEngine>(log, options);
    }
    text::TextEngine& fonts = **engine;
    float boxW = label.rect.w * scale, boxH = label.rect.h * scale;
    text::TextStyle style;
    style.pixelSize = std::clamp(static_cast<int>(std::lround(label.fontSize * scale)), 1, 1024);
    style.maxWidth = label.wrap ? static_cast<int>(std::floor(boxW)) : 0;
    style.align = AlignOf(label.align);
    style.language = language;
    style.weight = WeightOf(label.weight);
    if (label.outlineWidth > 0 && label.outlineColor.a > 0)
      style.outline = std::min(label.outlineWidth * scale, 64.0f);
    // Text too long for its box (a long translation) is drawn smaller rather than spilling out,
    // and a wrapping one small enough that no word is cut in two ("Datenschu" / "tz").
    auto drawn = fonts.GetFittedLabel(label.Text(), style, boxW, boxH);
    const text::AlphaBitmap& bitmap = drawn->bitmap;
    if (bitmap.width <= 0 || bitmap.height <= 0) return false;
    out.width = bitmap.width;
    out.height = bitmap.height;
    out.pixels = bitmap.pixels;
    if (drawn->rim.pixels.size() == bitmap.pixels.size()) out.rim = drawn->rim.pixels;
    // Placed by the layout box; the bitmaps reach `margin` beyond it on every side.
    const auto margin = static_cast<float>(drawn->margin);
    float w = static_cast<float>(bitmap.width) - 2 * margin;
    out.left = (label.wrap || label.align == TextAlign::kLeft ? 0
                : label.align == TextAlign::kRight            ? boxW - w
                                                              : (boxW - w) * 0.5f) -
               margin;
    out.top = (boxH - (static_cast<float>(bitmap.height) - 2 * margin)) * 0.5f - margin;
    return true;
  };
}

void PrewarmText(const std::vector<std::filesystem::path>& fontFolders,
                 const std::string& language) {
  text::PrewarmFonts(fontFolders, language);
}

#else

TextPainter DefaultTextPainter(Log& /*log*/, std::vector<std::filesystem::path> /*fontFolders*/) {
  return {};
}

void PrewarmText(const std::vector<std::filesystem::path>& /*fontFolders*/,
                 const std::string& /*language*/) {}

#endif

}  // namespace engine
