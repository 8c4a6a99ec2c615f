#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace helix {

/// Appends v in seven-bit groups, low group first, the top bit of a byte saying another follows.
inline void AppendVarint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

/// Reads one varint from in at `at` (moved past it); false when it is cut short or does not fit
/// 64 bits (the tenth byte may hold only the top bit), which no writer of ours makes.
inline bool ReadVarint(std::string_view in, std::size_t& at, std::uint64_t& v) {
  v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (at >= in.size()) return false;
    const auto b = static_cast<std::uint8_t>(in[at++]);
    if (shift == 63 && b > 1) return false;
    v |= std::uint64_t{b & 0x7fu} << shift;
    if ((b & 0x80) == 0) return true;
  }
  return false;
}

}  // namespace helix
