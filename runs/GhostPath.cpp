/*
 * Samples a recorded path by frame and converts it to and from bytes. Packing writes the sample
 * count, then each height as the difference from the one before; unpacking adds the differences up
 * again and rejects bytes that break the limits packing keeps.
 */
#include "runs/GhostPath.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "runs/Varint.h"

namespace helix {

namespace {

constexpr double kUnitsPerWorldUnit = 256.0;
// Deeper than any tower goes (five units a ring, 2^31 rings) is no path of ours.
constexpr double kMaxUnits = 4.0e15;
constexpr std::size_t kMaxSamples = std::size_t{1} << 20;

}  // namespace

std::optional<float> GhostPath::HeightAt(double frame) const {
  if (heights.empty()) return std::nullopt;
  // Written this way round so that NaN also gets the first height.
  if (!(frame > 0)) return heights.front();
  double sample = frame / static_cast<double>(kGhostSampleFrames);
  auto before = static_cast<std::size_t>(sample);
  if (before + 1 >= heights.size()) return heights.back();
  // Frame 5 is sample 2.5, halfway between heights[2] and heights[3].
  auto t = static_cast<float>(sample - static_cast<double>(before));
  return heights[before] + (heights[before + 1] - heights[before]) * t;
}

std::string PackGhostPath(const GhostPath& path) {
  std::string out;
  if (path.heights.empty() || path.heights.size() > kMaxSamples) return out;
  AppendVarint(out, path.heights.size());
  std::int64_t previous = 0;
  for (float h : path.heights) {
    double units = std::isfinite(h) ? std::round(static_cast<double>(h) * kUnitsPerWorldUnit) : 0.0;
    if (units > kMaxUnits) units = kMaxUnits;
    if (units < -kMaxUnits) units = -kMaxUnits;
    auto q = static_cast<std::int64_t>(units);
    std::int64_t d = q - previous;
    // Interleaves the signs so that small differences stay small unsigned numbers: -1 becomes 1, 1
    // becomes 2 and -3 becomes 5.
    AppendVarint(out, (static_cast<std::uint64_t>(d) << 1) ^ static_cast<std::uint64_t>(d >> 63));
    previous = q;
  }
  return out;
}

std::optional<GhostPath> UnpackGhostPath(std::string_view bytes) {
  std::size_t at = 0;
  std::uint64_t count = 0;
  // Each sample takes at least one byte, so a count above the byte length is refused before memory
  // is reserved for it.
  if (!ReadVarint(bytes, at, count) || count < 1 || count > kMaxSamples || count > bytes.size())
    return std::nullopt;
  GhostPath path;
  path.heights.reserve(static_cast<std::size_t>(count));
  std::int64_t q = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t z = 0;
    if (!ReadVarint(bytes, at, z)) return std::nullopt;
    auto d = static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
    // Two heights within the limit differ by at most twice the limit. Checking this first keeps
    // the addition below from overflowing.
    if (d > static_cast<std::int64_t>(2 * kMaxUnits) || d < -static_cast<std::int64_t>(2 * kMaxUnits))
      return std::nullopt;
    q += d;
    if (q > static_cast<std::int64_t>(kMaxUnits) || q < -static_cast<std::int64_t>(kMaxUnits)) return std::nullopt;
    path.heights.push_back(static_cast<float>(static_cast<double>(q) / kUnitsPerWorldUnit));
  }
  if (at != bytes.size()) return std::nullopt;
  return path;
}

}  // namespace helix
