#pragma once
// The reader of the game's string tables: comma-separated UTF-8 text packaged as a resource, the
// first line naming the columns, every further line one row of cells typed as integer, float or
// text. The reader knows nothing of languages; callers address rows by position.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {
class Resources;
}

namespace helix {

/// A cell: a 32-bit integer, a 32-bit float or text, decided per cell when the table is read.
using CellValue = std::variant<std::int32_t, float, std::string>;
/// One line of the table: column key to value, only for the columns the line reached.
using CsvRow = std::map<std::string, CellValue, std::less<>>;
/// The rows in file order; a row's position is its data row number.
using CsvTable = std::vector<CsvRow>;

class CSVReader {
 public:
  CSVReader() = delete;

  /// The line separator pattern: CR LF, LF CR, LF, CR, tried in that order at each position.
  static constexpr std::string_view LINE_SPLIT_RE = R"(\r\n|\n\r|\n|\r)";
  /// The cell separator pattern: a comma followed by an even number of quotes up to the line's end.
  static constexpr std::string_view SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
  /// Characters trimmed (as whole runs) from both ends of a cell: the double quote.
  static constexpr std::string_view TRIM_CHARS = "\"";

  /// Longest string table read, in bytes: some thirty times the game's own, and short of what
  /// would stall a screen's start (every row is a map of its cells).
  static constexpr std::size_t kMaxTableBytes = std::size_t{1} << 20;

  /// The table in the current world's text resource `file` ("expp"). Throws std::runtime_error
  /// when there is no such resource (or no world) or it is longer than kMaxTableBytes, through
  /// TableFailure: each fault is reported once a run.
  static CsvTable Read(std::string_view file);
  /// The same from the resource folder `resources`.
  static CsvTable Read(const engine::Resources& resources, std::string_view file);
  /// The table held in `text` (what Read does once the resource is loaded).
  static CsvTable Parse(std::string_view text);

  /// `text` cut at every match of LINE_SPLIT_RE; views into `text`, at least one.
  static std::vector<std::string_view> SplitLines(std::string_view text);
  /// `line` cut at every match of SPLIT_RE (in one pass); views into `line`, at least one.
  static std::vector<std::string_view> SplitCells(std::string_view line);
  /// The same into `cells` (cleared first), so that a whole table reuses one vector.
  static void SplitCells(std::string_view line, std::vector<std::string_view>& cells);
  /// A raw cell without its quote runs at both ends and without any backslash.
  static std::string CleanCell(std::string_view raw);
  /// The typed value of a cleaned cell: integer, else float, else the text itself. The number
  /// grammar is the same on every device, whatever its locale.
  static CellValue TypeCell(std::string text);
};

}  // namespace helix
