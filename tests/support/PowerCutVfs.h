#pragma once
// Power cuts for SQLite files, simulated the way SQLite's own crash tests do it.
//
// A RecordingVfs, while it lives, is SQLite's default file layer: every call goes on to the real
// one, and the calls that change files under one folder (opens, writes, truncations, syncs,
// deletions, closes) are written to a log, with marks the test adds between them. A DiskModel
// replays that log as a disk with a write cache would see it: a sync makes a file's contents
// durable, a sync of the folder (which SQLite's unix layer does at the first sync of a journal it
// created, and when it deletes a journal with a folder sync asked for) makes the folder's names
// durable; everything since is in the cache. A power cut before any logged call leaves the
// durable state plus any subset of the cached changes, a cached write possibly torn (its last
// sector half new, half garbage); Images() lists such outcomes.
//
// Single-threaded: one RecordingVfs at a time, used from the thread that made it.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

struct sqlite3_vfs;

namespace testing_support {

struct FileOp {
  enum class Kind { kOpen, kWrite, kTruncate, kSync, kDelete, kClose, kMark };
  Kind kind = Kind::kMark;
  int handle = 0;          ///< the open file it acts on (open, write, truncate, sync, close)
  std::string name;        ///< file name inside the folder (open, delete); the mark's text
  std::int64_t offset = 0; ///< write: where; truncate: the new size
  std::string data;        ///< write: the bytes
  bool folderSync = false; ///< open: the first sync also syncs the folder; delete: syncs it
};

class RecordingVfs {
 public:
  /// Becomes SQLite's default file layer and logs the changes to files directly in `folder`.
  explicit RecordingVfs(std::string folder);
  /// Puts the previous default back.
  ~RecordingVfs();
  RecordingVfs(const RecordingVfs&) = delete;
  RecordingVfs& operator=(const RecordingVfs&) = delete;

  /// Adds a mark to the log (a save starting or done), for the test to find later.
  void Mark(std::string text);
  /// Everything logged so far.
  const std::vector<FileOp>& Log() const { return log_; }
  /// Forgets what was logged (files still open keep being logged).
  void ClearLog() { log_.clear(); }

  struct State;  // the file layer's own tables, reached from SQLite's callbacks

 private:
  std::unique_ptr<State> state_;
  std::vector<FileOp>& log_;
};

/// One way the folder may look after a power cut: file name to contents (absent files left out).
using FolderImage = std::map<std::string, std::string>;

class DiskModel {
 public:
  /// Plays `op` into the model (marks are ignored).
  void Apply(const FileOp& op);
  /// How many cached changes a power cut now could keep or lose (writes, truncations, names).
  int CachedChanges() const;
  /// Folder images a power cut now may leave: the durable state alone, everything kept, and up to
  /// `samples` more, every choice when there are few, else random ones drawn from `rng`. Each
  /// image comes with how many cached changes it threw away or tore.
  std::vector<std::pair<FolderImage, int>> Images(int samples, std::mt19937& rng) const;

 private:
  struct Change {
    bool truncate = false;
    std::int64_t offset = 0;
    std::string data;
  };
  struct Inode {
    std::string durable;
    std::vector<Change> cached;
  };
  struct Handle {
    std::shared_ptr<Inode> inode;
    bool syncFolderOnSync = false;
  };
  // What a cut keeps of one cached change.
  enum class Fate { kLost, kKept, kTorn };

  FolderImage Image(const std::vector<Fate>& fates, std::uint32_t garbageSeed) const;

  std::map<std::string, std::shared_ptr<Inode>> names_, durableNames_;
  std::map<int, Handle> handles_;
};

}  // namespace testing_support
