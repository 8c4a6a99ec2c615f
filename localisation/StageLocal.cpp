/*
 * Fills the game screen's texts in two passes driven by two constant tables. The first pass copies
 * cells of "localgameplay" into the string fields, and the second copies the fields into the
 * labels. The fields are the only link between the passes, so when no language is found the first
 * is skipped and the second still runs, writing whatever the fields already hold.
 */
#include "localisation/StageLocal.h"

#include <optional>
#include <string_view>

#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "game/PrefKeys.h"
#include "localisation/CSVReader.h"
#include "localisation/Languages.h"
#include "localisation/TableText.h"

namespace helix {

namespace {

// Rows count from 0, so row 74 needs at least 75 data rows. Two fields may share a row: Help and
// Helpin both read row 5.
struct StageText {
  std::string StageLocal::*field;
  std::size_t row;
};

// Where each game screen text stands in "localgameplay", in load order.
constexpr StageText kStageTexts[] = {
    {&StageLocal::stagename, 1},       {&StageLocal::scorename, 2},
    {&StageLocal::SoundOn, 3},         {&StageLocal::SoundOff, 4},
    {&StageLocal::Help, 5},            {&StageLocal::Menu, 6},
    {&StageLocal::Startagainname, 7},  {&StageLocal::continuename, 8},
    {&StageLocal::Gamegiveup, 9},      {&StageLocal::GameExit, 10},
    {&StageLocal::Clearname, 11},      {&StageLocal::nextstagename, 12},
    {&StageLocal::Failedname, 13},     {&StageLocal::RETRY, 14},
    {&StageLocal::Help1, 15},          {&StageLocal::Help2, 16},
    {&StageLocal::Helpin, 5},          {&StageLocal::BestScore, 35},
    {&StageLocal::HelpString1, 72},    {&StageLocal::HelpString2, 73},
    {&StageLocal::HelpString3, 74},
};

// Kept apart from StageText because a text can have more than one label: Menu goes to both
// MenuText and MenuText1.
struct StageLabel {
  engine::Handle<engine::Label> StageLocal::*label;
  std::string StageLocal::*field;
};

// Which text each label shows, in write order.
constexpr StageLabel kStageLabels[] = {
    {&StageLocal::stagenameText, &StageLocal::stagename},
    {&StageLocal::scorenameText, &StageLocal::scorename},
    {&StageLocal::SoundOnText, &StageLocal::SoundOn},
    {&StageLocal::SoundOffText, &StageLocal::SoundOff},
    {&StageLocal::HelpText, &StageLocal::Help},
    {&StageLocal::MenuText, &StageLocal::Menu},
    {&StageLocal::MenuText1, &StageLocal::Menu},
    {&StageLocal::StartagainnameText, &StageLocal::Startagainname},
    {&StageLocal::continuenameText, &StageLocal::continuename},
    {&StageLocal::GamegiveupText, &StageLocal::Gamegiveup},
    {&StageLocal::GameExitText, &StageLocal::GameExit},
    {&StageLocal::ClearnameText, &StageLocal::Clearname},
    {&StageLocal::nextstagenameText, &StageLocal::nextstagename},
    {&StageLocal::FailednameText, &StageLocal::Failedname},
    {&StageLocal::RETRYText, &StageLocal::RETRY},
    {&StageLocal::HelpText1, &StageLocal::Help1},
    {&StageLocal::HelpText2, &StageLocal::Help2},
    {&StageLocal::HelpinText, &StageLocal::Helpin},
    {&StageLocal::BestScoreText, &StageLocal::BestScore},
    {&StageLocal::MenuHelpText1, &StageLocal::HelpString1},
    {&StageLocal::MenuHelpText2, &StageLocal::HelpString2},
    {&StageLocal::MenuHelpText3, &StageLocal::HelpString3},
};

}  // namespace

void StageLocal::OnStart() {
  engine::World& world = GetWorld();
  LanguageStats = world.Prefs().GetInt(prefs::kLanguageStats, 0);
  // Read before the language is resolved, so the table is needed even when the fields' scene
  // values end up on the labels.
  CsvTable table = CSVReader::Read("localgameplay");
  std::optional<int> number = DisplayLanguage(LanguageStats, world.GetPlatform().SystemLanguage());
  // Stays empty when no language is found, and the labels then get an empty language tag.
  std::string_view fontTag;
  if (number) {
    const LanguageInfo& language = *LanguageByNumber(*number);
    // Every text is loaded before any label changes, so a bad table leaves the screen whole.
    for (const StageText& step : kStageTexts)
      this->*step.field = TableText(table, "localgameplay", step.row, language.columnKey);
    fontTag = language.fontTag;
  }
  // Runs with or without a language. A label whose handle is empty is skipped, and the others are
  // still written.
  for (const StageLabel& entry : kStageLabels) {
    if (engine::Label* label = (this->*entry.label).Get()) {
      label->SetText(this->*entry.field);
      label->language = fontTag;
    }
  }
}

}  // namespace helix
