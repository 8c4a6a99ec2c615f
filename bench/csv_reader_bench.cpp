// The string table reader: the game's own table, a generated 1 MB table beside a read whose
// splits are the reader's patterns run by PCRE2 (JIT, the text checked as UTF-8 once), and how the
// read grows with the table.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "localisation/CSVReader.h"
#include "support/PatternSplit.h"

namespace {

namespace fs = std::filesystem;
using helix::CSVReader;
using helix::CsvTable;

// A table shaped like the game's: a name and thirty language columns, cells of short sentences,
// some quoted with commas inside, some multi-byte; lines until `bytes` is reached.
std::string GeneratedTable(std::size_t bytes) {
  std::mt19937 random(42);
  const char* words[] = {"tower", "ring", "drop", "ball", "tour", "Turm", "башня", "塔", "برج", "หอคอย"};
  std::string out = "name";
  for (int c = 0; c < 30; ++c) out += ",lang" + std::to_string(c);
  out += "\n";
  for (int row = 0; out.size() < bytes; ++row) {
    out += "row" + std::to_string(row);
    for (int c = 0; c < 30; ++c) {
      std::string cell;
      for (int w = 0; w < 6; ++w) cell += std::string(w ? " " : "") + words[random() % 10];
      out += random() % 3 == 0 ? ",\"" + cell + ", " + words[random() % 10] + "\"" : "," + cell;
    }
    out += "\n";
  }
  return out;
}

// The same read with the splits done by the patterns themselves.
CsvTable PatternRead(std::string_view text, const testing_support::PatternSplit& lines,
                     const testing_support::PatternSplit& cells) {
  CsvTable table;
  auto all = lines.Split(text);
  if (all.size() < 2) return table;
  auto header = cells.Split(all[0]);
  std::vector<std::string> keys(header.begin(), header.end());
  for (std::size_t n = 1; n < all.size(); ++n) {
    auto raw = cells.Split(all[n]);
    if (raw.empty() || raw.front().empty()) continue;
    helix::CsvRow row;
    for (std::size_t j = 0; j < keys.size() && j < raw.size(); ++j)
      row.insert_or_assign(keys[j], CSVReader::TypeCell(CSVReader::CleanCell(raw[j])));
    table.push_back(std::move(row));
  }
  return table;
}

// A resource folder of its own holding one generated table; removed at the end.
class GeneratedResource {
 public:
  explicit GeneratedResource(std::size_t bytes) : resources_(log_) {
    log_.SetEcho(false);
    std::string pattern = (fs::temp_directory_path() / "helix-csv-bench-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) != nullptr) folder_ = name.data();
    text_ = GeneratedTable(bytes);
    std::ofstream(folder_ / "generated.csv", std::ios::binary) << text_;
    resources_.SetFolder(folder_);
  }
  ~GeneratedResource() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const engine::Resources& Get() const { return resources_; }
  const std::string& Text() const { return text_; }

 private:
  engine::Log log_;
  engine::Resources resources_;
  fs::path folder_;
  std::string text_;
};

void BM_ReadLocalgameplay(benchmark::State& state) {
  engine::Log log;
  log.SetEcho(false);
  engine::Resources resources(log);
  resources.SetFolder(HELIX_RESOURCES_DIR);
  for (auto _ : state) benchmark::DoNotOptimize(CSVReader::Read(resources, "localgameplay"));
}
BENCHMARK(BM_ReadLocalgameplay)->Unit(benchmark::kMicrosecond);

void BM_PatternReadLocalgameplay(benchmark::State& state) {
  engine::Log log;
  log.SetEcho(false);
  engine::Resources resources(log);
  resources.SetFolder(HELIX_RESOURCES_DIR);
  testing_support::PatternSplit lines(CSVReader::LINE_SPLIT_RE), cells(CSVReader::SPLIT_RE);
  for (auto _ : state) benchmark::DoNotOptimize(PatternRead(*resources.LoadText("localgameplay"), lines, cells));
}
BENCHMARK(BM_PatternReadLocalgameplay)->Unit(benchmark::kMicrosecond);

// Both reads of the same 1 MB table in each iteration: their times and their ratio come from
// one run on one machine state, and the ratio printed is the median of the iterations' own. The
// reference checks the text as UTF-8 once and then matches without checking again, with PCRE2's
// JIT (pcre2_jit says whether it was to be had): a fair run of the same patterns.
void BM_Read1MBBesidePattern(benchmark::State& state) {
  GeneratedResource table(1 << 20);
  testing_support::PatternSplit lines(CSVReader::LINE_SPLIT_RE), cells(CSVReader::SPLIT_RE);
  std::vector<double> ours, pattern, ratios;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(CSVReader::Read(table.Get(), "generated"));
    auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(PatternRead(*table.Get().LoadText("generated"), lines, cells));
    auto t2 = std::chrono::steady_clock::now();
    ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    pattern.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    ratios.push_back(ours.back() > 0 ? pattern.back() / ours.back() : 0);
  }
  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  };
  state.counters["reader_ms"] = median(ours);
  state.counters["pcre2_ms"] = median(pattern);
  state.counters["pcre2_over_reader"] = median(ratios);
  state.counters["pcre2_jit"] = lines.Jit() && cells.Jit() ? 1 : 0;
}
BENCHMARK(BM_Read1MBBesidePattern)->Unit(benchmark::kMillisecond)->Iterations(20);

// The read of tables from 64 KB to 4 MB: the time per byte should stay flat.
void BM_ReadGrowth(benchmark::State& state) {
  GeneratedResource table(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(CSVReader::Read(table.Get(), "generated"));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(table.Text().size()));
  state.SetComplexityN(static_cast<std::int64_t>(table.Text().size()));
}
BENCHMARK(BM_ReadGrowth)->RangeMultiplier(4)->Range(64 << 10, 4 << 20)->Unit(benchmark::kMillisecond)->Complexity();

// One line of 64 KB to 4 MB (quotes and commas all the way): where the pattern's lookahead
// rescans the rest of the line at every comma, the reader's split stays linear.
void BM_SplitLongLine(benchmark::State& state) {
  std::string line;
  while (line.size() < static_cast<std::size_t>(state.range(0))) line += "\"a,b\",cell,\\x,日本,";
  for (auto _ : state) benchmark::DoNotOptimize(CSVReader::SplitCells(line));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(line.size()));
  state.SetComplexityN(static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_SplitLongLine)->RangeMultiplier(4)->Range(64 << 10, 4 << 20)->Unit(benchmark::kMillisecond)->Complexity();

// The pattern on one 64 KB line, for scale.
void BM_PatternSplitLongLine(benchmark::State& state) {
  std::string line;
  while (line.size() < static_cast<std::size_t>(state.range(0))) line += "\"a,b\",cell,\\x,日本,";
  testing_support::PatternSplit cells(CSVReader::SPLIT_RE);
  for (auto _ : state) benchmark::DoNotOptimize(cells.Split(line));
}
BENCHMARK(BM_PatternSplitLongLine)->Arg(64 << 10)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
