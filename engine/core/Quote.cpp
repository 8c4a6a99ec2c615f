/*
 * Walks the word one character at a time, copying whole characters and escaping single bytes,
 * until the word or the byte limit ends.
 */
#include "engine/core/Quote.h"

#include "engine/core/Utf8.h"

namespace engine {

std::string Quote(std::string_view word, std::size_t maxBytes) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  std::size_t at = 0;
  while (at < word.size() && at < maxBytes) {
    auto byte = static_cast<unsigned char>(word[at]);
    std::size_t n = Utf8Length(word, at);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += word[at];
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (n == 0 || byte < 0x20 || byte == 0x7F ||
               (byte == 0xC2 && static_cast<unsigned char>(word[at + 1]) < 0xA0)) {
      // Broken UTF-8, and control characters (C1's included: a terminal obeys those too).
      out += "\\x";
      out += kHex[byte >> 4u];
      out += kHex[byte & 0xFu];
    } else {
      // The limit is tested only where a character starts, so one starting at byte 39 of 40 is
      // still copied whole.
      out.append(word.substr(at, n));
      at += n;
      continue;
    }
    ++at;
  }
  out += '"';
  // Gives the size of the whole word, not of the part left out.
  if (at < word.size()) out += "... (" + std::to_string(word.size()) + " bytes)";
  return out;
}

}  // namespace engine
