/*
 * Keeps a confirmation title in step with the language picked in the chooser. OnStart loads the
 * question's form once, in the display language, and OnFrame fills in the picked language's own
 * name whenever the pick differs from the last one asked about.
 */
#include "localisation/LanguageQuestion.h"

#include <optional>

#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "game/PrefKeys.h"
#include "localisation/CSVReader.h"
#include "localisation/ExtraTexts.h"
#include "localisation/Languages.h"
#include "localisation/MainLocal.h"
#include "localisation/TableText.h"

namespace helix {

void LanguageQuestion::OnStart() {
  engine::World& world = GetWorld();
  int stored = world.Prefs().GetInt(prefs::kLanguageStats, 0);
  std::optional<int> number = DisplayLanguage(stored, world.GetPlatform().SystemLanguage());
  // With no language selected, the built-in form and an empty language tag stay in use.
  if (!number) return;
  const LanguageInfo& display = *LanguageByNumber(*number);
  CsvTable table = CSVReader::Read("expp");
  question_ = TableText(table, "expp", RowNamed(table, "expp", "language_pick_question"), display.columnKey);
  language_ = display.fontTag;
}

void LanguageQuestion::OnFrame() {
  // Polled rather than told: the language operations are the chooser's own, and a pick changes
  // the title only while its confirmation stands.
  engine::GameObject* shown = panel.Get();
  MainLocal* chooser = local.Get();
  engine::Label* label = title.Get();
  if (!shown || !chooser || !label || !shown->ActiveInHierarchy()) return;
  // asked_ starts at -1 and moves only while the panel is shown, so a pick made before that is
  // named on the first visible frame.
  if (chooser->LanguageStats == asked_) return;
  asked_ = chooser->LanguageStats;
  const LanguageInfo* picked = LanguageByNumber(asked_);
  label->SetText(picked ? FillIn(question_, picked->nativeName) : std::string());
  label->language = language_;
}

}  // namespace helix
