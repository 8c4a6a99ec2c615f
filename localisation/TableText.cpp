/*
 * Looks up and fills in table texts, sending every failed lookup through TableFailure. Callers can
 * therefore use a returned text without checking it.
 */
#include "localisation/TableText.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace helix {

void TableFailure(const std::string& why) {
  engine::World* world = engine::World::Current();
  // Without a current world there is no log to ask, so the failure counts as new.
  if (world == nullptr || world->GetLog().FirstMention(why)) throw std::runtime_error(why);
  throw engine::LoggedError(why);
}

const std::string& TableText(const CsvTable& table, std::string_view tableName, std::size_t row,
                             std::string_view column) {
  // This never returns, as TableFailure throws, so each check below guards the lines after it.
  auto fail = [&](const std::string& why) {
    TableFailure("string table \"" + std::string(tableName) + "\", data row " + std::to_string(row) +
                 ", column \"" + std::string(column) + "\": " + why);
  };
  if (row >= table.size()) fail("the table has only " + std::to_string(table.size()) + " data rows");
  auto cell = table[row].find(column);
  if (cell == table[row].end()) fail("no such cell");
  const auto* text = std::get_if<std::string>(&cell->second);
  if (!text) fail("a number where a text belongs");
  return *text;
}

std::string FillIn(std::string_view pattern, std::string_view value) {
  std::string out;
  for (std::size_t at = 0;;) {
    std::size_t hole = pattern.find("{0}", at);
    out += pattern.substr(at, hole == std::string_view::npos ? std::string_view::npos : hole - at);
    if (hole == std::string_view::npos) return out;
    out += value;
    // Skips the three characters of "{0}". The search goes on in the pattern, not in the output,
    // so a "{0}" inside the value is copied as it stands.
    at = hole + 3;
  }
}

}  // namespace helix
