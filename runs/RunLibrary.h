#pragma once
// The runs the game keeps: for each level the player reached, the last run and the best (the
// highest score, then the fewest frames) with the path its ghost follows. They live in the
// preference store's records (one record a level, "runs/<level>"), saved whenever the store saves,
// never touching its integer keys. Bounded: the kMaxLevels levels played most recently, at most
// kMaxBytes in all; the level played longest ago goes first.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runs/GhostPath.h"
#include "runs/Run.h"

namespace engine {
class Log;
class PrefStore;
}  // namespace engine

namespace helix {

class RunLibrary {
 public:
  /// Levels kept, at most.
  static constexpr std::size_t kMaxLevels = 50;
  /// Bytes of all records together, at most.
  static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
  /// Bytes of one level's record, at most: past it the ghost's path is left out, and a run that
  /// is still too big is not kept.
  static constexpr std::size_t kMaxLevelBytes = kMaxBytes / 4;
  /// The records' keys begin with this.
  static constexpr std::string_view kKeyPrefix = "runs/";

  /// A view of the runs in `store`; both must outlive it. `log`, when given, hears of records
  /// that cannot be read (each is dropped at the next keep).
  explicit RunLibrary(engine::PrefStore& store, engine::Log* log = nullptr);

  /// Keeps `run` as its level's last run, and as its best (with `path`) when it beats the best
  /// kept; the level becomes the most recent. False when the run cannot be kept (it is too big or
  /// cannot be packed); what was kept stays.
  bool Keep(const Run& run, const GhostPath& path);

  /// The last run of `level`.
  std::optional<Run> Last(std::int32_t level) const;
  /// The best run of `level`.
  std::optional<Run> Best(std::int32_t level) const;
  /// The path of the best run of `level` (empty when none is kept).
  GhostPath BestPath(std::int32_t level) const;
  /// The best of every level's best run (ties: the most recent level).
  std::optional<Run> BestOfAll() const;
  /// The levels kept, the most recent first.
  std::vector<std::int32_t> Levels() const;
  /// Bytes of all records.
  std::size_t Bytes() const;

 private:
  struct Entry;
  /// A kept level as the bounds see it.
  struct Kept {
    std::int32_t level;
    std::uint64_t sequence;
    std::size_t bytes;
  };
  std::optional<Entry> Read(std::int32_t level) const;
  /// Every readable level, the most recent first.
  std::vector<Kept> Index() const;

  engine::PrefStore& store_;
  engine::Log* log_;
};

}  // namespace helix
