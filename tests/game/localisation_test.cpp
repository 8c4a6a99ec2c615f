// The menu and the game screen in the display language: which language each start picks, what
// the labels and buttons show, and what a damaged table leaves behind.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "localisation/CSVReader.h"
#include "localisation/ExtraTexts.h"
#include "localisation/Languages.h"
#include "localisation/MainLocal.h"
#include "localisation/StageLocal.h"
#include "scenes/LanguageChooser.h"
#include "scenes/Ui.h"
#include "support/FakeAndroidBridge.h"
#include "support/TempFolder.h"

namespace helix {
namespace {

// Drives MainLocal and StageLocal through small scenes and compares their labels with cells read
// straight from the CSV tables. A case sets a device language and perhaps a stored number, loads a
// scene, runs one frame, then reads labels, buttons, preferences or the log. The fixture's world
// lasts for a whole test, so preferences and log lines carry over from one start to the next
// unless the test resets them. The last two tests need no world and check the language mapping and
// the shipped tables directly.
constexpr double kFrame = 1.0 / 60;
const std::string kResources = HELIX_SOURCE_DIR "/resources";
const std::string kFixtures = HELIX_SOURCE_DIR "/tests/fixtures/tables";

// The order of the list matters: tests of a table that fails half way expect labels before the
// stop to be written and later ones to be untouched.
struct MenuLabel {
  const char* object;
  // Null where the chooser makes the label; SetUp then finds the object by name and gives it its
  // scene text.
  engine::Handle<engine::Label> MainLocal::*label;
  std::size_t row;
};
// The menu's labels in write order, with the data row of "expp" each shows.
const MenuLabel kMenuLabels[] = {
    {"GameTitleText", &MainLocal::GameTitleText, 65},
    {"MainSettingsText", &MainLocal::MainSettingsText, 11},
    {"ReviewsText", &MainLocal::ReviewsText, 5},
    {"HelpsText", &MainLocal::HelpsText, 12},
    {"TermsofservicesText", &MainLocal::TermsofservicesText, 13},
    {"privacypolicyText", &MainLocal::privacypolicyText, 14},
    {"GameEndText", &MainLocal::GameEndText, 30},
    {"SoundONText", &MainLocal::SoundONText, 39},
    {"SoundOFFText", &MainLocal::SoundOFFText, 40},
    {"LanguageNameText", &MainLocal::LanguageNameText, 16},
    {"LanguageChoiceText", nullptr, 15},  // made by the chooser
    {"LanguageyesnoText", nullptr, 41},   // made by the chooser
    {"ScoreText@MainLocal", &MainLocal::ScoreText, 46},
    {"BestSocreText", &MainLocal::BestSocreText, 47},
    {"GameStartText", &MainLocal::GameStartText, 49},
    {"HelpStringText1", &MainLocal::HelpStringText1, 66},
    {"HelpStringText2", &MainLocal::HelpStringText2, 67},
    {"HelpStringText3", &MainLocal::HelpStringText3, 68},
};

// `field` is the string behind the label; a default-built StageLocal supplies it as the expected
// text when no language is picked. MenuText and MenuText1 share a field and row 6, while HelpText
// and HelpinText share row 5 but have a field each.
struct StageLabelRow {
  const char* object;
  engine::Handle<engine::Label> StageLocal::*label;
  std::string StageLocal::*field;
  std::size_t row;
};
// The game screen's labels in write order, with the data row of "localgameplay" each shows.
const StageLabelRow kStageLabels[] = {
    {"stagenameText", &StageLocal::stagenameText, &StageLocal::stagename, 1},
    {"scorenameText", &StageLocal::scorenameText, &StageLocal::scorename, 2},
    {"SoundOnText", &StageLocal::SoundOnText, &StageLocal::SoundOn, 3},
    {"SoundOffText", &StageLocal::SoundOffText, &StageLocal::SoundOff, 4},
    {"HelpText", &StageLocal::HelpText, &StageLocal::Help, 5},
    {"MenuText", &StageLocal::MenuText, &StageLocal::Menu, 6},
    {"MenuText1", &StageLocal::MenuText1, &StageLocal::Menu, 6},
    {"StartagainnameText", &StageLocal::StartagainnameText, &StageLocal::Startagainname, 7},
    {"continuenameText", &StageLocal::continuenameText, &StageLocal::continuename, 8},
    {"GamegiveupText", &StageLocal::GamegiveupText, &StageLocal::Gamegiveup, 9},
    {"GameExitText", &StageLocal::GameExitText, &StageLocal::GameExit, 10},
    {"ClearnameText", &StageLocal::ClearnameText, &StageLocal::Clearname, 11},
    {"nextstagenameText", &StageLocal::nextstagenameText, &StageLocal::nextstagename, 12},
    {"FailednameText", &StageLocal::FailednameText, &StageLocal::Failedname, 13},
    {"RETRYText", &StageLocal::RETRYText, &StageLocal::RETRY, 14},
    {"HelpText1", &StageLocal::HelpText1, &StageLocal::Help1, 15},
    {"HelpText2", &StageLocal::HelpText2, &StageLocal::Help2, 16},
    {"HelpinText", &StageLocal::HelpinText, &StageLocal::Helpin, 5},
    {"BestScoreText", &StageLocal::BestScoreText, &StageLocal::BestScore, 35},
    {"MenuHelpText1", &StageLocal::MenuHelpText1, &StageLocal::HelpString1, 72},
    {"MenuHelpText2", &StageLocal::MenuHelpText2, &StageLocal::HelpString2, 73},
    {"MenuHelpText3", &StageLocal::MenuHelpText3, &StageLocal::HelpString3, 74},
};

// Each label gets a text of its own, such as "scene RETRYText", so an unwritten label can't pass
// for table text or for another label.
std::string SceneText(const char* object) { return std::string("scene ") + object; }

// A text of a table, read once per test program.
std::string Cell(const std::string& folder, const char* table, std::size_t row, std::string_view column) {
  static std::map<std::string, CsvTable> read;
  std::string path = folder + "/" + table;
  auto it = read.find(path);
  if (it == read.end()) {
    // A separate log and resources keep this read out of the world's log, which the tests search
    // for errors.
    engine::Log log;
    log.SetEcho(false);
    engine::Resources resources(log);
    resources.SetFolder(folder);
    it = read.emplace(path, CSVReader::Read(resources, table)).first;
  }
  // Throws when the row or column is missing or the cell holds a number, so a bad expectation ends
  // the test instead of passing as an empty text.
  return std::get<std::string>(it->second.at(row).at(std::string(column)));
}

class LocalisationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.GetLog().SetEcho(false);
    world.GetResources().SetFolder(kResources);
    world.RegisterScene("Menu", 0, [](engine::World& w) {
      auto& canvas = w.CreateObject("Canvas");
      auto& local = w.CreateObject("MainLocal").AddComponent<MainLocal>();
      // Has to run before the loop: the labels with a null member are looked up by name, and the
      // chooser is what creates them.
      BuildLanguageChooser(w, canvas, local);
      for (const MenuLabel& m : kMenuLabels) {
        if (m.label) local.*m.label = ui::Text(w, m.object, &canvas, {0, 0, 100, 100}, SceneText(m.object), 40);
        else w.FindByName(m.object)->GetComponent<engine::Label>()->SetText(SceneText(m.object));
      }
    });
    world.RegisterScene("Game", 1, [](engine::World& w) {
      auto& local = w.CreateObject("StageLocal").AddComponent<StageLocal>();
      for (const StageLabelRow& s : kStageLabels)
        local.*s.label = ui::Text(w, s.object, nullptr, {0, 0, 100, 100}, SceneText(s.object), 40);
    });
  }
  // With `stored` left out, the preference stays as an earlier start or pick left it, which some
  // tests rely on. The one frame lets the screen write its texts before they are read. A failed
  // load ends this helper, not the calling test, because ASSERT returns from the function it
  // stands in.
  void Start(const char* scene, const char* system, std::optional<int> stored = std::nullopt) {
    world.GetPlatform().SetSystemLanguage(system);
    if (stored) world.Prefs().SetInt("LanguageStats", *stored);
    ASSERT_TRUE(world.LoadSceneNow(scene));
    world.Frame(kFrame);
  }
  std::string Text(const char* object) {
    engine::GameObject* o = world.FindByName(object);
    return o ? o->GetComponent<engine::Label>()->Text() : "(no " + std::string(object) + ")";
  }
  bool Interactable(int k) {
    return world.FindByName("Laguagebuttn" + std::to_string(k))->GetComponent<engine::Button>()->interactable;
  }
  // Keeps log order, so back() is the latest error. Calling back() on an empty result is
  // undefined, hence the emptiness checks in the tests.
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const auto& line : world.GetLog().Lines())
      if (line.level == engine::LogLevel::kError) out.push_back(line.text);
    return out;
  }
  bool Logged(const std::string& text) { return world.GetLog().Contains(text); }
  // The error line that names `what` (the chooser's question reports a short table too).
  std::string ErrorNaming(const std::string& what) {
    for (const std::string& line : Errors())
      if (line.find(what) != std::string::npos) return line;
    // This text repeats `what`, so a caller has to search the result for something else, as the
    // tests do with "MainLocal".
    return "(no error naming " + what + ")";
  }
  // Every menu label shows language `k`'s text (or its scene text when k is nullopt), and exactly
  // the button of k cannot be pressed.
  void ExpectMenu(std::optional<int> k, const std::string& what, const std::string& folder = kResources) {
    for (const MenuLabel& m : kMenuLabels) {
      // With k = 3 and row 49 this is the "ko" cell of data row 49. `k` has to be a valid language
      // number, since the entry found for it is dereferenced.
      std::string expected = k ? Cell(folder, "expp", m.row, LanguageByNumber(*k)->columnKey) : SceneText(m.object);
      EXPECT_EQ(Text(m.object), expected) << what << ": " << m.object;
    }
    // For k = 3 the expected value is false at b = 3 and true at the other 29; with nullopt all 30
    // have to be pressable.
    for (int b = 1; b <= 30; ++b) EXPECT_EQ(Interactable(b), !k || b != *k) << what << ": button " << b;
  }
  engine::World world;
};

struct StartCase {
  const char* system;
  std::optional<int> stored;
  std::optional<int> shown;  // the language the screens show; nullopt: the scenes' own texts
};
// A stored 0 counts as no pick, so the device decides: a mapped language, none for known languages
// without a number (uk, ca), or English for unrecognised codes (xx, hi). Other stored numbers
// outrank the device. 31 and -1 lie outside 1 to 30 and select nothing, even on a Korean device.
const StartCase kStartCases[] = {
    {"ko", std::nullopt, 3},         {"de_DE.UTF-8", std::nullopt, 7}, {"ja", 0, 2},
    {"uk", std::nullopt, {}},        {"ca", std::nullopt, {}},         {"xx", std::nullopt, 1},
    {"hi", std::nullopt, 1},         {"zh", std::nullopt, 29},         {"zh-CN", std::nullopt, 29},
    {"zh-TW", std::nullopt, 30},     {"zh-Hant-HK", std::nullopt, 30}, {"th", std::nullopt, 26},
    {"ar", std::nullopt, 4},         {"ru", std::nullopt, 23},         {"ko", 7, 7},
    {"uk", 13, 13},                  {"ko", 31, {}},                   {"ko", -1, {}},
};

std::string CaseName(const StartCase& c) {
  return std::string(c.system) + " with " + (c.stored ? std::to_string(*c.stored) : "nothing") + " stored";
}

TEST_F(LocalisationTest, MenuStartShowsTheStoredOrTheDevicesLanguage) {
  for (const StartCase& c : kStartCases) {
    // Preferences outlive a start, so a case that stores nothing would otherwise inherit the
    // number of the case before it.
    world.Prefs().SetInt("LanguageStats", 0);
    world.GetLog().Clear();
    Start("Menu", c.system, c.stored);
    ExpectMenu(c.shown, CaseName(c));
    // The logged word is Korean for English. In this list language 1 comes up just for the
    // unrecognised codes, so the line marks that fallback.
    EXPECT_EQ(Logged("영어"), c.shown == 1) << CaseName(c);
    // The field keeps the stored number itself, even 31 or -1, and stays 0 when the device
    // decides: a language found that way is not written back.
    EXPECT_EQ(world.FindFirst<MainLocal>()->LanguageStats, c.stored.value_or(0)) << CaseName(c);
    EXPECT_TRUE(Errors().empty()) << CaseName(c) << ": " << (Errors().empty() ? "" : Errors().front());
  }
}

TEST_F(LocalisationTest, FirstRunLeavesTheStoredLanguageUnwritten) {
  Start("Menu", "ko");
  ExpectMenu(3, "Korean device");
  // Start without `stored` writes no preference, so a key found here would have come from the
  // screen.
  EXPECT_FALSE(world.Prefs().HasKey("LanguageStats"));
  Start("Game", "ko");
  EXPECT_FALSE(world.Prefs().HasKey("LanguageStats"));
}

TEST_F(LocalisationTest, GameStartShowsTheStoredOrTheDevicesLanguage) {
  for (const StartCase& c : kStartCases) {
    world.Prefs().SetInt("LanguageStats", 0);
    world.GetLog().Clear();
    Start("Game", c.system, c.stored);
    // Built outside the world to read the initial values of its strings. For "uk", RETRYText has
    // to show defaults.RETRY, not "scene RETRYText": the game screen writes its labels even with
    // no language picked, where the menu leaves them alone.
    const StageLocal defaults;
    for (const StageLabelRow& s : kStageLabels) {
      // With no language, the texts' scene values, which are not the labels' own scene texts.
      std::string expected = c.shown ? Cell(kResources, "localgameplay", s.row, LanguageByNumber(*c.shown)->columnKey)
                                     : defaults.*s.field;
      EXPECT_EQ(Text(s.object), expected) << CaseName(c) << ": " << s.object;
    }
    EXPECT_TRUE(Errors().empty()) << CaseName(c);
  }
  // The same text twice where two labels share one.
  EXPECT_EQ(Text("MenuText"), Text("MenuText1"));
  // The last case, -1, picks no language, so this compares the default values of two separate
  // fields, Help and Helpin. MenuText and MenuText1 are both written from Menu.
  EXPECT_EQ(Text("HelpText"), Text("HelpinText"));
}

TEST_F(LocalisationTest, LabelsCarryTheirLanguageForTheFontChoice) {
  Start("Menu", "zh-TW");
  EXPECT_EQ(world.FindByName("GameStartText")->GetComponent<engine::Label>()->language, "zh-TW");
  EXPECT_EQ(world.FindByName("Laguagebuttn2Label")->GetComponent<engine::Label>()->language, "ja");
  EXPECT_EQ(world.FindByName("Laguagebuttn29Label")->GetComponent<engine::Label>()->Text(), "简体中文");
  Start("Game", "en", 3);
  EXPECT_EQ(world.FindByName("RETRYText")->GetComponent<engine::Label>()->language, "ko");
}

TEST_F(LocalisationTest, PickingThaiAndDecliningKeepsTheScreenButStoresTheChoice) {
  Start("Menu", "de");
  std::string before = Text("GameStartText");
  auto* local = world.FindFirst<MainLocal>();
  local->LANGUAGEPannelOpen();
  EXPECT_TRUE(world.FindByName("LANGUAGEPannelObj")->ActiveSelf());
  // The pick itself puts 26 into the preferences and the field. Declining just closes the question
  // and takes nothing back.
  local->THAILANGUAGE();
  EXPECT_TRUE(world.FindByName("LANGUAGEPYesorNo")->ActiveSelf());
  local->LanguageNO();
  EXPECT_FALSE(world.FindByName("LANGUAGEPYesorNo")->ActiveSelf());
  EXPECT_TRUE(world.FindByName("LANGUAGEPannelObj")->ActiveSelf()) << "only its own exit hides the panel";
  EXPECT_EQ(Text("GameStartText"), before);
  EXPECT_EQ(world.Prefs().GetInt("LanguageStats"), 26);
  EXPECT_EQ(local->LanguageStats, 26);
  EXPECT_FALSE(world.Prefs().Saved().contains("LanguageStats")) << "a pick is not saved by itself";
  Start("Game", "de");
  EXPECT_EQ(Text("RETRYText"), Cell(kResources, "localgameplay", 14, "th"));
  Start("Menu", "de");
  // The stored 26 outranks the German device, so button 26 is locked and button 7, locked while
  // German showed, is free again.
  ExpectMenu(26, "Thai picked");
}

TEST_F(LocalisationTest, ConfirmingOnDesktopSavesThePickAndQuits) {
  Start("Menu", "en");
  auto* local = world.FindFirst<MainLocal>();
  local->GERMANLANGUAGE();
  local->LanguageOK();
  EXPECT_FALSE(world.FindByName("LANGUAGEPYesorNo")->ActiveSelf());
  // Saved() shows what has been saved, GetInt the current value. Together they pin the order
  // inside LanguageOK: the pick is saved first and LanguageCheck is set afterwards, so its 1 can
  // be read but is not among the saved values.
  EXPECT_EQ(world.Prefs().Saved().at("LanguageStats"), 7);
  EXPECT_FALSE(world.Prefs().Saved().contains("LanguageCheck")) << "written after the save";
  EXPECT_EQ(world.Prefs().GetInt("LanguageCheck"), 1);
  EXPECT_TRUE(world.GetPlatform().QuitRequested());
}

TEST_F(LocalisationTest, ConfirmingOnAndroidSavesThePickAndRestartsTheApp) {
  testing_support::FakeAndroidBridge bridge;
  world.GetPlatform().SetBridge(&bridge);
  world.GetPlatform().SetRunning(engine::RuntimePlatform::kAndroid);
  Start("Menu", "en");
  auto* local = world.FindFirst<MainLocal>();
  local->KoreanLANGUAGE();
  local->LanguageOK();
  EXPECT_EQ(world.Prefs().Saved().at("LanguageStats"), 3);
  EXPECT_FALSE(world.GetPlatform().QuitRequested()) << "the restart ends the process, not a quit";
  bool killed = false;
  for (const std::string& line : bridge.journal) killed = killed || line.find("killProcess") != std::string::npos;
  EXPECT_TRUE(killed) << "the restart sequence ran to its end";
  // The world is a fixture member and outlives the local bridge, so the platform has to let go of
  // the pointer before the bridge is destroyed.
  world.GetPlatform().SetBridge(nullptr);
}

TEST_F(LocalisationTest, AMissingTableChangesNothingAndIsLogged) {
  world.GetResources().SetFolder(kFixtures);  // holds no tables at its top
  Start("Menu", "ko");
  ExpectMenu(std::nullopt, "no expp");
  ASSERT_FALSE(Errors().empty());
  EXPECT_NE(Errors().back().find("expp"), std::string::npos) << Errors().back();
  Start("Game", "uk");  // fails even where no language would be selected
  // With a good table "uk" would put StageLocal's default texts on the labels. Here the scene
  // texts stay, so a failed read skips the writing altogether.
  for (const StageLabelRow& s : kStageLabels) EXPECT_EQ(Text(s.object), SceneText(s.object)) << s.object;
  EXPECT_NE(Errors().back().find("localgameplay"), std::string::npos) << Errors().back();
}

// Both screens read their table at every start; what is wrong with it is said once, not at
// every start (a player going back and forth would otherwise fill the log with it).
TEST_F(LocalisationTest, ATablesFaultIsSaidOnceHoweverOftenTheScreensStart) {
  struct Case {
    std::string folder;
    std::vector<std::string> said;
  } cases[] = {
      {kFixtures, {"resource not found: \"expp\"", "resource not found: \"localgameplay\""}},
      {kFixtures + "/short", {"string table \"expp\", data row 66", "string table \"localgameplay\", data row 74"}},
  };
  // The first folder lacks both tables. In the second each table is too short: row 66 is the
  // menu's first help text, row 74 the game screen's last text. Each screen starts three times, so
  // a repeated report would count 3 instead of 1.
  for (const Case& c : cases) {
    world.GetResources().SetFolder(c.folder);
    world.GetLog().Clear();
    for (int round = 0; round < 3; ++round) {
      Start("Menu", "ko");
      Start("Game", "ko");
    }
    for (const std::string& said : c.said) {
      int lines = 0;
      for (const std::string& e : Errors()) lines += e.find(said) != std::string::npos ? 1 : 0;
      EXPECT_EQ(lines, 1) << c.folder << ": " << said << "\n" << testing::PrintToString(Errors());
    }
  }
}

// A table far larger than any real one is refused before it is split into rows: its screen
// keeps the texts it was built with.
TEST_F(LocalisationTest, ATableBeyondTheLimitIsRefusedOnce) {
  testing_support::TempFolder tmp("helix-huge-table");
  {
    // Binary mode keeps a newline at one byte, so row.size() is what a row takes on disk. The end
    // of the block closes and flushes the stream before the table is read.
    std::ofstream out(tmp.path / "expp.csv", std::ios::binary);
    out << "name,en,ko\n";
    std::string row = "row," + std::string(500, 'e') + "," + std::string(500, 'k') + "\n";
    // A row is 4 + 500 + 1 + 500 + 1 = 1006 bytes. With a limit of 1 MiB, 1048576 bytes, the loop
    // runs for n = 0 to 1042 and writes 1043 rows, 1049258 bytes, which is over the limit even
    // without the header.
    for (std::size_t n = 0; n * row.size() <= CSVReader::kMaxTableBytes; ++n) out << row;
  }
  world.GetResources().SetFolder(tmp.path.string());
  Start("Menu", "ko");
  Start("Menu", "ko");
  ExpectMenu(std::nullopt, "a huge table");
  int lines = 0;
  for (const std::string& e : Errors()) lines += e.find("more than the 1 MiB a string table may be") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1) << testing::PrintToString(Errors());
}

TEST_F(LocalisationTest, AShortMenuTableStopsAtTheFirstHelpText) {
  world.GetResources().SetFolder(kFixtures + "/short");
  Start("Menu", "ko");
  for (const MenuLabel& m : kMenuLabels) {
    // The three help texts are written last, so the fifteen labels before them are already Korean
    // when row 66 can't be read.
    bool written = m.row != 66 && m.row != 67 && m.row != 68;
    EXPECT_EQ(Text(m.object), written ? "ko row " + std::to_string(m.row) : SceneText(m.object)) << m.object;
  }
  // Locking the current language's button follows the last text. The stop at row 66 skips it, so
  // button 3 stays pressable on a mostly Korean menu.
  for (int b = 1; b <= 30; ++b) EXPECT_TRUE(Interactable(b)) << "the buttons come after the texts";
  ASSERT_FALSE(Errors().empty());
  EXPECT_NE(ErrorNaming("data row 66").find("MainLocal"), std::string::npos) << ErrorNaming("data row 66");
}

TEST_F(LocalisationTest, DamagedGameTablesLeaveEveryLabelAsBuilt) {
  const std::pair<const char*, const char*> cases[] = {
      {"/short", "data row 74"}, {"/numbers", "a number"}, {"/narrow", "no such cell"}};
  // Unlike the menu, the game screen changes no label until its texts have all been read: row 74
  // is its last text, yet even stagenameText, its first, keeps its scene text.
  for (const auto& [folder, why] : cases) {
    world.GetResources().SetFolder(kFixtures + folder);
    Start("Game", "ko");
    for (const StageLabelRow& s : kStageLabels) EXPECT_EQ(Text(s.object), SceneText(s.object)) << folder << ": " << s.object;
    ASSERT_FALSE(Errors().empty()) << folder;
    EXPECT_NE(Errors().back().find(why), std::string::npos) << Errors().back();
  }
}

TEST_F(LocalisationTest, ANumberInTheMenuTableStopsAtItsStep) {
  world.GetResources().SetFolder(kFixtures + "/numbers");
  Start("Menu", "ko");
  bool reached = false;
  for (const MenuLabel& m : kMenuLabels) {
    // Once set, the flag stays set, and it follows write order, not row numbers. The seven labels
    // from GameTitleText (row 65) to GameEndText (row 30) are Korean; SoundONText (row 39) and the
    // ten after it are not, among them LanguageNameText with its lower row 16.
    reached = reached || m.row == 39;
    EXPECT_EQ(Text(m.object), reached ? SceneText(m.object) : "ko row " + std::to_string(m.row)) << m.object;
  }
  EXPECT_NE(ErrorNaming("data row 39").find("MainLocal"), std::string::npos) << ErrorNaming("data row 39");
  // English still reads: the broken cell is in another column.
  Start("Menu", "en");
  ExpectMenu(1, "English from the same table", kFixtures + "/numbers");
}

TEST(LanguagesTest, DeviceLanguagesMapAsTheGameExpects) {
  struct Case {
    const char* code;
    SystemLanguageChoice::Kind kind;
    int number;
  };
  using K = SystemLanguageChoice;
  // The cases vary spelling as well as language: '-' or '_', an encoding suffix, capitals, and the
  // older codes iw and in. Several codes can share a number, as hr, sr, bs and sh share 14. For
  // Chinese the script outranks the region: zh-Hans-HK gives 29, zh_HK gives 30, and plain zh
  // gives 29.
  const Case cases[] = {
      {"en", K::kSelects, 1},       {"en_GB.UTF-8", K::kSelects, 1}, {"C", K::kSelects, 1},
      {"ko-KR", K::kSelects, 3},    {"pt_BR", K::kSelects, 21},      {"nb", K::kSelects, 19},
      {"nn_NO", K::kSelects, 19},   {"no", K::kSelects, 19},         {"sr", K::kSelects, 14},
      {"bs", K::kSelects, 14},      {"hr_HR", K::kSelects, 14},      {"sh", K::kSelects, 14},
      {"iw", K::kSelects, 12},      {"he_IL", K::kSelects, 12},      {"in", K::kSelects, 16},
      {"zh", K::kSelects, 29},      {"zh-Hans", K::kSelects, 29},    {"zh_SG", K::kSelects, 29},
      {"zh-Hant", K::kSelects, 30}, {"zh_HK", K::kSelects, 30},      {"zh-MO", K::kSelects, 30},
      {"zh-Hans-HK", K::kSelects, 29}, {"ZH_tw", K::kSelects, 30},   {"th_TH", K::kSelects, 26},
      {"uk", K::kKnownOther, 0},    {"af", K::kKnownOther, 0},       {"eu", K::kKnownOther, 0},
      {"be", K::kKnownOther, 0},    {"bg", K::kKnownOther, 0},       {"ca", K::kKnownOther, 0},
      {"et", K::kKnownOther, 0},    {"fo", K::kKnownOther, 0},       {"is", K::kKnownOther, 0},
      {"lv", K::kKnownOther, 0},    {"lt", K::kKnownOther, 0},       {"sl_SI", K::kKnownOther, 0},
      {"hi", K::kUnknown, 0},       {"sw", K::kUnknown, 0},          {"", K::kUnknown, 0},
  };
  for (const Case& c : cases) {
    SystemLanguageChoice got = MapSystemLanguage(c.code);
    EXPECT_EQ(got.kind, c.kind) << c.code;
    EXPECT_EQ(got.number, c.number) << c.code;
  }
  for (int k = 1; k <= 30; ++k) {
    if (k == 13) continue;  // no device language leads to Hindi
    // A round trip: a language's font tag, read as a device code, has to lead back to that
    // language's number.
    EXPECT_EQ(MapSystemLanguage(LanguageByNumber(k)->fontTag).number, k) << k;
  }
}

TEST(LanguagesTest, TheTablesHoldEveryLanguageInOrderAndTextInEveryUsedCell) {
  engine::Log log;
  log.SetEcho(false);
  engine::Resources resources(log);
  resources.SetFolder(kResources);
  const std::pair<const char*, std::vector<std::size_t>> tables[] = {
      {"expp", {65, 11, 5, 12, 13, 14, 30, 39, 40, 16, 15, 41, 46, 47, 49, 66, 67, 68}},
      {"localgameplay", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 35, 72, 73, 74}}};
  for (const auto& [name, rows] : tables) {
    CsvTable table = CSVReader::Read(resources, name);
    for (const CsvRow& row : table) {
      // The name column and 30 languages make 31. Rows that no label uses are held to this as
      // well, and none of their cells may parse as a number.
      ASSERT_EQ(row.size(), 31u) << name;
      for (const auto& [key, value] : row)
        EXPECT_TRUE(std::holds_alternative<std::string>(value)) << name << " " << key << ": a number";
    }
    for (std::size_t r : rows)
      for (const LanguageInfo& l : kLanguages) {
        const auto& text = std::get<std::string>(table.at(r).at(std::string(l.columnKey)));
        // rfind with position 0 tests for a prefix, so this turns down empty cells and those that
        // begin with "unused".
        EXPECT_FALSE(text.empty() || text.rfind("unused", 0) == 0) << name << " row " << r << " " << l.columnKey;
      }
  }
  // The menu's extra texts, found by their rows' names: each name once, text in every language.
  CsvTable menu = CSVReader::Read(resources, "expp");
  std::vector<std::string> named{"link_copied"};
  for (const ExtraTexts::Entry& e : MenuExtraTexts()) named.push_back(e.row);
  for (const std::string& name : named) {
    const CsvRow* found = nullptr;
    int count = 0;
    for (const CsvRow& row : menu)
      if (std::get<std::string>(row.at("name")) == name) found = &row, ++count;
    // Has to end the test here: without a match `found` is still null and the loop below
    // dereferences it. A name given twice is refused too, since a lookup by name could then mean
    // either row.
    ASSERT_EQ(count, 1) << name;
    for (const LanguageInfo& l : kLanguages) {
      const auto& text = std::get<std::string>(found->at(std::string(l.columnKey)));
      EXPECT_FALSE(text.empty() || text.rfind("unused", 0) == 0 || text.rfind(" ", 0) == 0) << name << " " << l.columnKey;
    }
  }
}

}  // namespace
}  // namespace helix
