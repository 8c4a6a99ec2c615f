// The preference store's records: kept in a table of their own in the same file, saved with the
// integers or alone, and never at the cost of an integer when their table is not as it should be.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Log;
using engine::PrefStore;

// Runs SQL over a connection of its own, behind the store's back. A failed ASSERT_EQ ends only
// this function, not the test that called it.
void Sql(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

int Errors(const Log& log) {
  int n = 0;
  for (const auto& line : log.Lines()) n += line.level == engine::LogLevel::kError ? 1 : 0;
  return n;
}

class PrefRecords : public ::testing::Test {
 protected:
  // Declared before file, whose initializer asks it for the path; members are built in this order.
  testing_support::TempFolder folder{"helix-pref-records"};
  std::string file = folder.File("prefs.sqlite");
};

TEST_F(PrefRecords, AreKeptBesideTheIntegersAcrossAReopen) {
  // The length is given because the literal starts with a zero byte, and without it the string
  // would be empty. It counts 3 escaped bytes and the 7 of " binary".
  std::string bytes("\0\x01\xff binary", 10);
  {
    Log log;
    PrefStore store(log);
    ASSERT_TRUE(store.Open(file));
    store.SetInt("score", 4);
    store.SetRecord("runs/1", bytes);
    store.SetRecord("runs/2", "two");
    store.SetRecord("gone", "soon");
    ASSERT_TRUE(store.Save());
    // The first save has put these rows in the file, so the second has to delete one and replace
    // another, not just add.
    store.EraseRecord("gone");
    store.SetRecord("runs/2", "two, again");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Errors(log), 0);
  }
  Log log;
  PrefStore store(log);
  ASSERT_TRUE(store.Open(file));
  EXPECT_EQ(store.GetInt("score"), 4);
  ASSERT_TRUE(store.GetRecord("runs/1"));
  EXPECT_EQ(*store.GetRecord("runs/1"), bytes);
  EXPECT_EQ(*store.GetRecord("runs/2"), "two, again");
  EXPECT_FALSE(store.GetRecord("gone"));
  EXPECT_EQ(store.CurrentRecords().size(), 2u);
}

TEST_F(PrefRecords, SavingThemAloneLeavesTheIntegersAsLastSaved) {
  {
    Log log;
    PrefStore store(log);
    ASSERT_TRUE(store.Open(file));
    store.SetInt("bestscore", 10);
    ASSERT_TRUE(store.Save());
    // Never saved: 11 exists in memory only, so the reopen below must find 10.
    store.SetInt("bestscore", 11);
    store.SetRecord("runs/3", "run");
    std::uint64_t writes = store.WriteCount();
    ASSERT_TRUE(store.SaveRecords());
    EXPECT_EQ(store.WriteCount(), writes + 1);
    EXPECT_EQ(store.Saved().at("bestscore"), 10);
    // Nothing new: nothing written.
    ASSERT_TRUE(store.SaveRecords());
    EXPECT_EQ(store.WriteCount(), writes + 1);
  }
  Log log;
  PrefStore store(log);
  ASSERT_TRUE(store.Open(file));
  EXPECT_EQ(store.GetInt("bestscore"), 10);
  ASSERT_TRUE(store.GetRecord("runs/3"));
}

TEST_F(PrefRecords, ATableNotAsItShouldBeStartsAfreshAndCostsNoInteger) {
  struct Case {
    const char* what;
    const char* sql;
  };
  // SQLite converts neither text put in a BLOB column nor bytes put in a TEXT one, so the last two
  // tables have the right columns but hold a value of the wrong type.
  const Case cases[] = {
      {"wrong columns", "CREATE TABLE records (name TEXT, data BLOB)"},
      {"a text value", "CREATE TABLE records (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL);"
                       "INSERT INTO records VALUES ('a', 'text, not bytes')"},
      {"a key of bytes", "CREATE TABLE records (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL);"
                       "INSERT INTO records VALUES (x'01', x'00')"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(file);
    {
      Log log;
      PrefStore store(log);
      ASSERT_TRUE(store.Open(file));
      store.SetInt("CurrentLevelIndex", 28);
      ASSERT_TRUE(store.Save());
    }
    // The store above is closed by now. Its save held no records and must not have made a records
    // table, or the plain CREATE TABLE would fail.
    Sql(file, c.sql);
    Log log;
    PrefStore store(log);
    ASSERT_TRUE(store.Open(file)) << c.what;
    EXPECT_EQ(Errors(log), 1) << c.what;
    EXPECT_EQ(store.GetInt("CurrentLevelIndex"), 28) << c.what;
    EXPECT_TRUE(store.CurrentRecords().empty()) << c.what;
    store.SetRecord("runs/1", "kept");
    ASSERT_TRUE(store.Save()) << c.what;
    PrefStore again(log);
    ASSERT_TRUE(again.Open(file));
    // The log is shared with the store before, so a count still at 1 means this open reported no
    // error: the save above left a table that reads back.
    EXPECT_EQ(Errors(log), 1) << c.what;
    EXPECT_EQ(again.GetInt("CurrentLevelIndex"), 28) << c.what;
    ASSERT_TRUE(again.GetRecord("runs/1")) << c.what;
    EXPECT_EQ(again.CurrentRecords().size(), 1u) << c.what;
  }
}

TEST_F(PrefRecords, AFileDeletedWhileTheGameRunsGetsEveryRecordBack) {
  Log log;
  PrefStore store(log);
  ASSERT_TRUE(store.Open(file));
  store.SetRecord("runs/1", "one");
  store.SetRecord("runs/2", "two");
  ASSERT_TRUE(store.Save());
  std::filesystem::remove(file);
  // Only this record is new since the last save, but the file is gone, so writing just the change
  // would lose runs/1 and runs/2.
  store.SetRecord("runs/3", "three");
  // Saving the records alone starts the store afresh too, with everything in memory.
  ASSERT_TRUE(store.SaveRecords());
  PrefStore again(log);
  ASSERT_TRUE(again.Open(file));
  EXPECT_EQ(again.CurrentRecords().size(), 3u);
}

TEST_F(PrefRecords, AStoreInMemoryKeepsThemInMemory) {
  Log log;
  PrefStore store(log);
  // Open was never called, so there is no file; both saves must still succeed and log no error.
  store.SetRecord("runs/1", "one");
  EXPECT_TRUE(store.SaveRecords());
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(*store.GetRecord("runs/1"), "one");
  EXPECT_EQ(Errors(log), 0);
}

}  // namespace
