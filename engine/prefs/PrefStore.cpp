#include "engine/prefs/PrefStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Startup.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Bumped when the table changes shape; written at the open of a store that is not at it yet.
constexpr int kSchemaVersion = 1;
// Long enough to outwait another copy of the game finishing its own save, short enough that a
// stuck lock costs one hitch rather than a frozen frame loop.
constexpr int kBusyTimeoutMs = 250;
// The files SQLite may keep beside the store. A damaged store moves together with them: a journal
// left behind would otherwise be taken for the fresh store's own and lost, and with it whatever
// could still be recovered from the damaged one.
constexpr std::array<const char*, 3> kSidecars = {"-journal", "-wal", "-shm"};
// How many "-N" names to try when moved-aside names are taken within the same second.
constexpr int kMaxAsideNames = 1000;

// Rollback journal with synchronous=EXTRA rather than WAL. Saves are rare and tiny, so WAL's
// cheaper commits buy nothing, while a rollback-journal store is a single file at rest: nothing
// beside it to carry along when it is moved aside, copied or backed up. FULL syncs the journal
// before the store is touched and the store before the journal is deleted, so a crash or power
// loss at any moment leaves the old or the new values, never a mix (NORMAL leaves a window for a
// broken file on older file systems). But a save is done only once its journal is gone, and FULL
// does not sync that deletion: after a power cut the journal can come back and roll the last save
// back, so a save the game had finished (a level reached, then the phone died) is lost. EXTRA
// syncs the folder after the deletion, one more sync per save, and a save that returned stays.
// Setting journal_mode explicitly brings back a file that something once switched to WAL.
constexpr const char* kConnectionSetup = "PRAGMA synchronous = EXTRA";
constexpr const char* kJournalSetup = "PRAGMA journal_mode = DELETE";
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)";

// A prepared statement that finalizes itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int PrepareResult() const { return rc_; }
  int Step() { return sqlite3_step(stmt_); }
  int Int(int column) const { return sqlite3_column_int(stmt_, column); }
  std::string Text(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
  }
  sqlite3_stmt* Get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_;
};

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorText(sqlite3* db, int rc) {
  return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
  fs::path out = file;
  out += suffix;
  return out;
}

// What keeps a file or folder from being written, from access()'s errno, with what the player
// can do about it.
std::string Refusal(int err) {
  switch (err) {
    case EPERM: return "it is marked immutable; chattr -i lifts that";
    case EACCES: return "this user may not write it; its owner or permissions need changing";
    case EROFS: return "it is on a read-only file system";
    default: return std::strerror(err);
  }
}

// Something other than a file where SQLite keeps the store's journal beside it: every open and
// every save fails on it, as a bare "disk I/O error".
std::string SidecarInTheWay(const fs::path& file) {
  for (const char* sidecar : kSidecars) {
    fs::path path = WithSuffix(file, sidecar);
    std::error_code ec;
    fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::exists(status) || fs::is_regular_file(status)) continue;
    return path.string() + ", where SQLite keeps the store's journal, is " +
           (fs::is_directory(status) ? "a folder" : "not a file") + ": move it away";
  }
  return {};
}

// Why a write failed, in words that point at the real cause and at what the player can do.
// SQLite says only "attempt to write a readonly database", "unable to open database file" or
// "disk I/O error" for a file or folder it may not change (read-only, immutable, on a read-only
// file system) or a folder where its journal goes, which sends the player looking in vain.
std::string WriteFailure(sqlite3* db, const fs::path& file) {
  int extended = sqlite3_extended_errcode(db);
  int primary = extended & 0xff;
  std::string inTheWay = SidecarInTheWay(file);
  if (!inTheWay.empty()) return inTheWay;
  if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
      primary == SQLITE_PERM) {
    fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (::access(file.c_str(), W_OK) != 0 && errno != ENOENT) return Refusal(errno);
    // The journal is made beside the store, so the folder has to take new files.
    if (::access(folder.c_str(), W_OK) != 0)
      return "the folder " + folder.string() + " cannot be written: " + Refusal(errno);
  }
  return sqlite3_errmsg(db);
}

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Renames without ever replacing an existing file; returns 0 or the errno.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(__EMSCRIPTEN__)
  // The browser's file systems have no renameat2.
  int err = ENOSYS;
#else
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int err = errno;
#endif
  if (err != EINVAL && err != ENOSYS) return err;
  // This file system cannot refuse to replace: check first. The window is harmless, as the only
  // other writer of these names would be another copy of the game doing the very same thing.
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return text.data();
}

enum class Header { kAbsentOrEmpty, kSqlite, kNotSqlite, kUnreadable };

// True when a rollback journal of SQLite's own stands beside `file`: its first bytes are the
// journal's magic number. A save cut off by a power loss can leave the store's first page
// unwritten (a fresh store's first page is then all zeros); only the journal can put it right.
bool HotJournalBeside(const fs::path& file) {
  constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
  fs::path journal = file;
  journal += "-journal";
  int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned char bytes[sizeof kJournalMagic] = {};
  ssize_t n = ::read(fd, bytes, sizeof bytes);
  ::close(fd);
  return n == static_cast<ssize_t>(sizeof bytes) && std::memcmp(bytes, kJournalMagic, sizeof bytes) == 0;
}

// What the file's first bytes say, read before SQLite sees the file.
Header ReadHeader(const fs::path& file, std::string& error) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Header::kAbsentOrEmpty;
    error = std::strerror(errno);
    return Header::kUnreadable;
  }
  // An SQLite file starts with a 100-byte header, itself starting with this (NUL included).
  constexpr char kMagic[] = "SQLite format 3";
  std::array<char, 100> bytes{};
  std::size_t got = 0;
  ssize_t n = 0;
  while (got < bytes.size() && (n = ::read(fd, bytes.data() + got, bytes.size() - got)) > 0) {
    got += static_cast<std::size_t>(n);
  }
  int readError = n < 0 ? errno : 0;
  ::close(fd);
  if (readError != 0) {
    error = std::strerror(readError);
    return Header::kUnreadable;
  }
  if (got == 0) return Header::kAbsentOrEmpty;
  if (got < bytes.size() || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return Header::kNotSqlite;
  }
  return Header::kSqlite;
}

bool AnyExists(const fs::path& base) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(base, ec))) return true;
  for (const char* sidecar : kSidecars) {
    if (fs::exists(fs::symlink_status(WithSuffix(base, sidecar), ec))) return true;
  }
  return false;
}

}  // namespace

PrefStore::PrefStore(Log& log) : log_(log) {}

PrefStore::~PrefStore() {
  CloseDb();
}

bool PrefStore::Open(const fs::path& file) {
  startup::Phase phase("preference store");
  CloseDb();
  file_ = file;
  openFailed_ = false;
  lastSaveError_.clear();
  records_.clear();
  dirtyRecords_.clear();
  allRecordsDirty_ = false;
  recordsTable_ = RecordsTable::kAbsent;
  if (file_.empty()) {
    // DefaultPrefsPath() found no home folder.
    FallBackToMemory("prefs: no store file was given; keeping preferences in memory only", {});
    return false;
  }

  Attempt first = OpenDatabase();
  switch (first.outcome) {
    case Outcome::kReady:
      values_ = first.loaded;
      saved_ = std::move(first.loaded);
      LoadRecords();
      return true;
    case Outcome::kUnusable:
      FallBackToMemory("prefs: cannot open " + file_.string() + " (" + first.reason +
                           "); keeping preferences in memory only",
                       {});
      return false;
    case Outcome::kReadOnly:
      FallBackToMemory("prefs: cannot write " + file_.string() + " (" + first.reason +
                           "); using its saved values in memory only",
                       std::move(first.loaded));
      return false;
    case Outcome::kDamaged:
      break;
  }

  std::string head =
      "prefs: " + file_.string() + " is not a usable preference store (" + first.reason + ")";
  fs::path movedTo;
  std::string error;
  if (!MoveAside(movedTo, error)) {
    FallBackToMemory(head + "; " + error + "; keeping preferences in memory only", {});
    return false;
  }
  Attempt fresh = OpenDatabase();
  if (fresh.outcome != Outcome::kReady) {
    FallBackToMemory(head + "; moved it to " + movedTo.string() +
                         ", but a fresh store could not be started (" + fresh.reason +
                         "); keeping preferences in memory only",
                     {});
    return false;
  }
  log_.Error(head + "; moved it to " + movedTo.string() + " and started a fresh store");
  values_.clear();
  saved_.clear();
  return true;
}

PrefStore::Attempt PrefStore::OpenDatabase(bool expectTable) {
  std::error_code ec;
  fs::path folder = file_.parent_path();
  if (!folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec) {
      return {
          Outcome::kUnusable, "cannot create folder " + folder.string() + ": " + ec.message(), {}};
    }
  }
  // A folder (or device) in the store's place is no damaged store: leave it alone.
  fs::file_status status = fs::status(file_, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    return {Outcome::kUnusable, "it is not a regular file", {}};
  }
  std::string inTheWay = SidecarInTheWay(file_);
  if (!inTheWay.empty()) return {Outcome::kUnusable, inTheWay, {}};

  // A file that is plainly no SQLite database is judged before SQLite opens it: SQLite would
  // first "recover" it, deleting a journal beside it that it cannot make sense of and playing a
  // stray WAL into it, and both may matter to whoever looks into the damaged file later. A real
  // journal beside it is the one case where SQLite's recovery is what the file needs.
  std::string readError;
  switch (ReadHeader(file_, readError)) {
    case Header::kUnreadable:
      return {Outcome::kUnusable, "cannot read it: " + readError, {}};
    case Header::kNotSqlite:
      if (HotJournalBeside(file_)) break;
      return {Outcome::kDamaged, "it is not an SQLite database", {}};
    case Header::kAbsentOrEmpty:
    case Header::kSqlite:
      break;
  }

  int rc =
      sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Attempt attempt;
  if (rc != SQLITE_OK) {
    attempt = {Outcome::kUnusable, ErrorText(db_, rc), {}};
  } else {
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    attempt = CheckAndLoad(expectTable);
  }
  if (attempt.outcome != Outcome::kReady) {
    CloseDb();
  } else {
    stamp_ = StampNow();
  }
  return attempt;
}

PrefStore::Attempt PrefStore::CheckAndLoad(bool expectTable) {
  auto fromError = [this](int rc) {
    return Attempt{IsDamage(rc) ? Outcome::kDamaged : Outcome::kUnusable, ErrorText(db_, rc), {}};
  };

  // Even this pragma reads the file, so it is the first to find out that it is not a database.
  int setup = sqlite3_exec(db_, kConnectionSetup, nullptr, nullptr, nullptr);
  if (setup != SQLITE_OK) return fromError(setup);

  // The first read also rolls back a save cut short by a crash, so whatever is checked below is
  // the last whole save. Damage can sit where no read of ours goes (a wrong freelist, a page
  // lost from an index): the full check finds it before a later save trips over it, and on a few
  // pages of preferences it costs next to nothing.
  {
    Statement check(db_, "PRAGMA integrity_check(1)");
    if (check.PrepareResult() != SQLITE_OK) return fromError(check.PrepareResult());
    int rc = check.Step();
    if (rc != SQLITE_ROW) return fromError(rc);
    std::string verdict = check.Text(0);
    if (verdict != "ok") return {Outcome::kDamaged, "integrity check: " + verdict, {}};
  }

  int objects = 0;
  int tables = 0;
  {
    Statement count(db_,
                    "SELECT count(*), count(CASE WHEN type = 'table' AND name = 'prefs' "
                    "COLLATE NOCASE THEN 1 END) FROM sqlite_master");
    if (count.PrepareResult() != SQLITE_OK) return fromError(count.PrepareResult());
    int rc = count.Step();
    if (rc != SQLITE_ROW) return fromError(rc);
    objects = count.Int(0);
    tables = count.Int(1);
  }
  // Nothing at all is a store whose creation never committed (or a new file): start it now. A
  // store this game had open and found empty since was emptied or cut to nothing under it.
  if (objects == 0 && expectTable) return {Outcome::kDamaged, "it holds no preference table", {}};
  if (objects == 0) return ProbeWrite(true, {});
  // Other tables beside ours are tolerated, so that a later version can add its own.
  if (tables == 0) return {Outcome::kDamaged, "it holds no preference table", {}};

  {
    struct Column {
      const char* name;
      const char* type;
      int primaryKey;
    };
    // INSERT OR REPLACE relies on the key being the primary key; anything else would pile up
    // duplicate rows.
    constexpr std::array<Column, 2> kExpected = {{{"key", "TEXT", 1}, {"value", "INTEGER", 0}}};
    Statement columns(db_, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
    if (columns.PrepareResult() != SQLITE_OK) return fromError(columns.PrepareResult());
    std::size_t seen = 0;
    int rc = SQLITE_OK;
    bool matches = true;
    while ((rc = columns.Step()) == SQLITE_ROW) {
      if (seen < kExpected.size()) {
        const Column& want = kExpected[seen];
        matches = matches && sqlite3_stricmp(columns.Text(0).c_str(), want.name) == 0 &&
                  sqlite3_stricmp(columns.Text(1).c_str(), want.type) == 0 &&
                  columns.Int(2) == want.primaryKey;
      }
      ++seen;
    }
    if (rc != SQLITE_DONE) return fromError(rc);
    if (!matches || seen != kExpected.size()) {
      return {Outcome::kDamaged, "its preference table has the wrong columns", {}};
    }
  }

  Values loaded;
  {
    Statement rows(db_, "SELECT key, value FROM prefs");
    if (rows.PrepareResult() != SQLITE_OK) return fromError(rows.PrepareResult());
    int rc = SQLITE_OK;
    while ((rc = rows.Step()) == SQLITE_ROW) {
      // The column's INTEGER affinity lets text, reals and 64-bit numbers in. None of those can
      // have come from this store, so the file was written by something else or went bad: treat
      // it as damaged rather than guess at a value.
      if (sqlite3_column_type(rows.Get(), 0) != SQLITE_TEXT ||
          sqlite3_column_type(rows.Get(), 1) != SQLITE_INTEGER) {
        return {Outcome::kDamaged, "a stored key or value is not of the right type", {}};
      }
      sqlite3_int64 value = sqlite3_column_int64(rows.Get(), 1);
      if (value < std::numeric_limits<std::int32_t>::min() ||
          value > std::numeric_limits<std::int32_t>::max()) {
        return {Outcome::kDamaged, "a stored value is not a 32-bit integer", {}};
      }
      loaded.emplace(rows.Text(0), static_cast<std::int32_t>(value));
    }
    if (rc != SQLITE_DONE) return fromError(rc);
  }
  return ProbeWrite(false, std::move(loaded));
}

PrefStore::Attempt PrefStore::ProbeWrite(bool createTable, Values loaded) {
  // A store that reads fine may still refuse writes (read-only folder or file, another copy of
  // the game holding it): find out now, so the game hears once at start rather than at every
  // save. The write takes the store's write lock and makes its journal beside it, where every
  // such refusal shows. It is kept only when there is something to keep (a new table, an older
  // version): else it is rolled back, which leaves the file as it was without a sync of the
  // journal or the store, where a commit of the same bytes would wait for five.
  int version = -1;
  {
    Statement read(db_, "PRAGMA user_version");
    if (read.PrepareResult() == SQLITE_OK && read.Step() == SQLITE_ROW) version = read.Int(0);
  }
  const bool keep = createTable || version != kSchemaVersion;
  bool ok = Exec(db_, kJournalSetup) && Exec(db_, "BEGIN IMMEDIATE") &&
            (!createTable || Exec(db_, kCreateTable)) &&
            Exec(db_, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str()) &&
            Exec(db_, keep ? "COMMIT" : "ROLLBACK");
  if (!ok) {
    std::string reason = WriteFailure(db_, file_);
    if (sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
    return {Outcome::kReadOnly, reason, std::move(loaded)};
  }
  return {Outcome::kReady, {}, std::move(loaded)};
}

bool PrefStore::MoveAside(fs::path& movedTo, std::string& error) const {
  std::string base = file_.string() + ".damaged-" + Timestamp();
  int err = EEXIST;
  for (int n = 0; n < kMaxAsideNames && err == EEXIST; ++n) {
    movedTo = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    if (AnyExists(movedTo)) continue;
    err = RenameNoReplace(file_, movedTo);
  }
  if (err != 0) {
    error = "could not move it aside (" + std::string(std::strerror(err)) + ")";
    return false;
  }
  for (const char* sidecar : kSidecars) {
    fs::path from = WithSuffix(file_, sidecar);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    err = RenameNoReplace(from, WithSuffix(movedTo, sidecar));
    if (err != 0) {
      // The fresh store would take this file for its own: stay off the path altogether.
      error = "moved it to " + movedTo.string() + " but could not move " + from.string() + " (" +
              std::strerror(err) + ")";
      return false;
    }
  }
  return true;
}

void PrefStore::FallBackToMemory(std::string_view line, Values start) {
  CloseDb();
  openFailed_ = true;
  log_.Error(line);
  values_ = start;
  saved_ = std::move(start);
}

void PrefStore::CloseDb() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
}

std::int32_t PrefStore::GetInt(std::string_view key, std::int32_t fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool PrefStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void PrefStore::SetInt(std::string_view key, std::int32_t value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(key, value);
  }
}

PrefStore::FileStamp PrefStore::StampNow() const {
  struct stat info {};
  if (::stat(file_.c_str(), &info) != 0) return {};
  auto ns = [](const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(t.tv_nsec);
  };
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::int64_t>(info.st_size), ns(info.st_mtim), ns(info.st_ctim)};
}

bool PrefStore::StartAfresh(const std::string& what, Attempt there) {
  // The file under the store went, was replaced or went bad while the game ran: a cleaner, the
  // player, another program, a failing disk. Writing on into it (or into the unlinked file) would
  // lose everything at exit, so the store starts again at its path and takes every value in
  // memory there. What stands there and is no store is kept aside, as Open() keeps it.
  std::string head = "prefs: " + file_.string() + " " + what + " while the game ran";
  Values keep = values_;
  std::string moved;
  if (there.outcome == Outcome::kDamaged) {
    head += " and is no longer a usable preference store (" + there.reason + ")";
    fs::path movedTo;
    std::string error;
    if (!MoveAside(movedTo, error)) {
      FallBackToMemory(head + "; " + error + "; keeping preferences in memory only", keep);
      return false;
    }
    moved = "moved it to " + movedTo.string() + " and ";
    there = OpenDatabase();
  }
  if (there.outcome != Outcome::kReady) {
    FallBackToMemory(head + "; " + moved + "a fresh store could not be started there (" +
                         there.reason + "); keeping preferences in memory only",
                     keep);
    return false;
  }
  log_.Error(head + "; " + moved + "started a fresh store there with every value in memory");
  saved_ = std::move(there.loaded);
  values_ = std::move(keep);
  RecordsToRewrite();
  return WriteAll(false);
}

bool PrefStore::Recheck() {
  // Something else wrote to the file since this store did (another copy of the game, the
  // games-services table beside ours, a tool, or damage), so whatever SQLite remembers of it may
  // be stale. It is judged afresh as Open() judges it, on a new connection, before anything is
  // written into it.
  sqlite3* mine = std::exchange(db_, nullptr);
  sqlite3_stmt* upsert = std::exchange(upsert_, nullptr);
  Attempt again = OpenDatabase(true);
  if (again.outcome != Outcome::kReady && again.outcome != Outcome::kDamaged) {
    // It cannot be judged just now (locked, unreadable): the save tries on the old connection
    // and says why if it fails; the next save looks again.
    db_ = mine;
    upsert_ = upsert;
    return WriteAll(false);
  }
  sqlite3_finalize(upsert);
  sqlite3_close(mine);
  if (again.outcome == Outcome::kDamaged) return StartAfresh("was damaged", std::move(again));
  saved_ = std::move(again.loaded);
  RecordsToRewrite();
  return WriteAll(false);
}

bool PrefStore::Save() {
  if (db_ == nullptr) {
    saved_ = values_;
    return !openFailed_;
  }
  FileStamp now = StampNow();
  if (!now.SameFile(stamp_)) {
    CloseDb();
    return StartAfresh(now.size < 0 ? "was moved or deleted" : "was replaced", OpenDatabase());
  }
  if (now != stamp_) return Recheck();
  // The file is as this store left it and holds every value and record in memory already: a
  // transaction would write the same bytes and wait for the same syncs (the menu saves at
  // every visit), so the disk is left alone.
  if (NothingToWrite()) return true;
  return WriteAll(true);
}

bool PrefStore::NothingToWrite() const {
  return values_ == saved_ && dirtyRecords_.empty() && !allRecordsDirty_ &&
         recordsTable_ != RecordsTable::kBroken;
}

bool PrefStore::WriteAll(bool mayRecheck) {
  bool ok = Exec(db_, "BEGIN IMMEDIATE");
  if (ok && upsert_ == nullptr) {
    ok = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) ==
         SQLITE_OK;
  }
  for (auto it = values_.begin(); ok && it != values_.end(); ++it) {
    // Keys come from outside the engine, so they only ever travel as bound parameters.
    ok = sqlite3_bind_text64(upsert_, 1, it->first.data(), it->first.size(), SQLITE_STATIC,
                             SQLITE_UTF8) == SQLITE_OK &&
         sqlite3_bind_int(upsert_, 2, it->second) == SQLITE_OK &&
         sqlite3_step(upsert_) == SQLITE_DONE;
    sqlite3_reset(upsert_);
  }
  // The bound key points into the map, which may change before the next save.
  if (upsert_ != nullptr) sqlite3_clear_bindings(upsert_);
  ok = ok && WriteRecords() && Exec(db_, "COMMIT");
  if (!ok) return WriteFailed(mayRecheck);
  lastSaveError_.clear();
  saved_ = values_;
  stamp_ = StampNow();
  RecordsWritten();
  return true;
}

bool PrefStore::WriteFailed(bool mayRecheck) {
  int extended = sqlite3_extended_errcode(db_);
  std::string reason = WriteFailure(db_, file_);
  if (sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
  FileStamp now = StampNow();
  // Gone between the check in Save() and the write.
  if (extended == SQLITE_READONLY_DBMOVED || !now.SameFile(stamp_)) {
    CloseDb();
    return StartAfresh(now.size < 0 ? "was moved or deleted" : "was replaced", OpenDatabase());
  }
  // Damage that left the file's times alone (a failing disk) shows up only as a failed write.
  // A lock held by someone else is no damage, and looking again would only wait once more.
  int primary = extended & 0xff;
  if (mayRecheck && primary != SQLITE_BUSY && primary != SQLITE_LOCKED) return Recheck();
  std::string line =
      "prefs: could not save to " + file_.string() + " (" + reason + "); the values stay in memory";
  // A cause that lasts (a full disk) fails every save alike: say it once until a save works.
  if (line != lastSaveError_) log_.Error(line);
  lastSaveError_ = std::move(line);
  return false;
}

fs::path DefaultPrefsPath(std::string_view appFolder) {
  fs::path base;
  // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && fs::path(dataHome).is_absolute()) {
    base = dataHome;
  } else {
    fs::path home;
    const char* homeVar = std::getenv("HOME");
    if (homeVar != nullptr && fs::path(homeVar).is_absolute()) {
      home = homeVar;
    } else {
      // Without HOME (started from a bare service environment) ask the user database.
      passwd entry{};
      passwd* found = nullptr;
      std::vector<char> buffer(16384);
      if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
          found != nullptr && found->pw_dir != nullptr && fs::path(found->pw_dir).is_absolute()) {
        home = found->pw_dir;
      }
    }
    // No home at all: an empty path, which Open() refuses, rather than a file in whatever folder
    // the game happened to start in.
    if (home.empty()) return {};
    base = home / ".local" / "share";
  }
  return base / appFolder / "prefs.sqlite";
}

}  // namespace engine
