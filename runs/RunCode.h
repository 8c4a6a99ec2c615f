#pragma once
// A run's compact form: bytes for the preference store, and the same bytes as base64url text for
// a link (#run=...). The bytes carry a magic, a format number, the game's version, the run and a
// CRC-32 of all of it; drags are kept in eighths of a reference pixel where that is exact (the
// window's and the page's input is), else as the float itself, so every run comes back bit for
// bit. A level of play takes a few hundred bytes.
//
// The readers take any bytes: what is not a whole, sound run of this version is refused with the
// reason, never half read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runs/Run.h"

namespace helix {

/// The version of the game that runs are made by and played with.
std::string_view GameVersion();

/// Most frames a run may hold (about four hours and fifty minutes of play).
inline constexpr std::size_t kMaxRunFrames = std::size_t{1} << 20;
/// Most bytes a run's compact form may take.
inline constexpr std::size_t kMaxRunBytes = std::size_t{1} << 20;

/// Why a run was refused.
enum class RunRefusal {
  kNone,
  kDamaged,       ///< not a run, cut short, altered or inconsistent
  kOtherVersion,  ///< made by another version of the game
  kMissesEnd,     ///< played back, it does not end as it says it did
};

/// A run read back, or why not.
struct RunReading {
  std::optional<Run> run;
  RunRefusal refusal = RunRefusal::kNone;
  std::string detail;  ///< for the engine log (English); empty when the run was read
};

/// The compact bytes of `run`. Empty when it cannot be packed (too many frames, a level below 1,
/// a score below 0).
std::string PackRun(const Run& run);
/// Reads bytes made by PackRun; runs of a version other than `version` are refused.
RunReading UnpackRun(std::string_view bytes, std::string_view version = GameVersion());

/// What a run's bytes say of it without reading its frames.
struct RunSummary {
  std::int32_t level = 0;
  std::int32_t score = 0;
  std::size_t frames = 0;
  RunEnd end = RunEnd::kGameOver;
};
/// The summary of bytes made by PackRun, checked as far as it goes (magic, checksum, version,
/// start); nullopt when UnpackRun would refuse them for any of those.
std::optional<RunSummary> SummariseRun(std::string_view bytes, std::string_view version = GameVersion());
/// True when the run `a` sums up is a better run of its level than `b` (as BetterRun).
inline bool BetterRun(const RunSummary& a, const RunSummary& b) {
  if (a.score != b.score) return a.score > b.score;
  return a.frames < b.frames;
}

/// The run as base64url text (no padding), for a link; empty when it cannot be packed.
std::string RunToText(const Run& run);
/// Reads text made by RunToText.
RunReading RunFromText(std::string_view text, std::string_view version = GameVersion());

/// base64url without padding.
std::string Base64UrlEncode(std::string_view bytes);
/// Decodes canonical base64url without padding; false on any other character, a length no
/// encoding gives, or stray bits in the last character.
bool Base64UrlDecode(std::string_view text, std::string& bytes);
/// The CRC-32 (IEEE) of `bytes`.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace helix
