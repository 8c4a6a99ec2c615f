#pragma once
// Texts a screen shows that its own localisation does not write (the exit question, the games
// services panel, the share notice, the pause title, the stage and tilt scenes): at start each
// named label gets its row of the screen's string table in the display language, chosen as both
// screens choose it. Rows are found by their first cell, so they can sit in any free row of the
// table.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "localisation/CSVReader.h"

namespace engine {
class World;
}

namespace helix {

class ExtraTexts : public engine::ComponentOf<ExtraTexts> {
 public:
  /// One label and the row that holds its text.
  struct Entry {
    std::string label;  ///< the label's object name ("EscapeExitText")
    std::string row;    ///< the row's first cell ("exit_question")
  };

  /// The string table resource ("expp").
  std::string table;
  /// The labels to write.
  std::vector<Entry> entries;
  /// The row of the desktop share notice's text (empty: the notice keeps its own).
  std::string shareNoticeRow;
  /// The row of the notice that a page could not be opened (empty: it keeps its own).
  std::string pageNoticeRow;

  /// Reads the table and writes every label, or none when anything is missing (then throws).
  void OnStart() override;
};

/// The menu's extra texts and where they stand in "expp".
std::span<const ExtraTexts::Entry> MenuExtraTexts();

/// Adds the menu's ExtraTexts to the scene being built.
void PlaceMenuExtraTexts(engine::World& world);

/// Adds an ExtraTexts for `entries` of `table` to the scene being built; the reference lives as
/// long as the scene.
ExtraTexts& PlaceExtraTexts(engine::World& world, std::string_view table,
                            std::span<const ExtraTexts::Entry> entries);

/// The first data row of `table` whose first cell ("name") is `name`; throws std::runtime_error
/// naming `tableName` when there is none.
std::size_t RowNamed(const CsvTable& table, std::string_view tableName, std::string_view name);

}  // namespace helix
