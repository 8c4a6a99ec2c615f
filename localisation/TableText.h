#pragma once
// Picking one text out of a string table by data row and column, the way both screens do.
#include <cstddef>
#include <string>
#include <string_view>

#include "localisation/CSVReader.h"

namespace helix {

/// The text in data row `row` under `column` of `table` (named `tableName` in errors). Throws
/// std::runtime_error when the row or the cell is missing or the cell holds a number.
const std::string& TableText(const CsvTable& table, std::string_view tableName, std::size_t row,
                             std::string_view column);

}  // namespace helix
