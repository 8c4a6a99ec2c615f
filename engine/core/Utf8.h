#pragma once
// Well-formed UTF-8, as the Unicode standard defines it (its table 3-7): the quoting of words in
// messages and the escaping of strings in JSON dumps both pass on only what a terminal or a JSON
// reader takes as text, and escape every other byte.
#include <cstddef>
#include <string_view>

namespace engine {

/// Bytes in the well-formed UTF-8 sequence starting at `at` (1 to 4), or 0 when the bytes there
/// are no whole character: a stray continuation byte, a cut-off sequence, an overlong form, a
/// surrogate (U+D800 to U+DFFF) or a value past U+10FFFF.
inline std::size_t Utf8Length(std::string_view s, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t n = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range, which depends on the lead
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) low = 0xA0;   // below: overlong
    if (lead == 0xED) high = 0x9F;  // above: surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) low = 0x90;   // below: overlong
    if (lead == 0xF4) high = 0x8F;  // above: past U+10FFFF
  } else {
    return 0;
  }
  if (at + n > s.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if ((byte(at + i) & 0xC0u) != 0x80u) return 0;
  return n;
}

}  // namespace engine
