#pragma once
// UTF-8 to UTF-16 for ICU and HarfBuzz, keeping the byte offset of every unit so that glyph
// clusters can point back into the caller's text.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::text {

struct Utf16Text {
  std::vector<char16_t> units;
  /// Byte offset in the source of the character each unit belongs to; one extra entry holds the
  /// source size, so that [offsets[i], offsets[j]) is the bytes of units [i, j).
  std::vector<std::uint32_t> offsets;
  /// Byte offset of the first ill-formed sequence, or -1 when the source was well-formed.
  std::int64_t firstInvalid = -1;
};

/// Decodes `utf8`, replacing each maximal ill-formed subpart by U+FFFD (the Unicode and WHATWG
/// practice), so that the result always has as many characters as a browser would show.
Utf16Text DecodeUtf8(std::string_view utf8);

/// The code point starting at unit `i` (a lone surrogate comes back as itself); `length` gets 1
/// or 2.
char32_t CodePointAt(const std::vector<char16_t>& units, std::size_t i, std::size_t& length);

}  // namespace engine::text
