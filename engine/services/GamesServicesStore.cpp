/*
 * Keeps unlocked achievements and best scores in memory and copies each change into an SQLite
 * table while a database is open. Queries are answered from memory; the table's rows are loaded
 * only by Open, which merges them with what was gathered before. Unlock and SubmitScore change
 * memory first and then call Write, so a failed write loses nothing for the rest of the run.
 */
#include "engine/services/GamesServicesStore.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

// One row per achievement unlocked and per leaderboard with a score. `seq` keeps the unlock order.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS games_services ("
    "kind TEXT NOT NULL, id TEXT NOT NULL, value INTEGER NOT NULL, seq INTEGER NOT NULL, "
    "PRIMARY KEY (kind, id))";
constexpr const char* kLoad = "SELECT kind, id, value FROM games_services ORDER BY seq";
// A written row takes one more than the highest seq in the table, or 1 when the table is empty, so
// ORDER BY seq returns achievements in the order they were written. A better score replaces its
// row and takes a new seq as well, which has no effect because scores load into a map.
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO games_services (kind, id, value, seq) VALUES (?1, ?2, ?3, "
    "(SELECT coalesce(max(seq), 0) + 1 FROM games_services))";
constexpr const char* kAchievement = "achievement";
constexpr const char* kLeaderboard = "leaderboard";
// The preference store may be saving at the same moment; wait for it a little, as it does.
constexpr int kBusyTimeoutMs = 250;

std::string Column(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  if (!text) return {};
  // The length is asked for after the text, so it counts the bytes of the form just returned.
  return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))};
}

}  // namespace

// Closing a null handle does nothing, so a store that stayed in memory needs no check.
GamesServicesStore::~GamesServicesStore() { sqlite3_close(db_); }

bool GamesServicesStore::Open(const std::filesystem::path& file) {
  sqlite3_close(db_);
  db_ = nullptr;
  // The new handle stays local until the table has loaded, so each failure path leaves db_ null
  // and the lists in memory as they were.
  sqlite3* db = nullptr;
  // No SQLITE_OPEN_CREATE: the preference store makes the file; without it there is none to share.
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  std::string error;
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr) != SQLITE_OK) error = sqlite3_errmsg(db);
  } else {
    // A failed open usually still yields a handle that carries the message; without one, only the
    // result code can be turned into text.
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  }
  std::vector<std::string> unlocked;
  std::map<std::string, std::int64_t, std::less<>> best;
  if (error.empty()) {
    sqlite3_stmt* load = nullptr;
    rc = sqlite3_prepare_v2(db, kLoad, -1, &load, nullptr);
    // After each row rc goes back to SQLITE_OK so that the loop condition steps again. The loop
    // therefore ends with SQLITE_DONE after a full read, or with the code of the prepare or step
    // that failed.
    while (rc == SQLITE_OK && (rc = sqlite3_step(load)) == SQLITE_ROW) {
      std::string kind = Column(load, 0), id = Column(load, 1);
      if (kind == kAchievement) unlocked.push_back(id);
      if (kind == kLeaderboard) best[id] = sqlite3_column_int64(load, 2);
      rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
    sqlite3_finalize(load);
  }
  if (!error.empty()) {
    // The handle has to be closed even when opening it failed, and only after the error text has
    // been copied out of it.
    sqlite3_close(db);
    log_.Error("games services: cannot keep achievements in " + file.string() + " (" + error +
               "); they are kept in memory for this run");
    return false;
  }
  // Set before the merge below, because Write skips the file while db_ is null.
  db_ = db;
  // What was unlocked in memory before the file opened is not thrown away.
  for (const std::string& id : unlocked_)
    if (std::find(unlocked.begin(), unlocked.end(), id) == unlocked.end()) {
      // Goes after the ids from the file, in the list and by seq alike, so the order is the same
      // after a reload.
      unlocked.push_back(id);
      Write(kAchievement, id, 1);
    }
  // The higher score wins: 50 in memory against 40 in the file is kept and written, while 30 in
  // memory leaves the file's 40 alone.
  for (const auto& [id, score] : best_)
    if (auto it = best.find(id); it == best.end() || it->second < score) {
      best[id] = score;
      Write(kLeaderboard, id, score);
    }
  unlocked_ = std::move(unlocked);
  best_ = std::move(best);
  return true;
}

bool GamesServicesStore::Write(std::string_view kind, std::string_view id, std::int64_t value) {
  // A store in memory only has nothing to write, which counts as success.
  if (!db_) return true;
  sqlite3_stmt* upsert = nullptr;
  int rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert, nullptr);
  if (rc == SQLITE_OK) {
    // Lengths are passed because a string_view need not end in a null character; SQLITE_TRANSIENT
    // makes SQLite take its own copy of the bytes.
    sqlite3_bind_text(upsert, 1, kind.data(), static_cast<int>(kind.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert, 2, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(upsert, 3, value);
    rc = sqlite3_step(upsert);
  }
  sqlite3_finalize(upsert);
  if (rc == SQLITE_DONE) return true;
  // Kept in memory either way; the next change tries the file again.
  log_.Error("games services: cannot write " + std::string(kind) + " \"" + std::string(id) +
             "\": " + sqlite3_errmsg(db_));
  return false;
}

bool GamesServicesStore::Unlock(std::string_view achievementId) {
  if (IsUnlocked(achievementId)) return false;
  unlocked_.emplace_back(achievementId);
  Write(kAchievement, achievementId, 1);
  return true;
}

bool GamesServicesStore::IsUnlocked(std::string_view achievementId) const {
  return std::find(unlocked_.begin(), unlocked_.end(), achievementId) != unlocked_.end();
}

bool GamesServicesStore::SubmitScore(std::string_view leaderboardId, std::int64_t score) {
  auto it = best_.find(leaderboardId);
  // An equal score is not a new best, so repeating one causes no write.
  if (it != best_.end() && it->second >= score) return false;
  best_[std::string(leaderboardId)] = score;
  Write(kLeaderboard, leaderboardId, score);
  return true;
}

std::optional<std::int64_t> GamesServicesStore::Best(std::string_view leaderboardId) const {
  auto it = best_.find(leaderboardId);
  if (it == best_.end()) return std::nullopt;
  return it->second;
}

}  // namespace engine
