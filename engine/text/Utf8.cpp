/*
 * Turns UTF-8 bytes into UTF-16 units with a byte offset beside each unit, and reads code points
 * back out of such units. The decoder takes one sequence per turn: the lead byte sets the expected
 * length and the second byte's range, the trail bytes are folded in, and either the character or
 * U+FFFD is appended. Bad input does not stop it; the offset of the first bad sequence is kept.
 */
#include "engine/text/Utf8.h"

namespace engine::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void Append(Utf16Text& out, char32_t cp, std::uint32_t offset) {
  if (cp < 0x10000) {
    out.units.push_back(static_cast<char16_t>(cp));
    out.offsets.push_back(offset);
    return;
  }
  // Past U+FFFF a character takes a surrogate pair, and both halves get the same offset: U+1F600
  // leaves 0xF600, which gives 0xD83D and 0xDE00.
  cp -= 0x10000;
  out.units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
  out.units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  out.offsets.push_back(offset);
  out.offsets.push_back(offset);
}

}  // namespace

Utf16Text DecodeUtf8(std::string_view utf8) {
  Utf16Text out;
  // No sequence yields more units than it has bytes (four bytes give two), so one reservation is
  // enough.
  out.units.reserve(utf8.size());
  out.offsets.reserve(utf8.size() + 1);
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto start = static_cast<std::uint32_t>(i);
    const unsigned char lead = byteAt(i);
    if (lead < 0x80) {
      Append(out, lead, start);
      ++i;
      continue;
    }
    // The second byte's range depends on the lead so that overlong forms, surrogates and values
    // past U+10FFFF are refused at the first byte that proves them wrong (maximal subparts).
    std::size_t trail = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      trail = 1;
      cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      trail = 2;
      cp = lead & 0x0Fu;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      trail = 3;
      cp = lead & 0x07u;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    std::size_t used = 1;
    bool complete = trail > 0;
    for (std::size_t k = 0; k < trail; ++k) {
      const std::size_t at = i + 1 + k;
      if (at >= utf8.size()) {
        complete = false;
        break;
      }
      const unsigned char byte = byteAt(at);
      const unsigned char lo = k == 0 ? low : 0x80;
      const unsigned char hi = k == 0 ? high : 0xBF;
      if (byte < lo || byte > hi) {
        complete = false;
        break;
      }
      cp = (cp << 6) | (byte & 0x3Fu);
      ++used;
    }
    if (complete) {
      Append(out, cp, start);
    } else {
      if (out.firstInvalid < 0) out.firstInvalid = start;
      Append(out, kReplacement, start);
    }
    // The byte that broke a sequence is not counted in used, so it is read again as a lead: E2 82
    // 41 gives U+FFFD, then 'A'.
    i += used;
  }
  out.offsets.push_back(static_cast<std::uint32_t>(utf8.size()));
  return out;
}

// Requires i below units.size(); adding length to i steps to the next character.
char32_t CodePointAt(const std::vector<char16_t>& units, std::size_t i, std::size_t& length) {
  const char16_t unit = units[i];
  length = 1;
  if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size()) {
    const char16_t next = units[i + 1];
    if (next >= 0xDC00 && next <= 0xDFFF) {
      length = 2;
      return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
             (static_cast<char32_t>(next) - 0xDC00);
    }
  }
  return unit;
}

}  // namespace engine::text
