// The preference store's records: byte strings by key in a table of their own, beside the
// integers and saved with them.
#include <sqlite3.h>

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace engine {

namespace {

constexpr const char* kCreateRecords =
    "CREATE TABLE records (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)";
constexpr const char* kUpsertRecord = "INSERT OR REPLACE INTO records (key, value) VALUES (?1, ?2)";
constexpr const char* kDeleteRecord = "DELETE FROM records WHERE key = ?1";

struct Finalize {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, Finalize>;

Stmt Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    return nullptr;
  }
  return Stmt(s);
}

bool Run(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Keys and bytes come from outside the engine, so they only ever travel as bound parameters.
bool BindText(sqlite3_stmt* s, int at, std::string_view text) {
  return sqlite3_bind_text64(s, at, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
         SQLITE_OK;
}

}  // namespace

const std::string* PrefStore::GetRecord(std::string_view key) const {
  auto it = records_.find(key);
  return it == records_.end() ? nullptr : &it->second;
}

void PrefStore::SetRecord(std::string_view key, std::string bytes) {
  auto it = records_.find(key);
  if (it != records_.end()) {
    if (it->second == bytes) return;
    it->second = std::move(bytes);
  } else {
    records_.emplace(key, std::move(bytes));
  }
  dirtyRecords_.emplace(key);
}

void PrefStore::EraseRecord(std::string_view key) {
  auto it = records_.find(key);
  if (it == records_.end()) return;
  records_.erase(it);
  dirtyRecords_.emplace(key);
}

PrefStore::RecordsTable PrefStore::CheckRecordsTable(std::string& problem) const {
  Stmt shape = Prepare(db_,
                       "SELECT group_concat(name || ':' || type || ':' || pk, ',') FROM "
                       "pragma_table_info('records')");
  std::string columns;
  if (shape && sqlite3_step(shape.get()) == SQLITE_ROW) {
    if (const unsigned char* text = sqlite3_column_text(shape.get(), 0))
      columns = reinterpret_cast<const char*>(text);
  }
  if (columns.empty()) return RecordsTable::kAbsent;  // the first save with records makes it
  if (sqlite3_stricmp(columns.c_str(), "key:TEXT:1,value:BLOB:0") != 0) {
    problem = "the table has the wrong columns";
    return RecordsTable::kBroken;
  }
  return RecordsTable::kReady;
}

void PrefStore::LoadRecords() {
  // Called with a store that has just opened and passed its checks.
  std::string problem;
  recordsTable_ = CheckRecordsTable(problem);
  Records loaded;
  if (recordsTable_ == RecordsTable::kReady) {
    if (Stmt rows = Prepare(db_, "SELECT key, value FROM records"); !rows) {
      problem = sqlite3_errmsg(db_);
    } else {
      int rc = SQLITE_OK;
      while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT ||
            sqlite3_column_type(rows.get(), 1) != SQLITE_BLOB) {
          problem = "a stored record is not of the right type";
          break;
        }
        auto key = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
        int keyBytes = sqlite3_column_bytes(rows.get(), 0);
        auto value = static_cast<const char*>(sqlite3_column_blob(rows.get(), 1));
        int valueBytes = sqlite3_column_bytes(rows.get(), 1);
        loaded.emplace(std::string(key, static_cast<std::size_t>(keyBytes)),
                       value ? std::string(value, static_cast<std::size_t>(valueBytes)) : std::string());
      }
      if (problem.empty() && rc != SQLITE_DONE) problem = sqlite3_errmsg(db_);
    }
  }
  if (!problem.empty()) {
    // Records are extras (recorded runs): losing them must never cost the preferences, so the
    // table alone starts afresh at the next save.
    log_.Error("prefs: the records in " + file_.string() + " cannot be read (" + problem +
               "); they start afresh");
    recordsTable_ = RecordsTable::kBroken;
    return;
  }
  records_ = std::move(loaded);
}

void PrefStore::RecordsToRewrite() {
  // A file this store did not leave as it is now (a fresh one, or one written by someone else):
  // every record in memory goes into it, whatever its table holds.
  std::string problem;
  recordsTable_ = db_ ? CheckRecordsTable(problem) : RecordsTable::kAbsent;
  allRecordsDirty_ = true;
}

bool PrefStore::WriteRecords() {
  // Inside the caller's transaction, which may still roll back: the table counts as made only
  // once it commits (RecordsWritten).
  tableAfterWrite_ = recordsTable_;
  if (recordsTable_ != RecordsTable::kReady) {
    if (records_.empty() && dirtyRecords_.empty() && recordsTable_ == RecordsTable::kAbsent)
      return true;  // nothing to keep: no table until there is
    if (recordsTable_ == RecordsTable::kBroken && !Run(db_, "DROP TABLE records")) return false;
    if (!Run(db_, kCreateRecords)) return false;
    tableAfterWrite_ = RecordsTable::kReady;
    allRecordsDirty_ = true;
  }
  Stmt upsert = Prepare(db_, kUpsertRecord);
  Stmt erase = Prepare(db_, kDeleteRecord);
  if (!upsert || !erase) return false;
  auto put = [&](const std::string& key, const std::string& bytes) {
    bool ok = BindText(upsert.get(), 1, key) &&
              sqlite3_bind_blob64(upsert.get(), 2, bytes.data(), bytes.size(), SQLITE_STATIC) ==
                  SQLITE_OK &&
              sqlite3_step(upsert.get()) == SQLITE_DONE;
    sqlite3_reset(upsert.get());
    return ok;
  };
  if (allRecordsDirty_) {
    if (!Run(db_, "DELETE FROM records")) return false;
    for (const auto& [key, bytes] : records_)
      if (!put(key, bytes)) return false;
    return true;
  }
  for (const std::string& key : dirtyRecords_) {
    if (const std::string* bytes = GetRecord(key)) {
      if (!put(key, *bytes)) return false;
      continue;
    }
    bool ok = BindText(erase.get(), 1, key) && sqlite3_step(erase.get()) == SQLITE_DONE;
    sqlite3_reset(erase.get());
    if (!ok) return false;
  }
  return true;
}

void PrefStore::RecordsWritten() {
  dirtyRecords_.clear();
  allRecordsDirty_ = false;
  recordsTable_ = tableAfterWrite_;
  ++writeCount_;
}

bool PrefStore::SaveRecords() {
  if (db_ == nullptr) return !openFailed_;
  if (dirtyRecords_.empty() && !allRecordsDirty_) return true;
  // A file that went or changed under the store is Save()'s to mend, integers and all.
  if (StampNow() != stamp_) return Save();
  bool ok = Run(db_, "BEGIN IMMEDIATE") && WriteRecords() && Run(db_, "COMMIT");
  if (!ok) return WriteFailed(true);
  lastSaveError_.clear();
  stamp_ = StampNow();
  RecordsWritten();
  return true;
}

}  // namespace engine
