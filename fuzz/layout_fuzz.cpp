// The text layouter on random text in every script the game shows: Latin, Greek, Cyrillic,
// Arabic and Hebrew (with bidi controls), Devanagari, Thai, Vietnamese marks, CJK, Hangul, emoji,
// combining marks, and ill-formed UTF-8. Layouts must stay inside what they say about themselves.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/text/TextEngine.h"

namespace {

struct Block {
  char32_t first, last;
};
constexpr Block kBlocks[] = {
    {0x20, 0x7E},       {0xA0, 0x24F},      {0x300, 0x36F},     {0x370, 0x3FF},
    {0x400, 0x4FF},     {0x590, 0x5FF},     {0x600, 0x6FF},     {0x900, 0x97F},
    {0xE00, 0xE7F},     {0x1E00, 0x1EFF},   {0x2000, 0x206F},   {0x3000, 0x30FF},
    {0x4E00, 0x9FFF},   {0xAC00, 0xD7A3},   {0xFE00, 0xFE0F},   {0x1F300, 0x1FAFF},
    {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2066, 0x2069},   {0xA, 0xD},
};
constexpr const char* kLanguages[] = {"",   "en", "ja", "ko", "ar", "he", "hi", "th", "vi", "ru",
                                      "el", "zh-CN", "zh-TW", "tr", "de"};

void PutUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

engine::text::TextEngine& Engine() {
  static engine::Log log;
  static engine::text::TextEngine engine = [] {
    log.SetEcho(false);
    return engine::text::TextEngine(log);
  }();
  return engine;
}

}  // namespace

// Fontconfig loses a few blocks while parsing its configuration, once; its frames carry no frame
// pointers, so the report cannot be narrowed to that call and names the library.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

// Fontconfig's configuration is loaded once and kept: made here, it is not taken for a leak of
// the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Engine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3 || size > 4096) return 0;
  engine::text::TextStyle style;
  style.pixelSize = 1 + data[0] % 96;
  style.maxWidth = (data[1] & 0x80) ? 0 : data[1] * 4;
  style.align = static_cast<engine::text::Align>(data[1] % 5);
  style.language = kLanguages[data[2] % (sizeof kLanguages / sizeof kLanguages[0])];
  style.weight = static_cast<engine::text::Weight>(data[0] / 96 % 3);
  std::string text;
  if (data[2] & 0x80) {
    // Bytes as they come: mostly ill-formed UTF-8.
    text.assign(reinterpret_cast<const char*>(data + 3), size - 3);
  } else {
    // Pairs of bytes choose a block and a character in it.
    for (std::size_t i = 3; i + 1 < size; i += 2) {
      const Block& b = kBlocks[data[i] % (sizeof kBlocks / sizeof kBlocks[0])];
      PutUtf8(text, b.first + static_cast<char32_t>((data[i] >> 5 | data[i + 1] << 3) %
                                                    (b.last - b.first + 1)));
    }
  }
  engine::text::TextLayout layout = Engine().Layout(text, style);
  if (!std::isfinite(layout.width) || !std::isfinite(layout.height) || layout.width < 0 ||
      layout.height < 0)
    std::abort();
  for (const auto& line : layout.lines) {
    if (line.begin > line.end || line.end > text.size()) std::abort();
    for (const auto& glyph : line.glyphs)
      if (glyph.cluster > text.size() || !std::isfinite(glyph.x) || !std::isfinite(glyph.y))
        std::abort();
    for (const auto& run : line.runs)
      if (run.firstGlyph + run.glyphCount > line.glyphs.size() || run.begin > run.end ||
          run.end > text.size())
        std::abort();
  }
  // Rendering reads every glyph the layout placed.
  if (size % 8 == 0 && layout.width * layout.height < 4e6f) Engine().Render(layout);
  // And the rim strokes every glyph's outline.
  if (size % 8 == 4 && layout.width * layout.height < 1e6f)
    Engine().RenderRim(layout, static_cast<float>(data[1] % 12) + 0.5f, 14);
  return 0;
}
