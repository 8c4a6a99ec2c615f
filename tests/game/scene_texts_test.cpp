// What the player reads on every screen: a device language the game knows but has no texts for
// shows the same English as an English device (the scenes are built with the tables' English), and
// the language confirmation asks about the pick by its own name in the display language.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "localisation/CSVReader.h"
#include "localisation/LanguageQuestion.h"
#include "localisation/Languages.h"
#include "localisation/MainLocal.h"
#include "scenes/Scenes.h"

namespace helix {
namespace {

constexpr double kFrame = 1.0 / 60;
const std::string kResources = HELIX_SOURCE_DIR "/resources";

class SceneTextsTest : public ::testing::Test {
 protected:
  void Start(const std::string& scene, const std::string& system, int stored = 0) {
    world.reset();  // one world at a time
    ResetSharedState();
    world = std::make_unique<engine::World>();
    world->GetLog().SetEcho(false);
    world->GetResources().SetFolder(kResources);
    world->GetPlatform().SetSystemLanguage(system);
    if (stored) world->Prefs().SetInt("LanguageStats", stored);
    RegisterScenes(*world);
    ASSERT_TRUE(world->LoadSceneNow(scene));
    world->Frame(kFrame);
  }
  // The chooser's operation for language `number`, as its button calls it.
  void Pick(int number) {
    auto* local = world->FindByName("MainLocal")->GetComponent<MainLocal>();
    (local->*MainLocal::kLanguageOperations[static_cast<std::size_t>(number - 1)].operation)();
    world->Frame(kFrame);
  }
  // Opens a games-services screen from the menu's panel, as its buttons do.
  void Open(const std::string& button) {
    for (const char* name : {"GooglePannelOpen", button.c_str()}) {
      world->FindByName(name)->GetComponent<engine::Button>()->Click();
      world->Frame(kFrame);
    }
  }
  std::map<std::string, std::string> Texts() const {
    std::map<std::string, std::string> out;
    for (engine::GameObject* o : world->Objects()) {
      if (o->IsRemoved() || o->IsTemplate() || o->IsCopy()) continue;
      if (auto* label = o->GetComponent<engine::Label>()) out[o->Name()] += label->Text() + "|";
    }
    return out;
  }
  const engine::Label& LabelNamed(const std::string& name) const {
    return *world->FindByName(name)->GetComponent<engine::Label>();
  }
  std::unique_ptr<engine::World> world;
};

TEST_F(SceneTextsTest, AKnownLanguageWithoutTextsReadsExactlyAsEnglishOnEveryScreen) {
  for (const char* scene : {"MainScene", "GameScene", "StageScene", "TiltScene"}) {
    for (const char* unselected : {"uk", "ca", "bg"}) {
      Start(scene, unselected);
      std::map<std::string, std::string> built = Texts();
      Start(scene, "en");
      std::map<std::string, std::string> english = Texts();
      ASSERT_EQ(built.size(), english.size()) << scene;
      for (const auto& [name, text] : english)
        EXPECT_EQ(built[name], text) << scene << " (" << unselected << "): " << name;
    }
  }
  // The games services' own screens, once opened.
  for (const char* screen : {"ShowAchievementUI", "ShowLeaderboardUI", "ShowLeaderboardUI_3"}) {
    Start("MainScene", "uk");
    Open(screen);
    std::map<std::string, std::string> built = Texts();
    Start("MainScene", "en");
    Open(screen);
    EXPECT_EQ(built, Texts()) << screen;
  }
  // The confirmation's question too, once a language is picked.
  Start("MainScene", "uk");
  Pick(7);
  std::string built = LabelNamed("LanguagePickText").Text();
  Start("MainScene", "en");
  Pick(7);
  EXPECT_EQ(built, LabelNamed("LanguagePickText").Text());
}

TEST_F(SceneTextsTest, NoLabelOfAnyScreenIsInCapitalsTheTablesDoNotUse) {
  // The English column writes sentence case; only the brand name is in capitals.
  for (const char* scene : {"MainScene", "GameScene", "StageScene", "TiltScene"}) {
    Start(scene, "uk");
    for (const auto& [name, text] : Texts()) {
      std::size_t letters = 0, capitals = 0;
      for (char c : text) {
        if (c >= 'A' && c <= 'Z') ++capitals;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ++letters;
      }
      if (text.find("HELIX DROP") != std::string::npos || text.find("LEVEL : ") == 0 || text == "AD|")
        continue;
      EXPECT_FALSE(letters >= 4 && capitals == letters) << scene << ": " << name << " \"" << text << "\"";
    }
  }
}

TEST_F(SceneTextsTest, TheGamesServicesScreensSpeakTheDisplayLanguage) {
  struct Case {
    const char* system;
    const char* button;
    std::vector<std::pair<const char*, const char*>> texts;
  };
  const Case cases[] = {
      {"de", "ShowAchievementUI",
       {{"ServicesScreenTitle", "Erfolge"}, {"ServicesScreenRowTitle1", "10 Sterne"},
        {"ServicesScreenRowDetail1", "Gesperrt"}, {"CloseServicesScreenLabel", "Schließen"}}},
      {"ja", "ShowLeaderboardUI",
       {{"ServicesScreenTitle", "リーダーボード"}, {"ServicesScreenRowTitle2", "リアルタイム"},
        {"ServicesScreenRowDetail2", "スコアなし"}, {"CloseServicesScreenLabel", "閉じる"}}},
      {"ar", "ShowLeaderboardUI_4", {{"ServicesScreenTitle", "متعدد اللاعبين"}}},
      {"ro", "ShowAchievementUI", {{"ServicesScreenRowTitle5", "Stele: 1500"}}},
  };
  for (const Case& c : cases) {
    Start("MainScene", c.system);
    Open(c.button);
    for (const auto& [name, text] : c.texts) {
      EXPECT_EQ(LabelNamed(name).Text(), text) << c.system << " " << name;
      EXPECT_EQ(LabelNamed(name).language, LanguageByNumber(*DisplayLanguage(0, c.system))->fontTag);
    }
  }
  // Signed out, the note asks the player to sign in, in their language.
  Start("MainScene", "fr");
  Open("GoogleLogouts");
  world->FindByName("ShowAchievementUI")->GetComponent<engine::Button>()->Click();
  world->Frame(kFrame);
  EXPECT_EQ(LabelNamed("ServicesScreenNote").Text(), "Connecte-toi pour voir tes succès.");
}

TEST_F(SceneTextsTest, TheLanguageQuestionNamesThePickInTheDisplayLanguage) {
  struct Case {
    const char* system;
    int stored;
    int pick;
    const char* question;
    const char* fontTag;
  };
  const Case cases[] = {
      {"en", 0, 7, "Deutsch?", "en"},
      {"de", 0, 11, "Français?", "de"},
      {"fr", 0, 7, "Deutsch\u00a0?", "fr"},
      {"es", 0, 2, "¿日本語?", "es"},
      {"ar", 0, 7, "Deutsch؟", "ar"},
      {"el", 0, 23, "Русский;", "el"},
      {"ja", 0, 4, "العربية？", "ja"},
      {"uk", 0, 12, "עברית?", ""},  // nothing selected: the scene's own form
      {"ko", 26, 1, "English?", "th"},   // a stored pick decides the display language
  };
  for (const Case& c : cases) {
    Start("MainScene", c.system, c.stored);
    Pick(c.pick);
    const engine::Label& title = LabelNamed("LanguagePickText");
    EXPECT_EQ(title.Text(), c.question) << c.system << " picking " << c.pick;
    EXPECT_EQ(title.language, c.fontTag) << c.system;
  }
  // Each further pick while the question stands renames it.
  Start("MainScene", "en");
  Pick(7);
  Pick(23);
  EXPECT_EQ(LabelNamed("LanguagePickText").Text(), "Русский?");
  EXPECT_EQ(LabelNamed("LanguageyesnoText").Text(), "The game will restart in this language.");
}

// Each used row of both tables, by column.
std::vector<std::map<std::string, std::string>> UsedRows(const char* table) {
  engine::Log log;
  log.SetEcho(false);
  engine::Resources resources(log);
  resources.SetFolder(kResources);
  std::vector<std::map<std::string, std::string>> out;
  for (const CsvRow& row : CSVReader::Read(resources, table)) {
    std::map<std::string, std::string> cells;
    for (const auto& [key, value] : row)
      if (const auto* text = std::get_if<std::string>(&value)) cells[key] = *text;
    if (cells["name"].rfind("unused_", 0) != 0) out.push_back(std::move(cells));
  }
  return out;
}

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(TableTextsTest, QuestionsAndExclamationsArePunctuatedAsEachLanguageWritesThem) {
  for (const char* table : {"expp", "localgameplay"}) {
    for (auto& cells : UsedRows(table)) {
      const std::string& en = cells["en"];
      const std::string where = std::string(table) + " " + cells["name"] + " ";
      for (const LanguageInfo& language : kLanguages) {
        const std::string key(language.columnKey);
        const std::string& text = cells[key];
        // A question is one in every language, with the language's own mark.
        if (EndsWith(en, "?")) {
          std::string_view mark = key == "ar"                     ? "؟"
                                  : key == "el"                   ? ";"
                                  : key == "ja" || key.rfind("zh", 0) == 0 ? "？"
                                  : key == "fr"                   ? "\u00a0?"
                                                                  : "?";
          EXPECT_TRUE(EndsWith(text, mark)) << where << key << ": \"" << text << "\"";
        }
        if (key == "es" && EndsWith(en, "?")) {
          EXPECT_NE(text.find("¿"), std::string::npos) << where;
        }
        if (key == "es" && EndsWith(en, "!")) {
          EXPECT_NE(text.find("¡"), std::string::npos) << where;
        }
        // French sets a no-break space before ? and !, never a plain one or none.
        if (key == "fr") {
          for (std::size_t at = text.find_first_of("?!"); at != std::string::npos;
               at = text.find_first_of("?!", at + 1))
            EXPECT_TRUE(at >= 2 && text.compare(at - 2, 2, "\u00a0") == 0) << where << "\"" << text << "\"";
        }
        // A place for a name or a number is kept by every language.
        EXPECT_EQ(text.find("{0}") != std::string::npos, en.find("{0}") != std::string::npos) << where << key;
      }
    }
  }
}

// Every text of both tables in one column, and the texts with a place for a name or a number.
struct Column {
  std::set<std::string> texts;
  std::vector<std::pair<std::string, std::string>> patterns;  // before and after "{0}"
  bool Holds(const std::string& text) const {
    if (texts.count(text)) return true;
    for (const auto& [before, after] : patterns)
      if (text.size() >= before.size() + after.size() && text.compare(0, before.size(), before) == 0 &&
          text.compare(text.size() - after.size(), after.size(), after) == 0)
        return true;
    return false;
  }
};

Column ColumnOf(const std::string& key) {
  Column column;
  for (const char* table : {"expp", "localgameplay"})
    for (auto& cells : UsedRows(table)) {
      const std::string& text = cells[key];
      std::size_t hole = text.find("{0}");
      if (hole == std::string::npos) column.texts.insert(text);
      else column.patterns.emplace_back(text.substr(0, hole), text.substr(hole + 3));
    }
  return column;
}

TEST_F(SceneTextsTest, APlayerReadsOnlyTheirLanguageOnEveryScreen) {
  // What the rules fix, the brand, the player's own name and the languages' own names aside,
  // every text on every screen is a text of the display language's column.
  std::set<std::string> fixed = {"HELIX DROP", "Google login False", "Google Logout", "AD",
                                 "local-player-1 \n Player One", "Player One", "P"};
  for (const LanguageInfo& language : kLanguages) fixed.insert(std::string(language.nativeName));
  const auto plain = [](const std::string& text) {
    return text.find_first_not_of("0123456789 :.,-+/|") == std::string::npos;
  };
  for (const char* system : {"de", "ja", "ar"}) {
    const Column column = ColumnOf(std::string(LanguageByNumber(*DisplayLanguage(0, system))->columnKey));
    for (const char* scene : {"MainScene", "GameScene", "StageScene", "TiltScene"}) {
      for (const char* screen : {"", "ShowAchievementUI", "ShowLeaderboardUI", "ShowLeaderboardUI_2"}) {
        if (*screen && std::string(scene) != "MainScene") continue;
        Start(scene, system);
        if (*screen) Open(screen);
        for (engine::GameObject* o : world->Objects()) {
          if (o->IsRemoved() || o->IsTemplate() || o->IsCopy()) continue;
          auto* label = o->GetComponent<engine::Label>();
          if (!label) continue;
          const std::string& text = label->Text();
          if (text.empty() || plain(text) || fixed.count(text) || text.rfind("LEVEL : ", 0) == 0) continue;
          EXPECT_TRUE(column.Holds(text)) << system << " " << scene << " " << screen << ": " << o->Name()
                                          << " reads \"" << text << "\"";
        }
      }
    }
  }
}

}  // namespace
}  // namespace helix
