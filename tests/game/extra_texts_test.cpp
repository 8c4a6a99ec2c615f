// The menu's extra texts (exit question, games services panel, share notice): on the real menu
// they follow the display language and touch nothing else; a damaged table leaves them as built.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "localisation/CSVReader.h"
#include "localisation/ExtraTexts.h"
#include "localisation/Languages.h"
#include "scenes/Scenes.h"
#include "scenes/Ui.h"
#include "services/AndroidShare.h"

namespace helix {

namespace {

constexpr double kFrame = 1.0 / 60;
const std::string kResources = HELIX_SOURCE_DIR "/resources";
const std::string kFixtures = HELIX_SOURCE_DIR "/tests/fixtures/tables";

struct Shown {
  std::string text, language;
  bool operator==(const Shown&) const = default;
};
using Snapshot = std::map<std::string, Shown>;

// Every label of a scene by object name after its first frame in system language `system`, with
// or without its extra texts (and on the menu, the share notice after a desktop share); and what
// its ExtraTexts writes.
struct SceneTexts {
  Snapshot labels;
  std::string table;
  std::vector<ExtraTexts::Entry> entries;
};

SceneTexts Scene(const std::string& scene, const std::string& system, bool withExtra) {
  ResetSharedState();
  engine::World world;
  world.GetLog().SetEcho(false);
  world.GetResources().SetFolder(kResources);
  world.GetPlatform().SetSystemLanguage(system);
  RegisterScenes(world);
  EXPECT_TRUE(world.LoadSceneNow(scene));
  SceneTexts out;
  engine::GameObject* extra = world.FindByName("ExtraTexts");
  EXPECT_TRUE(extra) << scene;
  if (!extra) return out;
  out.table = extra->GetComponent<ExtraTexts>()->table;
  out.entries = extra->GetComponent<ExtraTexts>()->entries;
  if (!withExtra) extra->SetActive(false);
  world.Frame(kFrame);
  if (engine::GameObject* share = world.FindByName("AndroidShare")) share->GetComponent<AndroidShare>()->Share();
  for (engine::GameObject* o : world.Objects()) {
    if (o->IsRemoved() || o->IsTemplate() || o->IsCopy()) continue;
    if (auto* label = o->GetComponent<engine::Label>()) out.labels[o->Name()] = {label->Text(), label->language};
  }
  return out;
}

std::string Cell(const std::string& table, const std::string& row, std::string_view column) {
  engine::Log log;
  log.SetEcho(false);
  engine::Resources resources(log);
  resources.SetFolder(kResources);
  for (const CsvRow& r : CSVReader::Read(resources, table))
    if (std::get<std::string>(r.at("name")) == row) return std::get<std::string>(r.at(std::string(column)));
  return "(no row " + row + ")";
}

TEST(ExtraTextsTest, EachScenesExtraLabelsFollowTheLanguageAndNothingElseChanges) {
  const std::pair<const char*, int> cases[] = {{"de", 7}, {"ja", 2}, {"ar", 4}, {"th", 26}, {"zh-TW", 30}};
  for (const char* scene : {"MainScene", "GameScene", "StageScene", "TiltScene"}) {
    for (const auto& [system, number] : cases) {
      const LanguageInfo& language = *LanguageByNumber(number);
      SceneTexts with = Scene(scene, system, true), without = Scene(scene, system, false);
      const std::string where = std::string(scene) + " " + system + ": ";
      std::map<std::string, std::string> extra;
      for (const ExtraTexts::Entry& e : with.entries) extra[e.label] = e.row;
      // The share notice on the menu and the one for a run's link on the game screen.
      if (std::string(scene) == "MainScene" || std::string(scene) == "GameScene")
        extra["ShareNoticeLabel"] = "link_copied";
      EXPECT_GE(extra.size(), 2u) << where;
      for (const auto& [name, row] : extra) {
        ASSERT_TRUE(with.labels.count(name)) << where << "no label " << name;
        const std::string cell = Cell(with.table, row, language.columnKey);
        EXPECT_EQ(with.labels[name], (Shown{cell, std::string(language.fontTag)})) << where << name;
        // As built, it reads the English ("Arcade" and "Start" are German too).
        EXPECT_EQ(without.labels[name].text, Cell(with.table, row, "en")) << where << name;
      }
      for (const auto& [name, shown] : without.labels) {
        if (extra.count(name)) continue;
        EXPECT_EQ(with.labels[name], shown) << where << name << " was touched";
      }
    }
  }
}

// A menu of only the labels the extra texts write, as built: "scene <name>".
class ExtraTextsFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.GetLog().SetEcho(false);
    world.RegisterScene("Menu", 0, [](engine::World& w) {
      w.CreateObject("AndroidShare").AddComponent<AndroidShare>();
      for (const ExtraTexts::Entry& e : MenuExtraTexts())
        ui::Text(w, e.label, nullptr, {0, 0, 100, 100}, "scene " + e.label, 40);
      PlaceMenuExtraTexts(w);
    });
  }
  void Start(const std::string& folder, const char* system) {
    world.GetResources().SetFolder(folder);
    world.GetPlatform().SetSystemLanguage(system);
    ASSERT_TRUE(world.LoadSceneNow("Menu"));
    world.Frame(kFrame);
  }
  std::string Text(const std::string& name) {
    return world.FindByName(name)->GetComponent<engine::Label>()->Text();
  }
  std::vector<std::string> NewErrors() {
    std::vector<std::string> out;
    for (const auto& line : world.GetLog().TakeNew())
      if (line.level == engine::LogLevel::kError) out.push_back(line.text);
    return out;
  }
  std::string NoticeText() { return world.FindByName("AndroidShare")->GetComponent<AndroidShare>()->noticeText; }
  engine::World world;
};

TEST_F(ExtraTextsFailureTest, ADamagedTableLeavesEveryLabelAsBuiltWithOneErrorLine) {
  struct Case {
    const char* folder;
    const char* why;
    std::size_t lines;  // a missing resource is also reported by the resource loader
  };
  const Case cases[] = {
      {"", "string table \"expp\" not found", 2},
      {"/extra_missing", "no row named \"one_leaderboard\"", 1},
      {"/extra_numbers", "a number", 1},
      {"/narrow", "no row named \"exit_question\"", 1},  // a menu table from before these rows
  };
  for (const auto& [folder, why, lines] : cases) {
    Start(kFixtures + folder, "ko");
    for (const ExtraTexts::Entry& e : MenuExtraTexts()) EXPECT_EQ(Text(e.label), "scene " + e.label) << folder;
    EXPECT_EQ(NoticeText(), AndroidShare::kCopiedNotice) << folder;
    auto errors = NewErrors();
    ASSERT_EQ(errors.size(), lines) << folder;
    EXPECT_NE(errors.back().find(why), std::string::npos) << folder << ": " << errors.back();
  }
}

TEST_F(ExtraTextsFailureTest, TheOtherColumnOfATableWithANumberStillReads) {
  Start(kFixtures + "/extra_numbers", "en");
  EXPECT_TRUE(NewErrors().empty());
  for (const ExtraTexts::Entry& e : MenuExtraTexts()) EXPECT_EQ(Text(e.label), "en " + e.row);
  EXPECT_EQ(NoticeText(), "en link_copied");
  // A language the table has no column for.
  Start(kFixtures + "/extra_numbers", "de");
  auto errors = NewErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no such cell"), std::string::npos) << errors[0];
  for (const ExtraTexts::Entry& e : MenuExtraTexts()) EXPECT_EQ(Text(e.label), "scene " + e.label);
  // A device language with no texts selects nothing: the labels stay, nothing is logged.
  Start(kFixtures + "/extra_numbers", "uk");
  EXPECT_TRUE(NewErrors().empty());
  for (const ExtraTexts::Entry& e : MenuExtraTexts()) EXPECT_EQ(Text(e.label), "scene " + e.label);
}

}  // namespace
}  // namespace helix
