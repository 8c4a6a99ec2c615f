// The string-table reader on any text: rows keyed only by the header's cells, no more rows than
// lines, and cells that cut a line exactly at its separating commas.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "localisation/CSVReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto lines = helix::CSVReader::SplitLines(text);
  if (lines.empty()) std::abort();
  for (std::string_view line : lines) {
    auto cells = helix::CSVReader::SplitCells(line);
    if (cells.empty()) std::abort();
    std::string joined;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) joined += ',';
      joined.append(cells[i]);
    }
    if (joined != line) std::abort();
  }
  helix::CsvTable table = helix::CSVReader::Parse(text);
  if (table.size() > lines.size()) std::abort();
  auto header = helix::CSVReader::SplitCells(lines[0]);
  for (const helix::CsvRow& row : table) {
    if (row.size() > header.size()) std::abort();
    for (const auto& [key, value] : row) {
      bool known = false;
      for (std::string_view h : header) known = known || h == key;
      if (!known) std::abort();
    }
  }
  return 0;
}
