// Power cuts during saves. A process killed mid-save leaves the kernel's cache to finish its
// writes; a power cut does not. A save-heavy run is recorded through a file layer that sees every
// write and sync, and at every point of it the disk is cut off: the durable state plus some of the
// writes still cached, some possibly torn. Every such disk must open as a store that holds one
// whole save, and never one older than the last that completed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "support/PowerCutVfs.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefStore;
using testing_support::FileOp;
using testing_support::RecordingVfs;

// Disks looked at per cut point beyond the durable state and the fully written one.
constexpr int kSamplesPerCut = 6;

// Save n holds every key at a value of its own; from save 4 on, a hundred more keys with long
// names make the table span several pages, so a save half on the disk would show.
std::vector<PrefStore::Values> Generations(int saves) {
  const char* keys[] = {"CurrentLevelIndex", "score",         "bestscore",
                        "SoundCheck",        "LanguageStats", "LanguageCheck",
                        "playerStage",       "oneCount",      "AdmobTop.Instance.oneCount"};
  std::vector<PrefStore::Values> out(1);  // 0: the empty store the first open makes
  for (int n = 1; n <= saves; ++n) {
    PrefStore::Values v;
    int i = 0;
    for (const char* key : keys) v[key] = n * 1000 + i++;
    if (n >= 4) {
      for (int k = 0; k < 100; ++k)
        v["stage-record-" + std::to_string(k) + "-" + std::string(60, 'x')] = n * 1000 + i++;
    }
    out.push_back(std::move(v));
  }
  return out;
}

// What writes the store during the recorded run.
class Writer {
 public:
  virtual ~Writer() = default;
  virtual bool Open(const fs::path& file) = 0;
  virtual bool Save(const PrefStore::Values& values) = 0;
};

class StoreWriter : public Writer {
 public:
  bool Open(const fs::path& file) override { return store_.Open(file); }
  bool Save(const PrefStore::Values& values) override {
    for (const auto& [key, value] : values) store_.SetInt(key, value);
    return store_.Save();
  }

 private:
  engine::Log log_;
  PrefStore store_{log_};
};

// Every save after an open of its own, as each start of the game opens the store again: the
// open's probe of the write (taken back where the store needs nothing written) is cut too.
class ReopeningWriter : public Writer {
 public:
  bool Open(const fs::path& file) override {
    file_ = file;
    return Reopen();
  }
  bool Save(const PrefStore::Values& values) override {
    if (!Reopen()) return false;
    for (const auto& [key, value] : values) store_->SetInt(key, value);
    return store_->Save();
  }

 private:
  bool Reopen() {
    store_.reset();
    store_ = std::make_unique<PrefStore>(log_);
    return store_->Open(file_);
  }
  engine::Log log_;
  fs::path file_;
  std::unique_ptr<PrefStore> store_;
};

// The store's own table written with plain SQLite at synchronous=FULL: a commit is whole, but
// the journal's deletion is not synced, so the last save can come back as the one before.
class FullSyncWriter : public Writer {
 public:
  ~FullSyncWriter() override { sqlite3_close(db_); }
  bool Open(const fs::path& file) override {
    return sqlite3_open(file.c_str(), &db_) == SQLITE_OK &&
           Exec("PRAGMA synchronous = FULL; PRAGMA journal_mode = DELETE; CREATE TABLE prefs "
                "(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
  }
  bool Save(const PrefStore::Values& values) override {
    std::string sql = "BEGIN IMMEDIATE;";
    for (const auto& [key, value] : values)
      sql += "INSERT OR REPLACE INTO prefs VALUES ('" + key + "', " + std::to_string(value) + ");";
    return Exec((sql + "COMMIT").c_str());
  }

 private:
  bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  sqlite3* db_ = nullptr;
};

struct Figures {
  int cutPoints = 0;
  int disks = 0;           // distinct disks opened after a cut
  int thrownAway = 0;      // of them, disks that lost or tore at least one cached write
  int changesLost = 0;     // cached writes, truncations and names lost or torn, over all disks
  long valuesChecked = 0;  // keys compared with the save they belong to
  int inProgressSave = 0;  // disks holding the save that was under way at the cut
  int lastSaveLost = 0;    // disks holding the save before the last completed one
  std::vector<std::string> wrong;  // disks that opened badly or mixed saves (first few)
};

std::ostream& operator<<(std::ostream& os, const Figures& f) {
  return os << f.cutPoints << " cut points, " << f.disks << " disks reopened (" << f.thrownAway
            << " with cached writes thrown away or torn, " << f.changesLost
            << " changes lost in all), " << f.valuesChecked << " values checked, "
            << f.inProgressSave << " holding the save under way, " << f.lastSaveLost
            << " one save behind, " << f.wrong.size() << " wrong";
}

// Records a run of a writer (an open, then every generation saved), then cuts the power before
// each logged call and after the last, and opens every disk that may leave.
template <class WriterType>
Figures RunAndCut(int saves) {
  const std::vector<PrefStore::Values> generations = Generations(saves);
  testing_support::TempFolder work("helix-power-cut");
  std::vector<FileOp> log;
  {
    RecordingVfs vfs(work.path.string());
    WriterType writer;
    vfs.Mark("save 0");
    EXPECT_TRUE(writer.Open(work.path / "prefs.sqlite"));
    vfs.Mark("done 0");
    for (int n = 1; n <= saves; ++n) {
      vfs.Mark("save " + std::to_string(n));
      EXPECT_TRUE(writer.Save(generations[static_cast<std::size_t>(n)]));
      vfs.Mark("done " + std::to_string(n));
    }
    log = vfs.Log();
  }

  Figures figures;
  testing_support::TempFolder check("helix-power-cut-check");
  const fs::path file = check.path / "prefs.sqlite";
  // The disks are opened through the same layer, which spares them real syncs: nothing here
  // needs them, and thousands of them would make the test wait on the machine's disk.
  RecordingVfs quick(check.path.string());
  testing_support::DiskModel disk;
  std::mt19937 rng(20240519);
  int completed = -1, underWay = -1;
  auto cut = [&](std::size_t at) {
    ++figures.cutPoints;
    for (auto& [image, lost] : disk.Images(kSamplesPerCut, rng)) {
      for (const auto& entry : fs::directory_iterator(check.path)) fs::remove(entry.path());
      for (const auto& [name, bytes] : image) std::ofstream(check.path / name, std::ios::binary) << bytes;
      ++figures.disks;
      figures.thrownAway += lost > 0 ? 1 : 0;
      figures.changesLost += lost;

      engine::Log storeLog;
      storeLog.SetEcho(false);
      PrefStore store(storeLog);
      bool opened = store.Open(file);
      quick.ClearLog();
      std::string what;
      for (const auto& line : storeLog.Lines()) what += line.text + "; ";
      int found = -1;
      for (std::size_t g = 0; g < generations.size(); ++g)
        if (store.Current() == generations[g]) found = static_cast<int>(g);
      bool fine = opened && what.empty() &&
                  (found == std::max(completed, 0) || (found == underWay && underWay >= 0) ||
                   found == completed - 1);
      if (fine) {
        figures.valuesChecked += static_cast<long>(store.Current().size());
        figures.inProgressSave += found == underWay && found != std::max(completed, 0) ? 1 : 0;
        figures.lastSaveLost += found == completed - 1 && found >= 0 ? 1 : 0;
      } else if (figures.wrong.size() < 5) {
        figures.wrong.push_back("cut before call " + std::to_string(at) + " (last save done " +
                                std::to_string(completed) + "): opened " +
                                (opened ? "yes" : "no") + ", holds save " + std::to_string(found) +
                                " of " + std::to_string(store.Current().size()) + " keys; " + what);
      } else {
        figures.wrong.emplace_back();
      }
    }
  };
  for (std::size_t i = 0; i < log.size(); ++i) {
    const FileOp& op = log[i];
    if (op.kind == FileOp::Kind::kMark) {
      int n = std::stoi(op.name.substr(op.name.find(' ') + 1));
      if (op.name.rfind("save", 0) == 0) {
        underWay = n;
      } else {
        completed = n;
        underWay = -1;
      }
      continue;
    }
    cut(i);
    disk.Apply(op);
  }
  cut(log.size());
  return figures;
}

TEST(PrefStorePowerCutTest, EveryCutLeavesTheLastCompletedSaveOrTheOneUnderWay) {
  Figures f = RunAndCut<StoreWriter>(8);
  std::ostringstream figures;
  figures << f;
  std::cout << "power cuts: " << figures.str() << "\n";
  testing::Test::RecordProperty("figures", figures.str());
  EXPECT_GT(f.cutPoints, 200) << "the run saves too little to say much";
  EXPECT_GT(f.thrownAway, f.cutPoints) << "the disks hardly ever lost a cached write";
  EXPECT_EQ(f.lastSaveLost, 0) << f;
  EXPECT_TRUE(f.wrong.empty()) << f << "\n" << testing::PrintToString(f.wrong);
}

TEST(PrefStorePowerCutTest, CutsWhileTheStoreIsOpenedAgainLoseNothing) {
  Figures f = RunAndCut<ReopeningWriter>(6);
  std::cout << "power cuts with an open before each save: " << f << "\n";
  EXPECT_GT(f.cutPoints, 200) << "the run saves too little to say much";
  EXPECT_EQ(f.lastSaveLost, 0) << f;
  EXPECT_TRUE(f.wrong.empty()) << f << "\n" << testing::PrintToString(f.wrong);
}

// The same cuts catch what the store's settings guard against: at synchronous=FULL a save that
// completed can come back as the one before, though never as a mix of the two.
TEST(PrefStorePowerCutTest, AtFullSyncTheLastSaveCanComeBackAsTheOneBefore) {
  Figures f = RunAndCut<FullSyncWriter>(5);
  std::cout << "power cuts at synchronous=FULL: " << f << "\n";
  EXPECT_GT(f.lastSaveLost, 0) << f;
  EXPECT_TRUE(f.wrong.empty()) << f << "\n" << testing::PrintToString(f.wrong);
}

}  // namespace
