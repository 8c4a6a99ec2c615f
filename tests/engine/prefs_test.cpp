/*
 * Drives PrefStore against real files in a temporary folder and judges it from three sides: the
 * values it holds in memory, the values a second store reads back from disk, and the error lines
 * in its log. Tests usually save through one store, then disturb the file with raw bytes, SQL,
 * deletion, locks, immutable flags, lost permissions or SIGKILL, and then save or open again.
 * Scenario tables pair a case name with a function that does the disturbing, and one parameterised
 * test runs the whole table. Work that needs lost rights or a sudden death runs in a forked child,
 * which reports through a pipe or its exit status. The last tests check only how the default path
 * is derived from the environment.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::PrefStore;

// A fresh folder under the test temp folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::path(testing::TempDir()) / "helix-prefs-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp overwrites the XXXXXX in place and reads a C string, so it needs a writable buffer
    // with its own terminator; the iterators copy only the characters.
    name.push_back('\0');
    // ADD_FAILURE rather than ASSERT, because the ASSERT macros return from the function and
    // cannot be used in a constructor.
    if (::mkdtemp(name.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path_ = name.data();
  }
  ~TempFolder() {
    std::error_code ec;
    // Tests may have taken write permission off the folder, and without it the entries inside
    // could not be unlinked. The error_code overloads keep this destructor from throwing on file
    // system errors.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  // A copy would own the same folder, and the first of the two to go would delete it under the
  // other.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// A file that cannot be opened reads as an empty string, so a missing file shows up in a
// comparison rather than as an exception.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates and rewrites an existing file in place, so the inode stays the same. The length is
// passed explicitly, which keeps embedded NUL bytes.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The seed makes the bytes repeatable from run to run, and different seeds give the tests
// distinguishable contents. The distribution works on int because the standard does not define it
// for char.
std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string out(count, '\0');
  for (char& c : out) c = static_cast<char>(byte(rng));
  return out;
}

// Picks out only the kError lines, in log order, so lines of other levels do not disturb the tests
// that demand exactly one error.
std::vector<std::string> ErrorLines(const Log& log) {
  std::vector<std::string> out;
  for (const auto& line : log.Lines()) {
    if (line.level == LogLevel::kError) out.push_back(line.text);
  }
  return out;
}

// Lists bare names, one level deep. The set makes comparisons independent of the order in which
// the file system returns entries.
std::set<std::string> FolderEntries(const fs::path& folder) {
  std::set<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) out.insert(entry.path().filename());
  return out;
}

// Runs SQL straight on a file, for making stores the engine would never write itself.
void RunSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // sqlite3_open creates a missing file, so this helper can also start a database from nothing.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before sqlite3_free releases the buffer it came from.
  std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  // Checked last because a failed ASSERT returns at once and would skip the free and the close. It
  // leaves only this helper, so a caller that must stop has to ask HasFatalFailure.
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Gives each test its own log and folder. Stores within one test usually share log_, so the error
// counts checked on it add up over all of them.
class PrefStoreTest : public testing::Test {
 protected:
  PrefStoreTest() { log_.SetEcho(false); }

  // Only a path: the file does not exist until a store opens it or a test writes it.
  fs::path File() const { return dir_.Path() / "prefs.sqlite"; }

  // What a later run of the game would read from `file`.
  static PrefStore::Values Reopened(const fs::path& file) {
    // A separate log, so that reading back does not add lines to log_ and upset the counts a test
    // makes there.
    Log log;
    log.SetEcho(false);
    PrefStore store(log);
    // EXPECT rather than ASSERT, since a function that returns a value cannot use the ASSERT
    // macros.
    EXPECT_TRUE(store.Open(file));
    EXPECT_EQ(ErrorLines(log), std::vector<std::string>{});
    return store.Current();
  }

  Log log_;
  TempFolder dir_;
};

TEST_F(PrefStoreTest, ValuesSurviveReopen) {
  // The keys probe how text reaches the database: the quote would break SQL built by pasting
  // strings together, and the last key would be cut to "nul" if it were handled as a C string. Its
  // length is given as 10 (3 + 1 + 6) because the std::string constructor would otherwise stop at
  // the NUL as well.
  const PrefStore::Values values = {
      {"best_score", 48210},
      {"Best_Score", -7},  // keys are case-sensitive
      {"min", std::numeric_limits<std::int32_t>::min()},
      {"max", std::numeric_limits<std::int32_t>::max()},
      {"zero", 0},
      {"", 5},
      {"skin \xC3\xA9toile", 3},
      {"'); DROP TABLE prefs; --", 9},
      {std::string("nul\0inside", 10), 11},
  };
  {
    PrefStore store(log_);
    ASSERT_TRUE(store.Open(File()));
    EXPECT_TRUE(store.IsDurable());
    for (const auto& [key, value] : values) store.SetInt(key, value);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(Reopened(File()), values);

  // A later save replaces the values rather than adding to them.
  {
    PrefStore store(log_);
    ASSERT_TRUE(store.Open(File()));
    // Right after Open, Saved already holds what was on disk, before this instance has saved
    // anything.
    EXPECT_EQ(store.Saved(), values);
    store.SetInt("best_score", 50000);
    ASSERT_TRUE(store.Save());
  }
  PrefStore::Values expected = values;
  // Only this entry changes; "Best_Score" must stay at -7, and the other keys must come through a
  // save that did not touch them.
  expected["best_score"] = 50000;
  EXPECT_EQ(Reopened(File()), expected);
  EXPECT_EQ(ErrorLines(log_), std::vector<std::string>{});
}

// A stored 0 is the telling case: a lookup that took 0 for "missing" would answer with the
// fallback 1.
TEST_F(PrefStoreTest, ReadsFallBackOnlyForMissingKeys) {
  PrefStore store(log_);
  ASSERT_TRUE(store.Open(File()));
  EXPECT_EQ(store.GetInt("sound_on"), 0);
  EXPECT_EQ(store.GetInt("sound_on", 1), 1);
  EXPECT_FALSE(store.HasKey("sound_on"));

  store.SetInt("sound_on", 0);
  EXPECT_TRUE(store.HasKey("sound_on"));
  EXPECT_EQ(store.GetInt("sound_on", 1), 0);
  EXPECT_FALSE(store.HasKey("Sound_on"));
  EXPECT_EQ(store.GetInt("Sound_on", 1), 1);
}

// Keeps three views apart: GetInt and Current follow SetInt at once, Saved moves only with a
// successful Save, and the file is read through a second store.
TEST_F(PrefStoreTest, WritesAreSeenAtOnceButDurableOnlyAfterSave) {
  PrefStore store(log_);
  ASSERT_TRUE(store.Open(File()));
  store.SetInt("level", 1);
  ASSERT_TRUE(store.Save());

  store.SetInt("level", 2);
  store.SetInt("coins", 30);
  EXPECT_EQ(store.GetInt("level"), 2);
  EXPECT_EQ(store.Current(), (PrefStore::Values{{"coins", 30}, {"level", 2}}));
  EXPECT_EQ(store.Saved(), (PrefStore::Values{{"level", 1}}));
  // The second store opens the file while the first is still open, so this also shows that an idle
  // store holds no lock that would keep readers out.
  EXPECT_EQ(Reopened(File()), (PrefStore::Values{{"level", 1}}));

  ASSERT_TRUE(store.Save());
  EXPECT_EQ(store.Saved(), store.Current());
  EXPECT_EQ(Reopened(File()), (PrefStore::Values{{"coins", 30}, {"level", 2}}));
}

// Without Open there is no file to fail on, so Save returns true and Saved catches up, while
// IsDurable stays false. A store whose Open failed behaves differently: its Save returns false.
TEST_F(PrefStoreTest, NeverOpenedStoreSavesInMemory) {
  PrefStore store(log_);
  store.SetInt("music_on", 1);
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.IsDurable());
  EXPECT_TRUE(store.File().empty());
  EXPECT_EQ(store.Saved(), (PrefStore::Values{{"music_on", 1}}));
  EXPECT_TRUE(log_.Lines().empty());
}

// The file or its whole folder going while the game runs (a cleaner, the player, an unplugged
// drive coming back): the next save starts the store afresh at its path with everything in memory,
// and says so once.
struct VanishCase {
  const char* name;
  std::function<void(const fs::path& folder)> remove;
};
// gtest finds this overload through the parameter's namespace and prints the case name; without it
// a failure would show the struct as raw bytes.
void PrintTo(const VanishCase& c, std::ostream* os) {
  *os << c.name;
}
// The move differs from the deletions in that the old file lives on under another name. A database
// handle opened earlier would still lead to old.sqlite, so a save through it could look successful
// while nothing appears at the store's path.
const VanishCase kVanishCases[] = {
    {"FileDeleted", [](const fs::path& folder) { fs::remove(folder / "prefs.sqlite"); }},
    {"FolderDeleted", [](const fs::path& folder) { fs::remove_all(folder); }},
    {"FileMovedAway",
     [](const fs::path& folder) { fs::rename(folder / "prefs.sqlite", folder / "old.sqlite"); }},
};

// PrefStoreTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PrefStoreVanishTest : public PrefStoreTest, public testing::WithParamInterface<VanishCase> {};

TEST_P(PrefStoreVanishTest, NextSaveStartsAfreshWithEverythingInMemory) {
  fs::path folder = dir_.Path() / "profile";
  fs::path file = folder / "prefs.sqlite";
  PrefStore store(log_);
  // Nothing has made the "profile" folder yet, so Open has to create it along with the file.
  ASSERT_TRUE(store.Open(file));
  store.SetInt("level", 1);
  // This key is not set again after the file vanishes. Finding it in the new file proves that the
  // save wrote everything in memory and not just the changed keys.
  store.SetInt("bestscore", 9);
  ASSERT_TRUE(store.Save());

  GetParam().remove(folder);
  store.SetInt("level", 2);
  EXPECT_TRUE(store.Save());
  store.SetInt("score", 3);
  // The second change and the repeated saves go to the new file and must add no error line to the
  // one from the first save.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(store.Save());

  const PrefStore::Values expected{{"bestscore", 9}, {"level", 2}, {"score", 3}};
  EXPECT_EQ(store.Saved(), expected);
  EXPECT_EQ(Reopened(file), expected);
  std::vector<std::string> errors = ErrorLines(log_);
  // ASSERT, because the next check indexes the first element.
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  EXPECT_NE(errors[0].find(file.string() + " was moved or deleted while the game ran"),
            std::string::npos)
      << errors[0];
}

// The generator turns the case name into part of the test name, so names in the table must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(PrefsVanish, PrefStoreVanishTest, testing::ValuesIn(kVanishCases),
                         [](const testing::TestParamInfo<VanishCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(PrefStoreTest, VanishedStoreThatCannotBeMadeAgainKeepsValuesAndSaysSoOnce) {
  fs::path folder = dir_.Path() / "profile";
  PrefStore store(log_);
  ASSERT_TRUE(store.Open(folder / "prefs.sqlite"));
  store.SetInt("level", 1);
  ASSERT_TRUE(store.Save());

  // The folder goes and a file takes its name: nothing can be made there.
  fs::remove_all(folder);
  // With a regular file at the folder's path, neither the folder nor anything below it can be
  // created, even by root.
  WriteBytes(folder, "not a folder");
  store.SetInt("level", 2);
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(store.GetInt("level"), 2);
  // Open had succeeded here, so durability is not fixed at opening: it is lost when the vanished
  // store cannot be started again.
  EXPECT_FALSE(store.IsDurable());
  std::vector<std::string> errors = ErrorLines(log_);
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("could not be started"), std::string::npos) << errors[0];
  // The store must not clear the obstacle away to make room for itself.
  EXPECT_EQ(ReadBytes(folder), "not a folder");
}

// Others writing to the file between saves (the games-services table beside ours, a second copy
// of the game) are no damage: the store looks at the file afresh and saves as ever, silently.
TEST_F(PrefStoreTest, OthersWritingToTheFileBetweenSavesIsNoDamage) {
  PrefStore store(log_);
  ASSERT_TRUE(store.Open(File()));
  store.SetInt("level", 1);
  ASSERT_TRUE(store.Save());

  // The file changes under the open store in three ways: a schema change here, then a row in the
  // foreign table, then a save by a second PrefStore.
  RunSql(File(), "CREATE TABLE games_services (kind TEXT, id TEXT, value INTEGER)");
  store.SetInt("level", 2);
  EXPECT_TRUE(store.Save());
  RunSql(File(), "INSERT INTO games_services VALUES ('unlock', 'a1', 1)");
  {
    PrefStore other(log_);
    ASSERT_TRUE(other.Open(File()));
    other.SetInt("coins", 5);
    ASSERT_TRUE(other.Save());
  }
  store.SetInt("level", 3);
  EXPECT_TRUE(store.Save());

  EXPECT_EQ(ErrorLines(log_), std::vector<std::string>{});
  // "coins" was set only through the other store, yet it survives this store's later save. A save
  // therefore must not wipe keys that someone else added, while "level" takes the latest value, 3.
  EXPECT_EQ(Reopened(File()), (PrefStore::Values{{"coins", 5}, {"level", 3}}));
  // The exact set also proves that no journal stayed behind and that nothing was moved aside as
  // damaged.
  EXPECT_EQ(FolderEntries(dir_.Path()), std::set<std::string>{"prefs.sqlite"});
}

TEST_F(PrefStoreTest, LastingSaveFailureIsSaidOnceUntilASaveWorks) {
  PrefStore store(log_);
  ASSERT_TRUE(store.Open(File()));
  store.SetInt("level", 1);
  ASSERT_TRUE(store.Save());

  // Another program holding the store locked fails every save the same way.
  auto lockAndSave = [&](int saves) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock immediately, whereas a plain BEGIN would wait for the first
    // statement that needs one and leave the saves free to succeed.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < saves; ++i) EXPECT_FALSE(store.Save());
    // The lock has to be gone before the lambda returns, since the test goes on to expect a
    // working save.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  };
  store.SetInt("level", 2);
  lockAndSave(3);
  // Three failures in a row with the same cause make one line, and Saved stays at the last state
  // that reached the file.
  EXPECT_EQ(ErrorLines(log_).size(), 1u);
  EXPECT_EQ(store.Saved(), (PrefStore::Values{{"level", 1}}));
  // This success arms the message again: the single failure that follows brings the count from 1
  // to 2.
  EXPECT_TRUE(store.Save());
  store.SetInt("level", 3);
  lockAndSave(1);
  EXPECT_EQ(ErrorLines(log_).size(), 2u);
  EXPECT_EQ(store.GetInt("level"), 3);
}

// A save with nothing new to write (the menu saves at every visit) leaves a file that is as the
// store left it alone: no transaction, no sync, nothing to wait for or to fail. The look at the
// file that every save begins with still runs, so a file that went, was replaced, went bad or
// was written by someone else is dealt with as by any save.
struct NothingNewCase {
  const char* name;
  std::function<void(const fs::path& file)> meanwhile;  // null: nothing happens to the file
  bool touched;   // the save has to write the file again
  bool damaged;   // and says so, once
};
void PrintTo(const NothingNewCase& c, std::ostream* os) {
  *os << c.name;
}
// Only damage is reported. A table added by someone else changes the file, so the save has to
// write again, but it does so silently.
const NothingNewCase kNothingNewCases[] = {
    {"Untouched", nullptr, false, false},
    {"Deleted", [](const fs::path& f) { fs::remove(f); }, true, true},
    {"ReplacedByGarbage", [](const fs::path& f) { WriteBytes(f, RandomBytes(4096, 7)); }, true, true},
    {"HeaderZeroed",
     [](const fs::path& f) {
       // Clears just the 100-byte SQLite database header and keeps the file's size and the rest of
       // its content, so a check of existence or size alone would not notice.
       std::string bytes = ReadBytes(f);
       std::fill_n(bytes.begin(), 100, '\0');
       WriteBytes(f, bytes);
     },
     true, true},
    {"AnotherTableWrittenBeside",
     [](const fs::path& f) { RunSql(f, "CREATE TABLE games_services (id TEXT)"); }, true, false},
};

class PrefStoreNothingNewTest : public PrefStoreTest,
                                public testing::WithParamInterface<NothingNewCase> {};

TEST_P(PrefStoreNothingNewTest, LeavesAnUntouchedFileAloneAndMendsAnyOther) {
  const NothingNewCase& c = GetParam();
  const PrefStore::Values values{{"bestscore", 41}, {"level", 7}};
  PrefStore store(log_);
  ASSERT_TRUE(store.Open(File()));
  for (const auto& [key, value] : values) store.SetInt(key, value);
  // A record is stored beside the integers so the test can tell whether rewriting a lost file
  // brings back both kinds of data.
  store.SetRecord("run", "bytes of a run");
  ASSERT_TRUE(store.Save());
  struct stat before {};
  ASSERT_EQ(::stat(File().c_str(), &before), 0);
  // Taken after the first save, so the later comparison counts only writes made by the save under
  // test.
  const std::uint64_t writes = store.WriteCount();

  // An empty std::function throws when called, hence the test for the null entry of the untouched
  // case.
  if (c.meanwhile) c.meanwhile(File());
  store.SetInt("level", 7);  // the same value again: nothing new
  {
    // Another program holding the store locked would make any write wait and fail.
    sqlite3* other = nullptr;
    // The lock is taken only where no write is due. In the other cases the save must write, and
    // the lock itself would make it fail.
    if (!c.touched) {
      ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    EXPECT_TRUE(store.Save());
    if (other) {
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
    }
  }

  EXPECT_EQ(store.Saved(), values);
  // "Untouched" must leave the counter where it was; "Deleted", for example, must raise it by
  // exactly one, so one save does not write twice.
  EXPECT_EQ(store.WriteCount(), writes + (c.touched ? 1 : 0));
  struct stat after {};
  ASSERT_EQ(::stat(File().c_str(), &after), 0);
  // The inode would reveal a replaced file, the modification time a rewrite in place, and the
  // change time also an alteration of the file's metadata.
  if (!c.touched) {
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
  }
  EXPECT_EQ(ErrorLines(log_).size(), c.damaged ? 1u : 0u) << testing::PrintToString(ErrorLines(log_));
  EXPECT_EQ(Reopened(File()), values);
  // Reopened returns only the integer values, so the record has to be read through another store.
  Log log;
  log.SetEcho(false);
  PrefStore again(log);
  ASSERT_TRUE(again.Open(File()));
  // GetRecord returns a pointer that is dereferenced next, so a null has to end the test here.
  ASSERT_NE(again.GetRecord("run"), nullptr);
  EXPECT_EQ(*again.GetRecord("run"), "bytes of a run");
}

INSTANTIATE_TEST_SUITE_P(PrefsNothingNew, PrefStoreNothingNewTest,
                         testing::ValuesIn(kNothingNewCases),
                         [](const testing::TestParamInfo<NothingNewCase>& param) {
                           return std::string(param.param.name);
                         });

// --- Files that are not a store ------------------------------------------------------------

struct DamageCase {
  const char* name;
  // Leaves a file at the given path that Open must treat as damaged. Its own ASSERT failures do
  // not stop the calling test.
  std::function<void(const fs::path&)> make;
};
void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

// Writes a valid store and closes it on return, so the caller can patch the file freely. The keys
// end in their index, which the SQL cases use to pick a row. Each key is 105 to 107 characters for
// up to 400 keys, so 400 of them hold about 42,000 bytes of key text.
void MakeRealStore(const fs::path& file, int keys) {
  Log log;
  log.SetEcho(false);
  PrefStore store(log);
  ASSERT_TRUE(store.Open(file));
  // Long keys so that the store spans many pages.
  for (int i = 0; i < keys; ++i)
    store.SetInt("key-" + std::string(100, 'k') + std::to_string(i), i);
  ASSERT_TRUE(store.Save());
}

void Truncate(const fs::path& file, std::uintmax_t size) {
  fs::resize_file(file, size);
}

// The damage runs from bytes that are no database at all, through valid databases with the wrong
// tables or values, to real stores with broken structure. Each kind gets past some simpler check,
// so Open cannot rely on the header or on a successful query alone.
const DamageCase kDamageCases[] = {
    {"GarbageBytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(4096, 1)); }},
    {"SqliteHeaderThenGarbage",
     [](const fs::path& f) {
       // The signature is 16 bytes including its NUL, so the length is given explicitly; 16 + 4080
       // makes 4096 bytes in all.
       WriteBytes(f, std::string("SQLite format 3\0", 16) + RandomBytes(4080, 2));
     }},
    {"OtherTablesOnly",
     [](const fs::path& f) { RunSql(f, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
    {"PrefsTableWithWrongColumns",
     [](const fs::path& f) {
       RunSql(f, "CREATE TABLE prefs (key TEXT, value TEXT); INSERT INTO prefs VALUES ('a', 'b')");
     }},
    {"TextValue",
     [](const fs::path& f) {
       MakeRealStore(f, 3);
       // With indexes 0, 1 and 2 the pattern matches one key only. The two sound rows do not
       // rescue the file: the test expects a store with no values.
       RunSql(f, "UPDATE prefs SET value = 'loud' WHERE key LIKE '%1'");
     }},
    {"RealValue",
     [](const fs::path& f) {
       MakeRealStore(f, 3);
       // 2.5 has no exact integer form, so SQLite keeps it as a real even in a column with integer
       // affinity.
       RunSql(f, "UPDATE prefs SET value = 2.5 WHERE key LIKE '%1'");
     }},
    {"ValueBeyond32Bits",
     [](const fs::path& f) {
       MakeRealStore(f, 3);
       // 4294967296 is 2 to the power 32. Cut to 32 bits it would read as 0, a believable value,
       // so the range has to be checked before narrowing.
       RunSql(f, "UPDATE prefs SET value = 4294967296 WHERE key LIKE '%1'");
     }},
    {"FreelistCountWrong",
     [](const fs::path& f) {
       // Every row still reads back; only a full check sees that the next save would go wrong.
       MakeRealStore(f, 3);
       // Opening for both input and output keeps the existing content; an output-only stream would
       // truncate the file.
       std::fstream patch(f, std::ios::binary | std::ios::in | std::ios::out);
       // Offset 36 of the SQLite header holds the number of free pages as a big-endian 32-bit
       // integer, so the four bytes written next claim five.
       patch.seekp(36);
       patch.write("\0\0\0\5", 4);
     }},
    {"TruncatedToHalf",
     [](const fs::path& f) {
       MakeRealStore(f, 400);
       // The first half, header included, is intact, so the loss shows only when the pages beyond
       // the cut are missed.
       Truncate(f, fs::file_size(f) / 2);
     }},
    {"TruncatedInsideHeader",
     [](const fs::path& f) {
       MakeRealStore(f, 400);
       // 60 bytes keep the signature but not the whole 100-byte header.
       Truncate(f, 60);
     }},
};

class PrefStoreDamagedFileTest : public PrefStoreTest,
                                 public testing::WithParamInterface<DamageCase> {};

TEST_P(PrefStoreDamagedFileTest, IsMovedAsideIntactAndReplacedByAFreshStore) {
  GetParam().make(File());
  // A fatal failure inside make returns only from the helper that hit it, so the test has to stop
  // itself.
  if (HasFatalFailure()) return;
  // Read before Open, because afterwards this path holds the fresh store.
  const std::string original = ReadBytes(File());

  PrefStore store(log_);
  EXPECT_TRUE(store.Open(File())) << testing::PrintToString(ErrorLines(log_));
  EXPECT_TRUE(store.IsDurable());
  EXPECT_TRUE(store.Current().empty());

  std::vector<std::string> errors = ErrorLines(log_);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];

  std::set<std::string> entries = FolderEntries(dir_.Path());
  // Exactly the fresh store and the file moved aside: no journal and no temporary copy may remain.
  ASSERT_EQ(entries.size(), 2u);
  ASSERT_EQ(entries.count("prefs.sqlite"), 1u);
  entries.erase("prefs.sqlite");
  const std::string aside = *entries.begin();
  // The name is the old file name, then ".damaged-", eight digits, a dash and six digits, and
  // nothing after that when the name is still free.
  EXPECT_TRUE(std::regex_match(aside, std::regex(R"(prefs\.sqlite\.damaged-\d{8}-\d{6})")))
      << aside;
  // The log line has to give the new name as well as the old one, so the player can find the file
  // again.
  EXPECT_NE(errors[0].find(aside), std::string::npos) << errors[0];
  EXPECT_EQ(ReadBytes(dir_.Path() / aside), original);

  store.SetInt("best_score", 120);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(Reopened(File()), (PrefStore::Values{{"best_score", 120}}));
  // Still the one line from Open: after the replacement, the store saves without further
  // complaint.
  EXPECT_EQ(ErrorLines(log_).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(PrefsDamage, PrefStoreDamagedFileTest, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(PrefStoreTest, DamagedFilesNeverReplaceEarlierOnes) {
  // Within one second the moved-aside names collide; each damaged file must still be kept.
  std::set<std::string> originals;
  for (unsigned round = 0; round < 3; ++round) {
    // Seeds 100, 101 and 102 give three different contents, so the set keeps them as three
    // entries.
    std::string bytes = RandomBytes(2048, 100 + round);
    originals.insert(bytes);
    // From the second round on, this overwrites the fresh store that the previous round's Open
    // created.
    WriteBytes(File(), bytes);
    PrefStore store(log_);
    EXPECT_TRUE(store.Open(File()));
  }
  std::set<std::string> kept;
  for (const auto& name : FolderEntries(dir_.Path())) {
    if (name != "prefs.sqlite") kept.insert(ReadBytes(dir_.Path() / name));
  }
  // Contents are compared and not names, because the test leaves open how a colliding name is made
  // unique.
  EXPECT_EQ(kept, originals);
  EXPECT_EQ(ErrorLines(log_).size(), 3u);
}

TEST_F(PrefStoreTest, DamagedFileTakesItsLeftoverJournalsAlong) {
  // Left beside the fresh store, a journal would be taken for that store's own and lost.
  const std::string damaged = RandomBytes(4096, 11);
  const std::string journal = RandomBytes(1024, 12);
  const std::string wal = RandomBytes(1024, 13);
  WriteBytes(File(), damaged);
  // SQLite finds a database's journals by name, the file name plus "-journal" or "-wal", so these
  // two belong to the damaged file.
  WriteBytes(dir_.Path() / "prefs.sqlite-journal", journal);
  WriteBytes(dir_.Path() / "prefs.sqlite-wal", wal);

  PrefStore store(log_);
  EXPECT_TRUE(store.Open(File())) << testing::PrintToString(ErrorLines(log_));
  std::set<std::string> entries = FolderEntries(dir_.Path());
  entries.erase("prefs.sqlite");
  ASSERT_EQ(entries.size(), 3u) << testing::PrintToString(entries);
  const fs::path aside = dir_.Path() / *entries.begin();  // the shortest name sorts first
  EXPECT_EQ(ReadBytes(aside), damaged);
  // The suffixes must follow the new base name exactly, or SQLite would no longer connect the
  // journals with the file they belong to.
  EXPECT_EQ(ReadBytes(aside.string() + "-journal"), journal);
  EXPECT_EQ(ReadBytes(aside.string() + "-wal"), wal);
  store.SetInt("level", 2);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(ErrorLines(log_).size(), 1u);
}

// --- Places the store cannot be written ----------------------------------------------------

struct UnwritableCase {
  const char* name;
  // Prepares the place inside `folder` and returns the store file to open.
  std::function<fs::path(const fs::path& folder)> make;
};
void PrintTo(const UnwritableCase& c, std::ostream* os) {
  *os << c.name;
}

// These places refuse by their nature and not by permissions, so the cases hold for root too. The
// empty path needs a refusal from the store itself, since SQLite accepts an empty file name and
// opens a private temporary database.
const UnwritableCase kUnwritableCases[] = {
    {"ParentIsARegularFile",
     [](const fs::path& folder) {
       WriteBytes(folder / "profile", "not a folder");
       return folder / "profile" / "prefs.sqlite";
     }},
    {"InsideProc", [](const fs::path&) { return fs::path("/proc/helix-prefs/prefs.sqlite"); }},
    {"FileIsAFolder",
     [](const fs::path& folder) {
       // The inner folder keeps prefs.sqlite non-empty, so it can be neither removed by a plain
       // delete nor replaced by a rename.
       fs::create_directories(folder / "prefs.sqlite" / "keep");
       return folder / "prefs.sqlite";
     }},
    {"NoFileName", [](const fs::path&) { return fs::path(); }},
};

class PrefStoreUnwritableTest : public PrefStoreTest,
                                public testing::WithParamInterface<UnwritableCase> {};

TEST_P(PrefStoreUnwritableTest, KeepsValuesInMemoryAndLogsOnce) {
  const fs::path file = GetParam().make(dir_.Path());
  // Taken after the place is prepared, so the closing comparison shows only what the store itself
  // left behind.
  const std::set<std::string> before = FolderEntries(dir_.Path());

  PrefStore store(log_);
  EXPECT_FALSE(store.Open(file));
  EXPECT_FALSE(store.IsDurable());
  EXPECT_EQ(store.File(), file);

  store.SetInt("vibration_on", 1);
  EXPECT_FALSE(store.Save());
  store.SetInt("vibration_on", 0);
  EXPECT_FALSE(store.Save());
  // The fallback 7 differs from both values set, so a result of 0 can come only from the store.
  EXPECT_EQ(store.GetInt("vibration_on", 7), 0);
  // Saved follows Current here although Save returned false. With a locked file it stays at the
  // last state on disk instead.
  EXPECT_EQ(store.Saved(), store.Current());

  std::vector<std::string> errors = ErrorLines(log_);
  // The one line comes from Open; the two failed saves must not add their own.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
  EXPECT_EQ(FolderEntries(dir_.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(PrefsPlaces, PrefStoreUnwritableTest, testing::ValuesIn(kUnwritableCases),
                         [](const testing::TestParamInfo<UnwritableCase>& param) {
                           return std::string(param.param.name);
                         });

// --- Places the store may not change, and what the player is told to do --------------------

// Sets or clears the immutable flag (as chattr does); false where the user or the file system
// cannot (not root, a file system without the flag).
bool SetImmutable(const fs::path& path, bool on) {
  // The ioctl needs a descriptor, and a read-only open works for files and folders alike.
  // O_NONBLOCK keeps the open from hanging on a special file.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  // The current flags are read first so that only the immutable bit changes and the others are
  // written back as they were.
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

struct RefusalCase {
  const char* name;
  bool whileRunning;  // the place turns against the store between two saves, not before it opens
  bool readable;      // the saved values can still be read
  // Makes the place refuse the store; returns the path to mark immutable, if that is the way.
  std::function<std::optional<fs::path>(const fs::path& folder, const fs::path& file)> refuse;
  const char* said;  // in the one error line; "{folder}" stands for the store's folder
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

// SQLite cannot create its journal where a folder has that name. This alone is the refusal, so
// there is no path to mark.
std::optional<fs::path> JournalFolder(const fs::path&, const fs::path& file) {
  fs::create_directories(file.string() + "-journal");
  return std::nullopt;
}
// This function and the next only name the target; the test sets the flag, because it must also
// make sure that it comes off.
std::optional<fs::path> TheFile(const fs::path&, const fs::path& file) {
  return file;
}
std::optional<fs::path> TheFolder(const fs::path& folder, const fs::path&) {
  return folder;
}

constexpr const char* kJournalInTheWay =
    "prefs.sqlite-journal, where SQLite keeps the store's journal, is a folder: move it away";
constexpr const char* kImmutableFolder =
    "the folder {folder} cannot be written: it is marked immutable; chattr -i lifts that";
// With the journal's name taken before Open, the saved values cannot be read and "level" falls
// back to 0. If the folder appears later, the values are already in memory. The immutable flag
// blocks changes but not reading, so those cases stay readable.
const RefusalCase kRefusalCases[] = {
    {"FolderWhereTheJournalGoes", false, false, JournalFolder, kJournalInTheWay},
    {"FolderWhereTheJournalGoesWhileRunning", true, true, JournalFolder, kJournalInTheWay},
    {"ImmutableFile", false, true, TheFile, "(it is marked immutable; chattr -i lifts that)"},
    {"ImmutableFolder", false, true, TheFolder, kImmutableFolder},
    {"ImmutableFolderWhileRunning", true, true, TheFolder, kImmutableFolder},
};

class PrefStoreRefusalTest : public PrefStoreTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(PrefStoreRefusalTest, TheLineSaysWhatThePlayerCanDoAndTheValuesStay) {
  const RefusalCase& c = GetParam();
  const fs::path folder = dir_.Path() / "profile";
  const fs::path file = folder / "prefs.sqlite";
  {
    PrefStore store(log_);
    ASSERT_TRUE(store.Open(file));
    store.SetInt("level", 12);
    ASSERT_TRUE(store.Save());
  }
  // The flag comes off again whatever happens, or the folder could not be cleaned up.
  struct Unflag {
    std::optional<fs::path> path;
    ~Unflag() {
      // The path is filled in only after the flag was set, so nothing is cleared that was not
      // marked. Running in a destructor covers the early returns of ASSERT and GTEST_SKIP too.
      if (path) SetImmutable(*path, false);
    }
  } unflag;
  // True means the refusal is in place, either at once or through the flag; false means that the
  // flag could not be set and the test should be skipped.
  auto refuse = [&] {
    std::optional<fs::path> target = c.refuse(folder, file);
    if (!target) return true;
    if (!SetImmutable(*target, true)) return false;
    unflag.path = target;
    return true;
  };

  // Declared after unflag and therefore destroyed before it, so the store is gone when the flag
  // comes off.
  PrefStore store(log_);
  if (c.whileRunning) {
    ASSERT_TRUE(store.Open(file));
    if (!refuse()) GTEST_SKIP() << "files cannot be marked immutable here";
  } else {
    if (!refuse()) GTEST_SKIP() << "files cannot be marked immutable here";
    EXPECT_FALSE(store.Open(file));
  }
  EXPECT_EQ(store.GetInt("level"), c.readable ? 12 : 0);
  store.SetInt("level", 13);
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(store.GetInt("level"), 13);

  std::vector<std::string> errors = ErrorLines(log_);
  // The line may come from Open or from the first failing Save, depending on the case, but the
  // later saves must not repeat it.
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  std::string said = c.said;
  // The placeholder is 8 characters long, braces included, and is replaced by the real temporary
  // path.
  if (auto at = said.find("{folder}"); at != std::string::npos) said.replace(at, 8, folder.string());
  EXPECT_NE(errors[0].find(said), std::string::npos) << errors[0];
  // SQLite's own wording tells the player nothing to act on, so none of these phrases may appear
  // in the line.
  for (const char* bare : {"disk I/O error", "unable to open database file", "readonly database"})
    EXPECT_EQ(errors[0].find(bare), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(PrefsRefusals, PrefStoreRefusalTest, testing::ValuesIn(kRefusalCases),
                         [](const testing::TestParamInfo<RefusalCase>& param) {
                           return std::string(param.param.name);
                         });

// Runs `body` in a child process that cannot write into `folder`: root ignores folder
// permissions, so a root child drops to the unprivileged "nobody" first. `body` returns what went
// wrong (empty when all was well); gtest assertions would be lost in the child.
void RunWithoutWriteAccess(const fs::path& folder, const std::function<std::string()>& body) {
  // Write permission goes for the owner as well, since a child that is not root still runs as the
  // owner. TempFolder gives it back before it deletes the folder.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  int fds[2];
  // The pipe must exist before the fork so that both processes inherit its ends.
  ASSERT_EQ(::pipe(fds), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child has to end with _exit inside this block. Returning would run the fixture's
  // destructors and the remaining tests a second time.
  if (pid == 0) {
    ::close(fds[0]);
    std::string report;
    constexpr uid_t kNobody = 65534;
    // The group goes first: once setuid has given up root, the process may no longer change its
    // group.
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      report = "skip: cannot drop root";
    } else {
      report = body();
    }
    ssize_t written = ::write(fds[1], report.data(), report.size());
    ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
  }
  ::close(fds[1]);
  std::string report;
  char buffer[512];
  ssize_t n = 0;
  // Reads until end of file, which comes only when no write end is open; that is why the parent
  // closes its own copy first. Reading before waiting also keeps a child with a long report from
  // blocking on a full pipe.
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) {
    report.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // Exit status 0 means that the whole report was written, so a crash or a short write cannot pass
  // for an empty, successful report.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  // Searching backwards from position 0 matches only a prefix. The skip returns from this helper
  // alone, so callers with further checks ask IsSkipped.
  if (report.rfind("skip:", 0) == 0) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
}

TEST_F(PrefStoreTest, SavedStoreInReadOnlyFolderIsReadButKeptInMemory) {
  {
    PrefStore store(log_);
    ASSERT_TRUE(store.Open(File()));
    store.SetInt("ball_skin", 4);
    ASSERT_TRUE(store.Save());
  }
  const std::string original = ReadBytes(File());
  const fs::path file = File();
  RunWithoutWriteAccess(dir_.Path(), [&file]() -> std::string {
    // The child works on a copy of the process's memory, so lines added to log_ would not reach
    // the parent. It judges its own log and returns the findings as text.
    Log log;
    log.SetEcho(false);
    PrefStore store(log);
    std::string wrong;
    if (store.Open(file)) wrong += "Open succeeded; ";
    if (store.IsDurable()) wrong += "store is durable; ";
    if (store.GetInt("ball_skin") != 4) wrong += "saved value not loaded; ";
    store.SetInt("ball_skin", 5);
    if (store.Save()) wrong += "Save succeeded; ";
    if (store.GetInt("ball_skin") != 5) wrong += "value in memory lost; ";
    std::vector<std::string> errors = ErrorLines(log);
    if (errors.size() != 1)
      wrong += "error lines: " + std::to_string(errors.size()) + "; ";
    else if (errors[0].find(file.string()) == std::string::npos)
      wrong += "line: " + errors[0];
    return wrong;
  });
  if (IsSkipped()) return;
  // Checked in the parent, after the child has ended: the failed save must not have altered the
  // file or left anything beside it.
  EXPECT_EQ(ReadBytes(File()), original);
  EXPECT_EQ(FolderEntries(dir_.Path()), std::set<std::string>{"prefs.sqlite"});
}

TEST_F(PrefStoreTest, WritableFileInReadOnlyFolderBlamesTheFolder) {
  {
    PrefStore store(log_);
    ASSERT_TRUE(store.Open(File()));
    store.SetInt("level", 4);
    ASSERT_TRUE(store.Save());
  }
  // With the file open to everyone, the folder is the only obstacle: SQLite needs to create its
  // journal there. The message must therefore name the folder and not call the database read-only.
  fs::permissions(File(), fs::perms::all);
  const fs::path file = File();
  const fs::path folder = dir_.Path();
  RunWithoutWriteAccess(dir_.Path(), [&file, &folder]() -> std::string {
    Log log;
    log.SetEcho(false);
    PrefStore store(log);
    std::string wrong;
    if (store.Open(file)) wrong += "Open succeeded; ";
    if (store.GetInt("level") != 4) wrong += "saved value not loaded; ";
    std::vector<std::string> errors = ErrorLines(log);
    // Returns early because the next check reads the first error line.
    if (errors.size() != 1) return wrong + "error lines: " + std::to_string(errors.size());
    if (errors[0].find("the folder " + folder.string() + " cannot be written") == std::string::npos ||
        errors[0].find("readonly database") != std::string::npos)
      wrong += "line: " + errors[0];
    return wrong;
  });
}

// Moving a file aside is a rename, which needs write permission on the folder. When that fails,
// the store must not overwrite the garbage but carry on in memory.
TEST_F(PrefStoreTest, DamagedFileThatCannotBeMovedIsLeftAlone) {
  const std::string garbage = RandomBytes(4096, 7);
  WriteBytes(File(), garbage);
  const fs::path file = File();
  RunWithoutWriteAccess(dir_.Path(), [&file]() -> std::string {
    Log log;
    log.SetEcho(false);
    PrefStore store(log);
    std::string wrong;
    if (store.Open(file)) wrong += "Open succeeded; ";
    if (store.IsDurable()) wrong += "store is durable; ";
    if (!store.Current().empty()) wrong += "values loaded; ";
    store.SetInt("level", 3);
    if (store.Save()) wrong += "Save succeeded; ";
    if (store.GetInt("level") != 3) wrong += "value in memory lost; ";
    std::vector<std::string> errors = ErrorLines(log);
    if (errors.size() != 1)
      wrong += "error lines: " + std::to_string(errors.size()) + "; ";
    else if (errors[0].find(file.string()) == std::string::npos)
      wrong += "line: " + errors[0];
    return wrong;
  });
  if (IsSkipped()) return;
  EXPECT_EQ(ReadBytes(File()), garbage);
  EXPECT_EQ(FolderEntries(dir_.Path()), std::set<std::string>{"prefs.sqlite"});
}

// --- Crashes ----------------------------------------------------------------------------------

// A writer killed at random moments while saving whole generations (every key = g) must leave
// one whole generation behind each time, and a file that opens cleanly.
TEST_F(PrefStoreTest, KilledWhileSavingLeavesOneWholeGeneration) {
  constexpr int kKeys = 50;
  constexpr int kRounds = 40;
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back("key-" + std::to_string(i));
  const fs::path file = File();

  // The fixed seed repeats the delays, though where in a save each kill lands still depends on
  // scheduling.
  std::mt19937 rng(20261223);
  // Delays of 0 to 80 ms average 40 ms, so the 40 rounds sleep about 1.6 seconds together.
  std::uniform_int_distribution<int> delayUs(0, 80000);
  std::int32_t lastGeneration = 0;
  for (int round = 0; round < kRounds; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Log log;
      log.SetEcho(false);
      PrefStore store(log);
      if (!store.Open(file)) ::_exit(3);
      // Carries on from what the file holds: an empty store gives 0 and starts at generation 1,
      // one left at 7 starts at 8. The loop has no normal end, so the child cannot fall through
      // into the parent's code.
      for (std::int32_t generation = store.GetInt(keys[0]) + 1;; ++generation) {
        for (const std::string& key : keys) store.SetInt(key, generation);
        if (!store.Save()) ::_exit(4);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A writer that failed to open or save exits with 3 or 4 before the kill, and this check
    // reports it instead of taking it for a crash.
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited by itself with status " << status;

    Log log;
    log.SetEcho(false);
    PrefStore store(log);
    ASSERT_TRUE(store.Open(file)) << "round " << round;
    ASSERT_EQ(ErrorLines(log), std::vector<std::string>{}) << "round " << round;
    const PrefStore::Values& values = store.Current();
    // Empty is allowed because the kill may land before the first save completes; otherwise all 50
    // keys have to be there.
    ASSERT_TRUE(values.empty() || values.size() == keys.size()) << "round " << round;
    const std::int32_t generation = store.GetInt(keys[0]);
    for (const std::string& key : keys) {
      // A half-written save would show here, for example as key-0 at 8 and key-30 still at 7.
      ASSERT_EQ(store.GetInt(key), generation) << "round " << round << ", key " << key;
    }
    // Equal is fine, since a writer may die before it completes a save. Going backwards would mean
    // that a finished save was lost.
    EXPECT_GE(generation, lastGeneration) << "round " << round;
    lastGeneration = generation;
  }
  // Saves did go through, so the kills landed on a working writer.
  EXPECT_GT(lastGeneration, 0);
  // Opening after a kill must also clear up any journal the dead writer left.
  EXPECT_EQ(FolderEntries(dir_.Path()), std::set<std::string>{"prefs.sqlite"});
}

// --- Default location ------------------------------------------------------------------------

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  // A value of nullopt unsets the variable, which differs from setting it to an empty string. The
  // name is kept as a pointer and must outlive this object; the tests pass literals.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string, because the pointer from getenv may stop being valid once the variable
    // is changed.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // A variable that was not set before is removed again and not left behind empty.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PrefsPathTest, FollowsXdgDataHomeThenHome) {
  struct Case {
    std::optional<std::string> dataHome;
    std::string expected;
  };
  // Only an absolute XDG_DATA_HOME counts. A relative or empty value is treated like an unset one
  // and leads to .local/share under HOME.
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/helix/prefs.sqlite"},
      {"relative/xdg", "/home/player/.local/share/helix/prefs.sqlite"},
      {"", "/home/player/.local/share/helix/prefs.sqlite"},
      {std::nullopt, "/home/player/.local/share/helix/prefs.sqlite"},
  };
  ScopedEnv home("HOME", "/home/player");
  for (const Case& c : cases) {
    // Lives for one pass of the loop, so the variable is restored before the next case sets it.
    ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
    EXPECT_EQ(engine::DefaultPrefsPath("helix"), fs::path(c.expected))
        << "XDG_DATA_HOME=" << c.dataHome.value_or("(unset)");
  }
}

TEST(PrefsPathTest, CreatesNothing) {
  TempFolder dir;
  ScopedEnv dataHome("XDG_DATA_HOME", (dir.Path() / "data").string());
  EXPECT_EQ(engine::DefaultPrefsPath("helix"), dir.Path() / "data" / "helix" / "prefs.sqlite");
  // Working out the path must not touch the disk; making the folders is left to Open.
  EXPECT_FALSE(fs::exists(dir.Path() / "data"));
}

}  // namespace
