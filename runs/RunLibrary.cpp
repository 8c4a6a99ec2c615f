/*
 * Keeps, for each level, the last run, the best run and the best run's ghost path as one packed
 * record in the preference store, and drops the least recently played levels when the bounds are
 * passed. Keep is the one place that writes: it clears unreadable records, merges the new run with
 * the level's old record, stores the result and then evicts. The lookups unpack records afresh on
 * every call, so the store itself is the only state. Sequence numbers inside the records give the
 * order of play, and Index sorts by them.
 */
#include "runs/RunLibrary.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "runs/RunCode.h"
#include "runs/Varint.h"

namespace helix {

// A level's record:
//   format byte (1), varint sequence number (higher: played more recently),
//   flags (bit 0: the best run is the last run),
//   varint length + the last run's bytes, [varint length + the best run's bytes],
//   varint length + the best run's ghost path (may be 0).
struct RunLibrary::Entry {
  std::uint64_t sequence = 0;
  std::string last;
  std::string best;  // empty: the last run is the best
  std::string path;

  // Callers that want the best run must go through this: an empty `best` stands for "same as
  // last", not for "none".
  const std::string& BestBytes() const { return best.empty() ? last : best; }
  std::string Pack() const;
  static std::optional<Entry> Unpack(std::string_view bytes);
  /// The sequence number of a record that unpacks, without copying its runs.
  static bool Sequence(std::string_view bytes, std::uint64_t& sequence);
};

namespace {

constexpr std::uint8_t kRecordFormat = 1;
constexpr std::uint8_t kBestIsLast = 1;

bool ReadPart(std::string_view in, std::size_t& at, std::string& out) {
  std::uint64_t n = 0;
  // Comparing n with the bytes left, instead of adding it to `at`, cannot overflow on a huge
  // length, and it makes the narrowing casts below lossless.
  if (!ReadVarint(in, at, n) || n > in.size() - at) return false;
  out.assign(in.substr(at, static_cast<std::size_t>(n)));
  at += static_cast<std::size_t>(n);
  return true;
}

std::string KeyOf(std::int32_t level) { return std::string(RunLibrary::kKeyPrefix) + std::to_string(level); }

// The level a key names, when it is one of ours in its one spelling ("runs/7", not "runs/07").
std::optional<std::int32_t> LevelOf(std::string_view key) {
  if (!key.starts_with(RunLibrary::kKeyPrefix)) return std::nullopt;
  std::string_view digits = key.substr(RunLibrary::kKeyPrefix.size());
  std::int32_t level = 0;
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  // from_chars alone would accept "07" as 7; building the key again and comparing it rules that
  // out, so two keys can never stand for one level.
  if (ec != std::errc() || p != digits.data() + digits.size() || level < 1 || KeyOf(level) != key)
    return std::nullopt;
  return level;
}

std::optional<Run> RunOf(const std::string& bytes) {
  // Reads with the default version, so a run kept by another version of the game comes back as
  // nullopt although its record is intact.
  RunReading reading = UnpackRun(bytes);
  return reading.run;
}

}  // namespace

std::string RunLibrary::Entry::Pack() const {
  std::string out;
  out.push_back(static_cast<char>(kRecordFormat));
  AppendVarint(out, sequence);
  // When the best run is the last one, its bytes are stored once and the flag tells the readers
  // that the best part is left out.
  out.push_back(static_cast<char>(best.empty() ? kBestIsLast : 0));
  AppendVarint(out, last.size());
  out += last;
  if (!best.empty()) {
    AppendVarint(out, best.size());
    out += best;
  }
  AppendVarint(out, path.size());
  out += path;
  return out;
}

std::optional<RunLibrary::Entry> RunLibrary::Entry::Unpack(std::string_view bytes) {
  Entry e;
  std::size_t at = 1;
  if (bytes.empty() || static_cast<std::uint8_t>(bytes[0]) != kRecordFormat) return std::nullopt;
  if (!ReadVarint(bytes, at, e.sequence) || at >= bytes.size()) return std::nullopt;
  auto flags = static_cast<std::uint8_t>(bytes[at++]);
  if ((flags & ~kBestIsLast) != 0 || !ReadPart(bytes, at, e.last) || e.last.empty()) return std::nullopt;
  // An empty best part is refused, because in an Entry it would silently turn into "the last run
  // is the best".
  if ((flags & kBestIsLast) == 0 && (!ReadPart(bytes, at, e.best) || e.best.empty())) return std::nullopt;
  if (!ReadPart(bytes, at, e.path) || at != bytes.size()) return std::nullopt;
  return e;
}

// Has to accept the same records as Unpack. Keep erases what fails here, and a record that passed
// here but not there would hold its place in the index without ever being readable.
bool RunLibrary::Entry::Sequence(std::string_view bytes, std::uint64_t& sequence) {
  // Walks the parts as Unpack does, taking none of them.
  std::size_t at = 1;
  if (bytes.empty() || static_cast<std::uint8_t>(bytes[0]) != kRecordFormat) return false;
  if (!ReadVarint(bytes, at, sequence) || at >= bytes.size()) return false;
  auto flags = static_cast<std::uint8_t>(bytes[at++]);
  if ((flags & ~kBestIsLast) != 0) return false;
  // Two parts are the last run and the path, three have the best run in between. Only the path,
  // which comes last, may have length 0.
  int parts = (flags & kBestIsLast) != 0 ? 2 : 3;
  for (int i = 0; i < parts; ++i) {
    std::uint64_t n = 0;
    if (!ReadVarint(bytes, at, n) || n > bytes.size() - at || (i < parts - 1 && n == 0)) return false;
    at += static_cast<std::size_t>(n);
  }
  return at == bytes.size();
}

RunLibrary::RunLibrary(engine::PrefStore& store, engine::Log* log) : store_(store), log_(log) {}

// Gives nullopt both for a level without a record and for a record that does not unpack.
std::optional<RunLibrary::Entry> RunLibrary::Read(std::int32_t level) const {
  const std::string* bytes = store_.GetRecord(KeyOf(level));
  if (!bytes) return std::nullopt;
  return Entry::Unpack(*bytes);
}

// Newest first, which Keep relies on for the next sequence number at the front and the eviction
// from the back. Unreadable records are passed over.
std::vector<RunLibrary::Kept> RunLibrary::Index() const {
  std::vector<Kept> out;
  const auto& records = store_.CurrentRecords();
  // The records are ordered by key, so the ones with the prefix lie together and the walk can stop
  // at the first key without it.
  for (auto it = records.lower_bound(kKeyPrefix); it != records.end() && it->first.starts_with(kKeyPrefix); ++it) {
    std::optional<std::int32_t> level = LevelOf(it->first);
    std::uint64_t sequence = 0;
    if (level && Entry::Sequence(it->second, sequence)) out.push_back({*level, sequence, it->second.size()});
  }
  std::sort(out.begin(), out.end(), [](const Kept& a, const Kept& b) { return a.sequence > b.sequence; });
  return out;
}

// Returns false when the run cannot be packed or is too long; in both cases an older readable
// record of the level stays as it was.
bool RunLibrary::Keep(const Run& run, const GhostPath& path) {
  std::string bytes = PackRun(run);
  if (bytes.empty()) {
    if (log_) log_->Error("runs: a run of level " + std::to_string(run.level) + " cannot be kept (it cannot be packed)");
    return false;
  }
  // Records that are not ours to read go now: a damaged one would otherwise hold its room for
  // ever.
  std::vector<std::string> unreadable;
  // The keys are gathered first and erased afterwards, so the records do not change under the
  // iterator.
  const auto& records = store_.CurrentRecords();
  for (auto it = records.lower_bound(kKeyPrefix); it != records.end() && it->first.starts_with(kKeyPrefix); ++it)
    if (std::uint64_t sequence = 0; !LevelOf(it->first) || !Entry::Sequence(it->second, sequence))
      unreadable.push_back(it->first);
  for (const std::string& key : unreadable) {
    if (log_) log_->Error("runs: the kept runs under \"" + key + "\" cannot be read; they are dropped");
    store_.EraseRecord(key);
  }

  std::vector<Kept> index = Index();
  Entry entry;
  // One above the newest: if the front has 7, this record gets 8, even when the level is played
  // again.
  entry.sequence = index.empty() ? 1 : index.front().sequence + 1;
  entry.last = bytes;
  if (std::optional<Entry> old = Read(run.level)) {
    std::optional<RunSummary> best = SummariseRun(old->BestBytes());
    RunSummary mine{run.level, run.score, run.frames.size(), run.end};
    // The older run keeps its place on a full tie. Against a best of 40 points in 900 frames, 40
    // in 850 wins and 40 in 900 does not. An old best that cannot be summarised, such as one from
    // another version, gives way to the new run.
    if (best && !BetterRun(mine, *best)) {
      entry.best = old->BestBytes();
      entry.path = old->path;
    }
  }
  // The given path belongs to the new run, so it is stored only when that run is the best;
  // otherwise the old best keeps its own.
  if (entry.best.empty()) entry.path = PackGhostPath(path);
  std::string packed = entry.Pack();
  if (packed.size() > kMaxLevelBytes) {
    // The ghost is the extra: a level is kept without it sooner than not at all.
    entry.path.clear();
    packed = entry.Pack();
  }
  if (packed.size() > kMaxLevelBytes) {
    if (log_) log_->Error("runs: a run of level " + std::to_string(run.level) + " is too long to keep");
    return false;
  }
  store_.SetRecord(KeyOf(run.level), std::move(packed));

  // Oldest first out, until both bounds hold; the level just played is the newest and stays.
  index = Index();
  std::size_t total = 0;
  for (const Kept& k : index) total += k.bytes;
  while (index.size() > kMaxLevels || total > kMaxBytes) {
    const Kept& oldest = index.back();
    // The level just played has the highest sequence, so it reaches the back only when it is
    // alone; stopping there keeps it even if a bound is still passed.
    if (oldest.level == run.level) break;
    total -= oldest.bytes;
    store_.EraseRecord(KeyOf(oldest.level));
    index.pop_back();
  }
  return true;
}

std::optional<Run> RunLibrary::Last(std::int32_t level) const {
  std::optional<Entry> e = Read(level);
  return e ? RunOf(e->last) : std::nullopt;
}

std::optional<Run> RunLibrary::Best(std::int32_t level) const {
  std::optional<Entry> e = Read(level);
  return e ? RunOf(e->BestBytes()) : std::nullopt;
}

GhostPath RunLibrary::BestPath(std::int32_t level) const {
  std::optional<Entry> e = Read(level);
  if (!e) return {};
  std::optional<GhostPath> path = UnpackGhostPath(e->path);
  return path ? std::move(*path) : GhostPath{};
}

// Compares summaries and unpacks the frames of the winner alone. Index runs newest first and a
// later run must be strictly better, so on a tie the level played more recently wins.
std::optional<Run> RunLibrary::BestOfAll() const {
  std::optional<RunSummary> best;
  std::int32_t bestLevel = 0;
  for (const Kept& k : Index()) {
    std::optional<Entry> e = Read(k.level);
    std::optional<RunSummary> run = e ? SummariseRun(e->BestBytes()) : std::nullopt;
    if (run && (!best || BetterRun(*run, *best))) {
      best = run;
      bestLevel = k.level;
    }
  }
  return best ? Best(bestLevel) : std::nullopt;
}

// Most recently played first. A listed level has a well-formed record, but its runs may still be
// refused when unpacked.
std::vector<std::int32_t> RunLibrary::Levels() const {
  std::vector<std::int32_t> out;
  for (const Kept& k : Index()) out.push_back(k.level);
  return out;
}

// Counts the record bytes without their keys and, unlike Index, includes records that cannot be
// read.
std::size_t RunLibrary::Bytes() const {
  std::size_t total = 0;
  const auto& records = store_.CurrentRecords();
  for (auto it = records.lower_bound(kKeyPrefix); it != records.end() && it->first.starts_with(kKeyPrefix); ++it)
    total += it->second.size();
  return total;
}

}  // namespace helix
