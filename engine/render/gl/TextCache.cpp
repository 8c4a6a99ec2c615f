#include "engine/render/gl/TextCache.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Startup.h"

namespace engine {

const std::string& TextCache::LanguageOf(const Label& label) const {
  return label.language.empty() ? language_ : label.language;
}

float TextCache::OutlineOf(const Label& label) {
  return label.outlineWidth > 0 && label.outlineColor.a > 0 ? label.outlineWidth : 0.0f;
}

bool TextCache::Matches(const Entry& e, const Label& label, float scale) const {
  // The revision answers almost every frame; the text check guards against a new label that
  // took the address of one that was removed.
  return e.revision == label.Revision() && e.generation == atlas_.TextGeneration() &&
         e.scale == scale && e.fontSize == label.fontSize && e.width == label.rect.w &&
         e.height == label.rect.h && e.align == label.align && e.wrap == label.wrap &&
         e.weight == label.weight && e.outline == OutlineOf(label) && e.text == label.Text() &&
         e.language == LanguageOf(label);
}

bool TextCache::Paint(Entry& e, const Label& label, float scale) {
  e.revision = label.Revision();
  e.text = label.Text();
  e.fontSize = label.fontSize;
  e.width = label.rect.w;
  e.height = label.rect.h;
  e.align = label.align;
  e.wrap = label.wrap;
  e.weight = label.weight;
  e.outline = OutlineOf(label);
  e.scale = scale;
  e.language = LanguageOf(label);
  e.hasImage = false;
  e.hasRim = false;
  e.generation = atlas_.TextGeneration();
  ++painted_;
  startup::Phase phase("text", label.Text());
  TextImage image;
  if (label.Text().empty() || !painter_(label, scale, e.language, image) || image.width <= 0 ||
      image.height <= 0)
    return true;
  const bool rim = image.rim.size() == image.pixels.size();
  // The bitmap spans the line's whole height and the painter's margin; its quad is shaded
  // everywhere, ink or not, so it is cut to the rectangle its ink (and rim) covers.
  Ink ink = InkOf(image, rim);
  if (ink.width <= 0) return true;  // nothing shows
  if (!Place(Cropped(image.pixels, image.width, ink), ink, e.region) ||
      (rim && !Place(Cropped(image.rim, image.width, ink), ink, e.rim))) {
    e.generation = 0;  // no atlas has that number: the label tries again next time
    return false;
  }
  e.left = image.left - 1;
  e.top = image.top - 1;
  e.inkX = ink.x;
  e.inkY = ink.y;
  e.hasImage = true;
  e.hasRim = rim;
  return true;
}

TextCache::Ink TextCache::InkOf(const TextImage& image, bool rim) {
  int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
               static_cast<std::size_t>(x);
      if (image.pixels[i] == 0 && (!rim || image.rim[i] == 0)) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::vector<std::uint8_t> TextCache::Cropped(const std::vector<std::uint8_t>& pixels, int width,
                                             const Ink& ink) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(ink.width) *
                                static_cast<std::size_t>(ink.height));
  for (int y = 0; y < ink.height; ++y)
    std::copy_n(&pixels[static_cast<std::size_t>((ink.y + y) * width + ink.x)], ink.width,
                &out[static_cast<std::size_t>(y * ink.width)]);
  return out;
}

bool TextCache::Place(const std::vector<std::uint8_t>& pixels, const Ink& size, AtlasRegion& out) {
  const int width = size.width, height = size.height;
  // A clear border keeps filtering from reaching a neighbour's pixels.
  int w = width + 2, h = height + 2;
  std::vector<std::uint8_t> padded(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  for (int y = 0; y < height; ++y)
    std::copy_n(&pixels[static_cast<std::size_t>(y * width)], width,
                &padded[static_cast<std::size_t>((y + 1) * w + 1)]);
  return atlas_.PlaceText(w, h, padded.data(), out);
}

TextCache::Drawn TextCache::Get(const Label& label, float scale) {
  if (label.Text().empty()) return {};
  if (!painter_) return Placeholder(label);
  Entry& e = entries_[&label];
  e.seen = true;
  if (!Matches(e, label, scale) && !Paint(e, label, scale) && resetsLeft_ > 0) {
    // The atlas is full: start it afresh; labels seen later this frame repaint into it too.
    --resetsLeft_;
    atlas_.ResetText();
    Paint(e, label, scale);
  }
  if (!e.hasImage) return {};
  Drawn d;
  d.kind = Drawn::kBitmap;
  d.region = e.region;
  d.hasRim = e.hasRim;
  d.rim = e.rim;
  // Whole screen pixels keep the glyphs as sharp as they were drawn.
  float x = label.rect.x + (std::round(e.left) + static_cast<float>(e.inkX)) / scale;
  float y = label.rect.y + (std::round(e.top) + static_cast<float>(e.inkY)) / scale;
  d.rect = {std::round(x * scale) / scale, std::round(y * scale) / scale,
            static_cast<float>(e.region.width) / scale,
            static_cast<float>(e.region.height) / scale};
  return d;
}

TextCache::Drawn TextCache::Placeholder(const Label& label) {
  // A bar about as long as the text would be, in the label's colour, until text can be drawn.
  float units = 0;
  const std::string& text = label.Text();
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    units += n >= 3 ? 1.0f : 0.55f;  // CJK and the like are about square
    i += n;
  }
  Drawn d;
  d.kind = Drawn::kPlaceholder;
  float h = label.fontSize * 0.62f;
  float lines = 1;
  float w = units * label.fontSize;
  if (label.wrap && w > label.rect.w) {
    lines = std::min(std::ceil(w / label.rect.w),
                     std::max(1.0f, label.rect.h / (label.fontSize * 1.2f)));
    w = label.rect.w;
  }
  w = std::min(w, label.rect.w);
  h = h + (lines - 1) * label.fontSize * 1.2f;
  float x = label.rect.x;
  if (label.align == TextAlign::kCenter) x += (label.rect.w - w) * 0.5f;
  if (label.align == TextAlign::kRight) x += label.rect.w - w;
  d.rect = {x, label.rect.y + (label.rect.h - h) * 0.5f, w, h};
  return d;
}

void TextCache::BeginFrame() {
  resetsLeft_ = 1;
}

void TextCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.seen) {
      it = entries_.erase(it);
    } else {
      it->second.seen = false;
      ++it;
    }
  }
}

}  // namespace engine
