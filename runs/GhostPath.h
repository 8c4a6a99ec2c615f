#pragma once
// The ball's path through a run, as the ghost follows it: the ball's height every
// kGhostSampleFrames frames that ran (the ball only falls and bounces, so its height is all of its
// path). Kept beside a level's best run in the run library; drawn only, so a little rounding is
// fine: heights are kept in 1/256 of a world unit.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace helix {

/// Frames between two samples of a ghost path.
inline constexpr std::size_t kGhostSampleFrames = 2;

struct GhostPath {
  std::vector<float> heights;  ///< one per kGhostSampleFrames frames, from the first frame on

  /// The height at `frame` (frames that ran since the start), between the samples around it;
  /// the last sample once the path is over; nullopt for an empty path.
  std::optional<float> HeightAt(double frame) const;
  /// Frames the path covers.
  std::size_t Frames() const { return heights.empty() ? 0 : (heights.size() - 1) * kGhostSampleFrames + 1; }
};

/// The path in compact bytes; empty for an empty path.
std::string PackGhostPath(const GhostPath& path);
/// The path back from PackGhostPath's bytes; nullopt when they are not a path.
std::optional<GhostPath> UnpackGhostPath(std::string_view bytes);

}  // namespace helix
