#pragma once
// What the text suites share: one quiet engine over the Noto fonts the game ships with (fontconfig
// and the faces load once for the whole program), the usual style, and a layout's lines as the
// text they hold.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/TextEngine.h"

namespace text_test {

/// The text engine every suite lays out and draws with, made on first use; lives until the
/// program ends. Its log is not echoed.
inline engine::text::TextEngine& Engine() {
  static engine::Log log;
  static engine::text::TextEngine engine = [] {
    log.SetEcho(false);
    return engine::text::TextEngine(log);
  }();
  return engine;
}

/// The style most of the layout and drawing cases use: 32 pixels, in `language` (empty: the
/// text's own), lines up to `maxWidth` pixels wide (0: no wrapping), aligned by `align`.
inline engine::text::TextStyle Style(std::string language = "", int maxWidth = 0,
                                     engine::text::Align align = engine::text::Align::kStart) {
  engine::text::TextStyle style;
  style.pixelSize = 32;
  style.maxWidth = maxWidth;
  style.align = align;
  style.language = std::move(language);
  return style;
}

/// The part of `text` each of `layout`'s lines holds, in order.
inline std::vector<std::string> LineTexts(const std::string& text,
                                          const engine::text::TextLayout& layout) {
  std::vector<std::string> out;
  for (const engine::text::TextLine& line : layout.lines)
    out.push_back(text.substr(line.begin, line.end - line.begin));
  return out;
}

}  // namespace text_test
