#pragma once
// Picking one text out of a string table by data row and column, the way both screens do.
#include <cstddef>
#include <string>
#include <string_view>

#include "localisation/CSVReader.h"

namespace helix {

/// Ends the calling screen's pass over a string table with `why` (a missing table, a missing row
/// or cell, a number where a text belongs) by throwing. The first time the current world meets
/// `why` it is a std::runtime_error, which the engine reports naming the screen's component;
/// after that an engine::LoggedError, which it does not report again: a table read at every
/// start of a screen says what is wrong with it once.
[[noreturn]] void TableFailure(const std::string& why);

/// The text in data row `row` under `column` of `table` (named `tableName` in errors). Fails
/// (TableFailure) when the row or the cell is missing or the cell holds a number.
const std::string& TableText(const CsvTable& table, std::string_view tableName, std::size_t row,
                             std::string_view column);

/// `pattern` with every "{0}" replaced by `value` (a table's text with a place for a name or a
/// number: "{0} stars", "{0}?").
std::string FillIn(std::string_view pattern, std::string_view value);

}  // namespace helix
