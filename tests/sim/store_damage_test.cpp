// The preference file going bad under the running game: whatever happens to the file between two
// saves, the next save keeps every value the game holds, and a later start finds them all.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "support/TempFolder.h"
#include "tools/sim/Runner.h"

namespace sim {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes into the file itself (same inode), the way a tool or a stray write would.
void OverwriteInPlace(const fs::path& file, std::streamoff at, const std::string& bytes,
                      bool truncate) {
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out |
                             (truncate ? std::ios::trunc : std::ios::openmode{}));
  out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A new file renamed over the store's name, the way a copy or a restore puts a file in place.
void ReplaceWith(const fs::path& file, const std::string& bytes) {
  fs::path other = file.string() + ".incoming";
  std::ofstream(other, std::ios::binary) << bytes;
  fs::rename(other, file);
}

std::string Garbage(std::size_t count) {
  std::mt19937 rng(19);
  std::string out(count, '\0');
  for (char& c : out) c = static_cast<char>(rng() & 0xFFu);
  return out;
}

void Sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

struct Damage {
  const char* name;
  std::function<void(const fs::path&)> apply;
  bool movedAside;  // what stood at the path is kept beside it (nothing is kept of a deleted file)
};
void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.name;
}

const Damage kDamage[] = {
    {"OverwrittenWithGarbage",
     [](const fs::path& f) { OverwriteInPlace(f, 0, Garbage(fs::file_size(f)), false); }, true},
    {"HeaderZeroed", [](const fs::path& f) { OverwriteInPlace(f, 0, std::string(100, '\0'), false); },
     true},
    {"TablePagesGarbage",
     [](const fs::path& f) { OverwriteInPlace(f, 4096, Garbage(fs::file_size(f) - 4096), false); },
     true},
    {"CutToNothing", [](const fs::path& f) { fs::resize_file(f, 0); }, true},
    {"CutToHalf", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }, true},
    {"TableDropped", [](const fs::path& f) { Sql(f, "DROP TABLE prefs"); }, true},
    {"TableRenamed", [](const fs::path& f) { Sql(f, "ALTER TABLE prefs RENAME TO old_prefs"); },
     true},
    {"OverwrittenByAText",
     [](const fs::path& f) { OverwriteInPlace(f, 0, "level=28\nbest=57\n", true); }, true},
    {"ReplacedByAPicture",
     [](const fs::path& f) {
       ReplaceWith(f, std::string("\x89PNG\r\n\x1a\n", 8) + Garbage(2000));
     },
     true},
    {"ReplacedByAnotherDatabase",
     [](const fs::path& f) {
       fs::path other = f.string() + ".other";
       Sql(other, "CREATE TABLE photos (name TEXT)");
       fs::rename(other, f);
     },
     true},
    {"Deleted", [](const fs::path& f) { fs::remove(f); }, false},
};

class StoreDamageTest : public testing::TestWithParam<Damage> {};

// A player at level 28 with a best of 57 and a language picked; the damage comes while the menu
// is up, then the sound is switched (a save) and the game is left through its exit (a save).
TEST_P(StoreDamageTest, NextSaveKeepsEveryValueAndSaysSoOnce) {
  testing_support::TempFolder tmp("helix-store-damage");
  const fs::path file = tmp.path / "prefs.sqlite";
  const engine::PrefStore::Values before = {
      {"CurrentLevelIndex", 28}, {"bestscore", 57}, {"score", 41}, {"LanguageStats", 7},
      {"LanguageCheck", 1},      {"playerStage", 3}, {"SoundCheck", 0}};
  {
    engine::Log log;
    engine::PrefStore store(log);
    ASSERT_TRUE(store.Open(file));
    for (const auto& [key, value] : before) store.SetInt(key, value);
    ASSERT_TRUE(store.Save());
  }

  RunnerOptions options;
  options.echoLog = false;
  options.prefsFile = file.string();
  options.resources = fs::path(HELIX_SOURCE_DIR) / "resources";
  std::ostringstream out, err;
  Json atQuit;
  {
    Runner runner(options, out, err);
    ASSERT_TRUE(runner.Start()) << err.str();
    ParsedScript first = ParseScript("frames 5\n");  // the menu's start saves
    ASSERT_TRUE(runner.Execute(first.steps[0]));
    ASSERT_EQ(runner.Dump().Find("saved.bestscore")->AsNumber(), 57);

    GetParam().apply(file);
    const std::string damaged = fs::exists(file) ? ReadBytes(file) : std::string();

    ParsedScript rest = ParseScript("call SoundOnButton\nframes 2\ncall EscapebuttonYes\n");
    ASSERT_TRUE(rest.ok()) << rest.error;
    ASSERT_EQ(runner.Run(rest.steps), kExitOk) << err.str();
    std::istringstream lines(out.str());
    std::string line, lastLine;
    while (std::getline(lines, line)) lastLine = line;
    auto last = Json::Parse(lastLine);  // the dump printed as the game quit
    ASSERT_TRUE(last) << out.str();
    atQuit = *last;

    // One line said it, naming the file and where what stood there went.
    std::vector<std::string> errors;
    for (const auto& logged : runner.GetWorld().GetLog().Lines())
      if (logged.level == engine::LogLevel::kError) errors.push_back(logged.text);
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("every value in memory"), std::string::npos) << errors[0];

    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(tmp.path)) names.insert(entry.path().filename());
    names.erase("prefs.sqlite");
    if (GetParam().movedAside) {
      ASSERT_EQ(names.size(), 1u) << testing::PrintToString(names);
      const std::string aside = *names.begin();
      EXPECT_TRUE(std::regex_match(aside, std::regex(R"(prefs\.sqlite\.damaged-\d{8}-\d{6})")))
          << aside;
      EXPECT_NE(errors[0].find(aside), std::string::npos) << errors[0];
      EXPECT_EQ(ReadBytes(tmp.path / aside), damaged) << "kept as it was found";
    } else {
      EXPECT_TRUE(names.empty()) << testing::PrintToString(names);
    }
  }

  engine::PrefStore::Values expected = before;
  expected["SoundCheck"] = 1;
  expected["AdmobTop.Instance.oneCount"] = 0;
  expected["oneCount"] = 1;
  const Json* prefs = atQuit.Find("prefs");
  ASSERT_TRUE(prefs);
  for (const auto& [key, value] : expected)
    EXPECT_EQ(prefs->Get(key) ? prefs->Get(key)->AsNumber() : -1, value) << key;
  EXPECT_EQ(*atQuit.Find("saved"), *prefs) << "everything in memory was saved at the exit";

  // The next start of the game finds every value, in a store that opens without a word.
  std::ostringstream out2, err2;
  Runner again(options, out2, err2);
  ASSERT_TRUE(again.Start()) << err2.str();
  Json dump = again.Dump();
  EXPECT_EQ(*dump.Find("saved"), *prefs);
  EXPECT_EQ(dump.Find("log")->Dump().find("ERROR"), std::string::npos) << dump.Find("log")->Dump();
}

INSTANTIATE_TEST_SUITE_P(StoreDamage, StoreDamageTest, testing::ValuesIn(kDamage),
                         [](const testing::TestParamInfo<Damage>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace sim
