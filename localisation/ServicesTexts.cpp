/*
 * Gathers the games services' texts in a local GamesTexts and passes them on in a single call at
 * the end. Each text is found by row name, which RowNamed turns into the row that TableText needs.
 * As the call comes after the last lookup, a failed lookup leaves by its exception with nothing
 * handed over.
 */
#include "localisation/ServicesTexts.h"

#include <optional>
#include <string>

#include "engine/scene/World.h"
#include "localisation/CSVReader.h"
#include "localisation/ExtraTexts.h"
#include "localisation/Languages.h"
#include "localisation/TableText.h"
#include "game/PrefKeys.h"
#include "services/GamesClient.h"

namespace helix {

void ServicesTexts::OnStart() {
  engine::World& world = GetWorld();
  int stored = world.Prefs().GetInt(prefs::kLanguageStats, 0);
  std::optional<int> number = DisplayLanguage(stored, world.GetPlatform().SystemLanguage());
  // Its initial contents are what is handed over when no language is found.
  GamesTexts texts;
  if (number) {
    const LanguageInfo& language = *LanguageByNumber(*number);
    CsvTable table = CSVReader::Read("expp");
    auto text = [&](std::string_view row) -> std::string {
      return TableText(table, "expp", RowNamed(table, "expp", row), language.columnKey);
    };
    const char* stars[] = {"10", "100", "500", "1000", "1500"};
    // A row reading "{0} stars" gives "10 stars" for the first achievement and "1500 stars" for
    // the fifth. The array of numbers must be at least as long as achievements.
    for (std::size_t i = 0; i < texts.achievements.size(); ++i) texts.achievements[i] = FillIn(text("stars"), stars[i]);
    const char* boards[] = {"board_turn_mode", "board_realtime", "board_arcade", "board_multiplayer"};
    for (std::size_t i = 0; i < texts.leaderboards.size(); ++i) texts.leaderboards[i] = text(boards[i]);
    engine::GamesCatalogue::Words& words = texts.words;
    words.achievements = text("achievements");
    words.leaderboards = text("leaderboards");
    words.locked = text("locked");
    words.unlocked = text("unlocked");
    words.noScoreYet = text("no_score_yet");
    words.signInForAchievements = text("sign_in_for_achievements");
    words.signInForLeaderboards = text("sign_in_for_leaderboards");
    words.noSuchLeaderboard = text("no_such_leaderboard");
    words.close = text("close");
    words.language = language.fontTag;
  }
  LocaliseGamesClient(world, texts);
}

}  // namespace helix
