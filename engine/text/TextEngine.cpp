#include "engine/text/TextEngine.h"

#include <utility>

#include "engine/scene/Log.h"
#include "engine/text/FontSet.h"
#include "engine/text/LabelCache.h"
#include "engine/text/Layouter.h"
#include "engine/text/Raster.h"

namespace engine::text {

struct TextEngine::Impl {
  Impl(Log& log, const TextEngineOptions& options)
      : fonts(log, options.fontFolders),
        layouter(fonts, log),
        glyphs(fonts, options.glyphCapacity),
        labels(options.labelCapacity) {}

  // Declared in dependency order: members are destroyed in reverse, fonts last.
  FontSet fonts;
  Layouter layouter;
  GlyphCache glyphs;
  LabelCache labels;
};

TextEngine::TextEngine(Log& log, TextEngineOptions options)
    : impl_(std::make_unique<Impl>(log, options)) {}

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

std::shared_ptr<const Label> TextEngine::GetLabel(std::string_view utf8, const TextStyle& style) {
  if (auto label = impl_->labels.Find(utf8, style)) return label;
  auto label = std::make_shared<Label>();
  label->layout = Layout(utf8, style);
  label->bitmap = Render(label->layout);
  std::shared_ptr<const Label> kept = std::move(label);
  impl_->labels.Insert(utf8, style, kept);
  return kept;
}

std::string_view TextEngine::FamilyOf(FontId font) const {
  if (!impl_->fonts.IsValid(font)) return {};
  return impl_->fonts.Get(font).family;
}

void TextEngine::ClearCaches() {
  impl_->labels.Clear();
  impl_->glyphs.Clear();
}

}  // namespace engine::text
