#include "localisation/CSVReader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "engine/core/Compat.h"
#include "engine/platform/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "localisation/TableText.h"

namespace helix {

namespace {

// The blanks a number may stand between: tab, line feed, vertical tab, form feed, carriage
// return and space.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view StripBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Removes a leading '+' or '-' from `s`; true for '-'.
bool TakeSign(std::string_view& s) {
  if (s.empty() || (s.front() != '+' && s.front() != '-')) return false;
  bool negative = s.front() == '-';
  s.remove_prefix(1);
  return negative;
}

// An optional sign and decimal digits only, inside 32 bits.
bool ParseInt32(std::string_view s, std::int32_t& out) {
  s = StripBlanks(s);
  bool negative = TakeSign(s);
  if (s.empty()) return false;
  std::int64_t value = 0;
  for (char c : s) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
    if (value > std::int64_t{1} << 31) return false;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

// Decimal fractions with the point as separator and an optional exponent: digits, a point, or
// both ("1.5", "-.5", "3.", "2e-3"). Words such as "inf" or "nan" stay text.
bool ParseFloat(std::string_view s, float& out) {
  s = StripBlanks(s);
  bool negative = TakeSign(s);
  std::size_t i = 0, digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  bool negativeExponent = false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t e = i + 1;
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) negativeExponent = s[e++] == '-';
    std::size_t expDigits = 0;
    while (e < s.size() && IsDigit(s[e])) ++e, ++expDigits;
    if (expDigits == 0) return false;
    i = e;
  }
  if (i != s.size()) return false;
  double value = 0;
  auto [end, ec] = engine::compat::FromChars(s.data(), s.data() + s.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Beyond even a double: an enormous number is infinite, a vanishing one is zero.
    value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (ec != std::errc() || end != s.data() + s.size()) {
    return false;
  }
  if (negative) value = -value;
  out = static_cast<float>(value);
  return true;
}

}  // namespace

std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    // A pair of different break characters is one break, whichever comes first.
    bool pair = i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c;
    i += pair ? 2 : 1;
    start = i;
  }
  lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string_view> CSVReader::SplitCells(std::string_view line) {
  std::vector<std::string_view> cells;
  SplitCells(line, cells);
  return cells;
}

void CSVReader::SplitCells(std::string_view line, std::vector<std::string_view>& cells) {
  // A comma separates cells when an even number of quotes follows it on the line, that is when
  // it stands outside any quoted stretch. Counting the quotes first makes that a running parity.
  std::size_t quotesAfter = 0;
  for (char c : line) quotesAfter += c == '"';
  cells.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      --quotesAfter;
    } else if (line[i] == ',' && quotesAfter % 2 == 0) {
      cells.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  cells.push_back(line.substr(start));
}

std::string CSVReader::CleanCell(std::string_view raw) {
  std::size_t first = raw.find_first_not_of(TRIM_CHARS);
  if (first == std::string_view::npos) return {};
  std::size_t last = raw.find_last_not_of(TRIM_CHARS);
  std::string_view inner = raw.substr(first, last - first + 1);
  std::string out;
  out.reserve(inner.size());
  for (char c : inner)
    if (c != '\\') out += c;
  return out;
}

CellValue CSVReader::TypeCell(std::string text) {
  std::int32_t i = 0;
  if (ParseInt32(text, i)) return i;
  float f = 0;
  if (ParseFloat(text, f)) return f;
  return text;
}

CsvTable CSVReader::Parse(std::string_view text) {
  CsvTable table;
  std::vector<std::string_view> lines = SplitLines(text);
  if (lines.size() < 2) return table;
  std::vector<std::string_view> header = SplitCells(lines[0]);
  std::vector<std::string> keys(header.begin(), header.end());
  table.reserve(lines.size() - 1);
  std::vector<std::string_view> cells;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    SplitCells(lines[n], cells);
    if (cells.empty() || cells.front().empty()) continue;
    CsvRow row;
    for (std::size_t j = 0; j < keys.size() && j < cells.size(); ++j)
      row.insert_or_assign(keys[j], TypeCell(CleanCell(cells[j])));
    table.push_back(std::move(row));
  }
  return table;
}

CsvTable CSVReader::Read(const engine::Resources& resources, std::string_view file) {
  std::optional<std::string> text = resources.LoadText(file);
  if (!text) TableFailure("string table \"" + std::string(file) + "\" not found");
  if (text->size() > kMaxTableBytes) {
    TableFailure("string table \"" + std::string(file) + "\" is " + std::to_string(text->size()) +
                 " bytes long, more than the " + std::to_string(kMaxTableBytes >> 20) +
                 " MiB a string table may be");
  }
  return Parse(*text);
}

CsvTable CSVReader::Read(std::string_view file) {
  engine::World* world = engine::World::Current();
  if (!world) throw std::runtime_error("string table \"" + std::string(file) + "\" read without a world");
  return Read(world->GetResources(), file);
}

}  // namespace helix
