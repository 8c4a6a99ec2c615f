#pragma once
// The preference store: 32-bit signed integers by case-sensitive text key.
//
// Reads and writes work on values in memory and never touch storage; Save() makes every value
// written so far durable, all of them in one SQLite transaction, so that a crash or power loss at
// any moment leaves either the previous or the new saved values on disk, never a mix, and a save
// that returned true survives a power cut that comes after it (see README.md).
//
// When the file cannot be used (not a store, unreadable, unwritable) the store keeps working in
// memory, writes one clear error line to the engine log, and never deletes or overwrites the file
// it could not read: a damaged file is moved aside under a timestamped name
// (<file>.damaged-YYYYMMDD-HHMMSS, plus -N when taken) before a fresh store is started in its
// place. A store holding anything but text keys and 32-bit integer values counts as damaged:
// this store never writes such rows, so they mean the file went bad or is not ours.
//
// Three kinds of store, as seen by Save():
// - never opened: memory only by choice; Save() copies Current() into Saved() and returns true.
// - opened: durable; Save() writes the file, and on failure logs one line (not again for the same
//   failure until a save works) and returns false, leaving Saved() as it was. A save with nothing
//   new to write (every value and record as last saved or loaded) that finds the file as the
//   store last left it touches nothing and returns true: what it would write is there already.
//   A file moved or deleted while the game runs is started afresh at its path by the next Save(),
//   with every value in memory, and said once. A file that stopped being a store while the game
//   ran (damaged in place, emptied, cut short, its table dropped, or replaced by a file that is no
//   store) is moved aside by the next Save() as Open() would, and a fresh store takes every value
//   in memory, said once.
// - Open() failed: memory only against the game's wish; the one error line was written by Open(),
//   so Save() copies Current() into Saved() (the scenario runner's "saved" view keeps working) and
//   returns false without logging again. A store that was readable but not writable starts from
//   its saved values; one that could not be read starts on defaults.
//
// Beside the integers the store keeps records: byte strings by text key, in a table of their own
// ("records") in the same file, for things too big for a preference (recorded runs). Every Save()
// writes them in the same transaction as the integers, and SaveRecords() writes them alone. Only
// the records changed since the last write are written. A records table that cannot be read is
// started afresh (one error line) and never costs the preferences.
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Log;

class PrefStore {
 public:
  using Values = std::map<std::string, std::int32_t, std::less<>>;

  /// A store that lives in memory only until Open() is called. `log` must outlive the store.
  explicit PrefStore(Log& log);
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  /// Opens (or creates) the store file and loads its saved values, replacing those in memory.
  /// Returns false when the store runs in memory only (the reason is in the engine log); a
  /// damaged file moved aside and replaced by a fresh store returns true, with its error line.
  bool Open(const std::filesystem::path& file);
  /// True when saves reach a file.
  bool IsDurable() const { return db_ != nullptr; }
  /// The file given to the last Open() (kept when it failed), empty when never opened.
  const std::filesystem::path& File() const { return file_; }

  /// The value under `key`, or `fallback` when the key was never written.
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  /// True when `key` has a value in memory.
  bool HasKey(std::string_view key) const;
  /// Sets the value in memory; every later read sees it. No storage access.
  void SetInt(std::string_view key, std::int32_t value);
  /// Makes every value in memory durable. False (with an error line) when the write failed;
  /// the values in memory are kept either way.
  bool Save();

  /// Values in memory; valid until the next write.
  const Values& Current() const { return values_; }
  /// Values as of the last successful save (or as loaded); valid until the next save.
  const Values& Saved() const { return saved_; }

  // ---- records ----
  using Records = std::map<std::string, std::string, std::less<>>;
  /// The record under `key`, or nullptr; valid until the next write of records.
  const std::string* GetRecord(std::string_view key) const;
  /// Sets a record in memory; no storage access.
  void SetRecord(std::string_view key, std::string bytes);
  /// Drops a record in memory; its row goes at the next save. Dropping a missing key is harmless.
  void EraseRecord(std::string_view key);
  /// Every record in memory; valid until the next write of records.
  const Records& CurrentRecords() const { return records_; }
  /// Makes the records durable without saving the integers (their Saved() stays as it is, unless
  /// the file went or changed under the store: then it is started again with everything, as
  /// Save() does). True when nothing was left to write; false (with an error line, said once)
  /// when the write failed.
  bool SaveRecords();
  /// Counts the writes that reached the file (integers or records), so that a copy of the file
  /// kept elsewhere (the browser's storage) can tell it is behind.
  std::uint64_t WriteCount() const { return writeCount_; }

 private:
  enum class Outcome { kReady, kDamaged, kUnusable, kReadOnly };
  struct Attempt {
    Outcome outcome = Outcome::kUnusable;
    std::string reason;  // why the file could not be used, for the one error line
    Values loaded;
  };

  // The file as this store last left it: which file it is, and its size and change times, so a
  // save can tell that something else wrote to it since.
  struct FileStamp {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = -1, modifiedNs = 0, changedNs = 0;
    bool SameFile(const FileStamp& o) const { return device == o.device && inode == o.inode; }
    bool operator==(const FileStamp&) const = default;
  };

  Attempt OpenDatabase(bool expectTable = false);
  /// True when the file, as this store left it, already holds everything in memory.
  bool NothingToWrite() const;
  bool WriteAll(bool mayRecheck);
  FileStamp StampNow() const;
  bool Recheck();
  bool StartAfresh(const std::string& what, Attempt there);
  Attempt CheckAndLoad(bool expectTable);
  Attempt ProbeWrite(bool createTable, Values loaded);
  bool MoveAside(std::filesystem::path& movedTo, std::string& error) const;
  void FallBackToMemory(std::string_view line, Values start);
  void CloseDb();
  /// After a failed write: rolls back, then starts afresh, looks again, or says why (once).
  bool WriteFailed(bool mayRecheck);
  // Records (PrefRecords.cpp).
  enum class RecordsTable { kAbsent, kReady, kBroken };
  RecordsTable CheckRecordsTable(std::string& problem) const;
  void LoadRecords();
  void RecordsToRewrite();
  bool WriteRecords();
  void RecordsWritten();

  Log& log_;
  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;  // prepared once: every save runs it for each value
  bool openFailed_ = false;
  FileStamp stamp_;            // the file after this store's last write, to notice others' writes
  std::string lastSaveError_;  // the last save failure logged, to say a lasting one once
  Values values_;
  Values saved_;
  Records records_;
  std::set<std::string, std::less<>> dirtyRecords_;  // changed or dropped since the last write
  bool allRecordsDirty_ = false;                      // the file's table must be rewritten whole
  RecordsTable recordsTable_ = RecordsTable::kAbsent;
  RecordsTable tableAfterWrite_ = RecordsTable::kAbsent;  // what a committed write leaves
  std::uint64_t writeCount_ = 0;
};

/// The default store file: $XDG_DATA_HOME/<app>/prefs.sqlite, or ~/.local/share/<app>/prefs.sqlite.
/// Creates nothing (Open() creates the folder); empty when there is no home folder to be found.
std::filesystem::path DefaultPrefsPath(std::string_view appFolder);

}  // namespace engine
