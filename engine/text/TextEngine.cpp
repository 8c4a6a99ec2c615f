/*
 * Turns text into cached alpha bitmaps. Text goes through the layouter, which yields positioned
 * glyphs, and then RenderLayout composes those from cached glyph bitmaps. GetLabel joins both
 * steps and keeps the result under its text and style, while GetFittedLabel repeats GetLabel at
 * falling sizes until the text fits.
 */
#include "engine/text/TextEngine.h"

#include <algorithm>
#include <cmath>

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Startup.h"
#include "engine/text/FontSet.h"
#include "engine/text/LabelCache.h"
#include "engine/text/Layouter.h"
#include "engine/text/Raster.h"

namespace engine::text {

namespace {

// Caps both the stroke radius and the margin GetLabel reserves for it; the two must agree or the
// rim would be clipped.
constexpr float kMaxOutline = 64;

// FreeType's stroker works in 1/64 pixels.
int StrokeOf(float outline) {
  return static_cast<int>(std::lround(std::min(outline, kMaxOutline) * 64));
}

}  // namespace

struct TextEngine::Impl {
  Impl(Log& log, const TextEngineOptions& options)
      : fonts(log, options.fontFolders),
        layouter(fonts, log),
        glyphs(fonts, options.glyphCapacity),
        labels(options.labelCapacity) {}

  // Declared in dependency order: members are destroyed in reverse, fonts last.
  FontSet fonts;
  Layouter layouter;
  // Its destructor frees a stroker created with the library from `fonts`, so it has to go before
  // `fonts` does.
  GlyphCache glyphs;
  LabelCache labels;
};

TextEngine::TextEngine(Log& log, TextEngineOptions options) {
  startup::Phase phase("fonts");
  impl_ = std::make_unique<Impl>(log, options);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
TextEngine::~TextEngine() = default;

bool TextEngine::Ready() const {
  return impl_->fonts.Ready();
}

TextLayout TextEngine::Layout(std::string_view utf8, const TextStyle& style) {
  return impl_->layouter.Layout(utf8, style);
}

AlphaBitmap TextEngine::Render(const TextLayout& layout) {
  return RenderLayout(layout, impl_->glyphs);
}

AlphaBitmap TextEngine::RenderRim(const TextLayout& layout, float outline, int margin) {
  // Written as a negation so that NaN is turned away too.
  if (!(outline > 0)) return {};
  return RenderLayout(layout, impl_->glyphs, margin, StrokeOf(outline));
}

std::shared_ptr<const Label> TextEngine::GetLabel(std::string_view utf8, const TextStyle& style) {
  if (auto label = impl_->labels.Find(utf8, style)) return label;
  auto label = std::make_shared<Label>();
  label->layout = Layout(utf8, style);
  if (style.outline > 0) {
    // The stroke reaches `outline` beyond the glyphs, and antialiasing a pixel further.
    label->margin = static_cast<int>(std::ceil(std::min(style.outline, kMaxOutline))) + 1;
    // Same margin as the rim, so the two bitmaps match in size and overlay pixel for pixel.
    label->bitmap = RenderLayout(label->layout, impl_->glyphs, label->margin);
    label->rim = RenderRim(label->layout, style.outline, label->margin);
  } else {
    label->bitmap = Render(label->layout);
  }
  std::shared_ptr<const Label> kept = std::move(label);
  impl_->labels.Insert(utf8, style, kept);
  return kept;
}

std::shared_ptr<const Label> TextEngine::GetFittedLabel(std::string_view utf8, TextStyle style,
                                                        float boxWidth, float boxHeight) {
  const bool wrap = style.maxWidth > 0;
  // Wrapped text is judged by height and split words, ignoring boxWidth; a single line by width,
  // ignoring boxHeight.
  const auto overflows = [&](const TextLayout& layout) {
    return wrap ? layout.height > boxHeight || layout.splitWords > 0 : layout.width > boxWidth;
  };
  auto label = GetLabel(utf8, style);
  if (!overflows(label->layout)) return label;
  // A first guess from how far it spills (by area when wrapping), then small steps down until it
  // fits: a wrapped line's breaks move as the size changes, so no single guess is sure.
  float over = wrap ? label->layout.height / std::max(boxHeight, 1.0f) : label->layout.width / std::max(boxWidth, 1.0f);
  // Wrapped height grows roughly with the square of the size, hence the root: twice the box height
  // gives 0.707, so size 40 becomes 28. Split words alone can leave `over` at 1 or less, and then
  // 0.92 applies.
  float shrink = over > 1.0f ? (wrap ? std::sqrt(1.0f / over) : 1.0f / over) : 0.92f;
  // Integer division: 32 gives 12, and 10 gives 4, raised to 6.
  const int floorSize = std::max(6, style.pixelSize * 2 / 5);
  for (int step = 0; step < 12 && overflows(label->layout) && style.pixelSize > floorSize; ++step) {
    const int next = static_cast<int>(std::floor(static_cast<float>(style.pixelSize) * shrink));
    // Drops at least one pixel per step, but not past the floor.
    style.pixelSize = std::max(floorSize, std::min(style.pixelSize - 1, next));
    label = GetLabel(utf8, style);
    shrink = 0.92f;
  }
  return label;
}

std::string_view TextEngine::FamilyOf(FontId font) const {
  if (!impl_->fonts.IsValid(font)) return {};
  return impl_->fonts.Get(font).family;
}

std::string_view TextEngine::StyleOf(FontId font) const {
  if (!impl_->fonts.IsValid(font)) return {};
  return impl_->fonts.Get(font).style;
}

void TextEngine::ClearCaches() {
  impl_->labels.Clear();
  impl_->glyphs.Clear();
}

}  // namespace engine::text
