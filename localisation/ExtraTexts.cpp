/*
 * Writes rows of a string table into labels found by object name, once, when the component starts.
 * The Place functions only create the component and fill its fields; OnStart then settles the
 * display language, looks up each text by row name and column, and hands the texts to the labels
 * and the two notices. A missing row throws out of OnStart before anything on the screen has
 * changed.
 */
#include "localisation/ExtraTexts.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "game/PrefKeys.h"
#include "localisation/CSVReader.h"
#include "localisation/Languages.h"
#include "localisation/TableText.h"
#include "services/AndroidShare.h"
#include "services/PageNotice.h"

namespace helix {

namespace {

// Each row named here must exist in the table, even for a label the screen lacks: OnStart looks
// the text up first.
const ExtraTexts::Entry kMenuEntries[] = {
    {"EscapeExitText", "exit_question"},
    {"GoogleTitleText", "services_title"},
    {"GoogleLoginsLabel", "sign_in"},
    {"GoogleLogoutsLabel", "sign_out"},
    {"ShowAchievementUILabel", "achievements"},
    {"ShowLeaderboardUILabel", "leaderboards"},
    {"UnlockCaptionText", "unlock_star"},
    {"LeaderboardCaptionText", "one_leaderboard"},
    {"LogText", "not_signed_in"},
    {"SignedOutText", "not_signed_in"},
    {"ShowLeaderboardUI_1Label", "board_turn_mode"},
    {"ShowLeaderboardUI_2Label", "board_realtime"},
    {"ShowLeaderboardUI_3Label", "board_arcade"},
    {"ShowLeaderboardUI_4Label", "board_multiplayer"},
    {"EscapeConfirmText", "exit"},
    {"SignedOutText", "not_signed_in"},
    {"RunDamagedText", "run_damaged"},
    {"RunOtherVersionText", "run_other_version"},
    {"RunMissesEndText", "run_misses_end"},
};

}  // namespace

// The first column is headed "name".
std::size_t RowNamed(const CsvTable& table, std::string_view tableName, std::string_view name) {
  // The first match wins. A name made only of digits is never found, because the reader types such
  // a cell as a number and get_if then yields null.
  for (std::size_t r = 0; r < table.size(); ++r) {
    auto cell = table[r].find("name");
    if (cell == table[r].end()) continue;
    if (const auto* text = std::get_if<std::string>(&cell->second); text && *text == name) return r;
  }
  // No return follows, so this call has to leave by throwing.
  TableFailure("string table \"" + std::string(tableName) + "\": no row named \"" +
               std::string(name) + "\"");
}

std::span<const ExtraTexts::Entry> MenuExtraTexts() { return kMenuEntries; }

void ExtraTexts::OnStart() {
  engine::World& world = GetWorld();
  int stored = world.Prefs().GetInt(prefs::kLanguageStats, 0);
  // Read before the language is settled, so a missing table throws even when no language is
  // selected.
  CsvTable csv = CSVReader::Read(table);
  std::optional<int> number = DisplayLanguage(stored, world.GetPlatform().SystemLanguage());
  if (!number) return;
  // Safe to dereference: DisplayLanguage yields only numbers from 1 to 30, or nothing.
  const LanguageInfo& language = *LanguageByNumber(*number);
  auto textOf = [&](std::string_view row) {
    return TableText(csv, table, RowNamed(csv, table, row), language.columnKey);
  };
  // Every text is read before any label changes, so a bad table leaves the screen as built.
  std::vector<std::pair<engine::Label*, std::string>> writes;
  for (const Entry& entry : entries) {
    std::string text = textOf(entry.row);
    engine::GameObject* object = world.FindByName(entry.label);
    if (engine::Label* label = object ? object->GetComponent<engine::Label>() : nullptr)
      writes.emplace_back(label, std::move(text));
  }
  // An unset optional means no row was given, and that notice keeps its own text.
  std::optional<std::string> notice, pageNotice;
  if (!shareNoticeRow.empty()) notice = textOf(shareNoticeRow);
  if (!pageNoticeRow.empty()) pageNotice = textOf(pageNoticeRow);

  for (auto& [label, text] : writes) {
    // The font tag changes together with the text, since the label's former tag may belong to
    // another language.
    label->SetText(text);
    label->language = language.fontTag;
  }
  if (notice)
    if (engine::GameObject* object = world.FindByName("AndroidShare"))
      if (auto* share = object->GetComponent<AndroidShare>()) {
        share->noticeText = *notice;
        share->noticeLanguage = language.fontTag;
      }
  if (pageNotice)
    if (auto* pages = world.FindFirst<PageNotice>()) {
      pages->noticeText = *pageNotice;
      pages->noticeLanguage = language.fontTag;
    }
}

// The entries are copied, so the span need only last for this call.
ExtraTexts& PlaceExtraTexts(engine::World& world, std::string_view table,
                            std::span<const ExtraTexts::Entry> entries) {
  auto& extra = world.CreateObject("ExtraTexts").AddComponent<ExtraTexts>();
  extra.table = table;
  extra.entries.assign(entries.begin(), entries.end());
  return extra;
}

void PlaceMenuExtraTexts(engine::World& world) {
  ExtraTexts& texts = PlaceExtraTexts(world, "expp", kMenuEntries);
  // These rows are set after the component was added, so they count only because OnStart has not
  // run by then.
  texts.shareNoticeRow = "link_copied";
  texts.pageNoticeRow = "page_unavailable";
}

}  // namespace helix
