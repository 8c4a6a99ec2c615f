// The local games-services client: what it keeps and where, and the screens it draws over the game.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "engine/scene/World.h"
#include "engine/services/GamesServices.h"
#include "engine/services/LocalGamesServices.h"
#include "engine/services/ServiceScreens.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60;

// The ids the client accepts: a1 to a3 for ReportProgress, b1 and b2 for SubmitScore. The tests
// use "unknown" and "nope" for ids outside it.
GamesCatalogue Catalogue() {
  return {{{"a1", "First"}, {"a2", "Second"}, {"a3", "Third"}}, {{"b1", "Board One"}, {"b2", "Board Two"}}, {}};
}

/// Installs a local client, activated and signed in (one frame run).
LocalGamesServices& SignedIn(World& w) {
  auto owned = std::make_unique<LocalGamesServices>(w, LocalPlayer{"p1", "Ana"}, Catalogue());
  // Taken before the move below: ownership passes to the GamesServices system, but the object
  // stays where it is, so the reference holds while the system keeps this client.
  LocalGamesServices& local = *owned;
  w.GetSystem<GamesServices>().SetClient(std::move(owned));
  // Must come before Authenticate, which answers false on a client that is not activated.
  local.Activate();
  local.Authenticate(nullptr);
  w.Frame(kFrame);
  EXPECT_TRUE(local.SignedIn());
  return local;
}

class LocalGamesServicesTest : public ::testing::Test {
 protected:
  // The process id keeps test processes that run at the same time out of each other's files. This
  // only forms a path; nothing is created here, which the in-memory test relies on.
  fs::path folder = fs::path(testing::TempDir()) / ("helix-games-" + std::to_string(::getpid()));
  fs::path file = folder / "prefs.sqlite";
  void SetUp() override { fs::remove_all(folder); }
  void TearDown() override { fs::remove_all(folder); }
};

// The inner scope ends the first world, so the second one can know the unlocks and scores only
// from the file. The test does not call Save after the reports; they must reach the file without
// it.
TEST_F(LocalGamesServicesTest, UnlocksAndBestScoresOutliveTheRunInThePreferenceFile) {
  {
    World w;
    ASSERT_TRUE(w.Prefs().Open(file));
    w.Prefs().SetInt("score", 12);
    w.Prefs().Save();
    LocalGamesServices& local = SignedIn(w);
    std::vector<bool> results;
    // Reporting a3 twice is answered true both times but stored once. The stored order is that of
    // the first unlock, a3 then a1, not the catalogue's.
    for (const char* id : {"a3", "a1", "a3"}) local.ReportProgress(id, 100.0, [&](bool ok) { results.push_back(ok); });
    local.ReportProgress("a2", 50.0, nullptr);  // short of 100: stays locked
    EXPECT_TRUE(results.empty()) << "no answer inside the call";
    EXPECT_TRUE(local.SubmitScore("b2", 40));
    // A lower score is still accepted with true; only the stored best stays at 40.
    EXPECT_TRUE(local.SubmitScore("b2", 30));  // not the best: kept out
    EXPECT_FALSE(local.SubmitScore("nope", 1));
    w.Frame(kFrame);
    EXPECT_EQ(results, (std::vector<bool>{true, true, true}));
  }
  World w;
  ASSERT_TRUE(w.Prefs().Open(file)) << "the store's own table does not make the file look damaged";
  EXPECT_EQ(w.Prefs().GetInt("score"), 12);
  // Neither installed, activated nor signed in: the store can be read as soon as the client is
  // constructed.
  LocalGamesServices local(w, {"p1", "Ana"}, Catalogue());
  EXPECT_TRUE(local.Store().IsDurable());
  EXPECT_EQ(local.Store().Unlocked(), (std::vector<std::string>{"a3", "a1"}));
  EXPECT_EQ(local.Store().Best("b2"), 40);
  EXPECT_EQ(local.Store().Best("b1"), std::nullopt);
  for (const auto& line : w.GetLog().Lines()) EXPECT_NE(line.level, LogLevel::kError) << line.text;
}

TEST_F(LocalGamesServicesTest, ATableOfTheWrongShapeLeavesTheClientInMemoryAndThePreferencesAlone) {
  {
    World w;
    ASSERT_TRUE(w.Prefs().Open(file));
    w.Prefs().SetInt("score", 3);
    w.Prefs().Save();
  }
  // Plants a table under the store's own name but with a foreign column, using SQLite directly.
  // The first world is gone by now, and the handle is closed before the next one opens the file.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE games_services (something TEXT)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  World w;
  ASSERT_TRUE(w.Prefs().Open(file));
  LocalGamesServices& local = SignedIn(w);
  EXPECT_FALSE(local.Store().IsDurable());
  int errors = 0;
  for (const auto& line : w.GetLog().Lines()) errors += line.level == LogLevel::kError ? 1 : 0;
  // Falling back to memory is logged as one error, and the preferences add none of their own.
  EXPECT_EQ(errors, 1);
  local.ReportProgress("a1", 100.0, nullptr);
  // No frame has run since the report: the store changes inside the call, and only the answer to
  // the callback waits.
  EXPECT_EQ(local.Store().Unlocked(), (std::vector<std::string>{"a1"}));
  EXPECT_EQ(w.Prefs().GetInt("score"), 3);
  EXPECT_TRUE(w.Prefs().Save());
}

TEST_F(LocalGamesServicesTest, WithoutAPreferenceFileEverythingStaysInMemory) {
  World w;
  LocalGamesServices& local = SignedIn(w);
  EXPECT_FALSE(local.Store().IsDurable());
  local.ReportProgress("a2", 100.0, nullptr);
  w.Frame(kFrame);
  EXPECT_EQ(local.Store().Unlocked(), (std::vector<std::string>{"a2"}));
  // SetUp removed the folder, so its absence shows that the client wrote nothing there.
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(LocalGamesServicesTest, ReportsThatCannotCountAreRefused) {
  World w;
  // Built by hand instead of through SignedIn, because the first two calls need a client that is
  // not yet activated and then one that is signed out.
  auto owned = std::make_unique<LocalGamesServices>(w, LocalPlayer{"p1", "Ana"}, Catalogue());
  LocalGamesServices& local = *owned;
  w.GetSystem<GamesServices>().SetClient(std::move(owned));
  std::vector<bool> results;
  auto note = [&](bool ok) { results.push_back(ok); };
  local.Authenticate(note);  // not activated yet
  local.Activate();
  local.ReportProgress("a1", 100.0, note);  // signed out
  w.Frame(kFrame);
  local.Authenticate(note);
  w.Frame(kFrame);
  local.ReportProgress("unknown", 100.0, note);
  // Comparisons with NaN are false, so a plain test for less than 100 would let this through as an
  // unlock.
  local.ReportProgress("a1", std::nan(""), note);
  w.Frame(kFrame);
  // All five answers land in one list, in call order: not activated, signed out, the sign-in that
  // succeeds, the unknown id, the NaN.
  EXPECT_EQ(results, (std::vector<bool>{false, false, true, false, false}));
  EXPECT_TRUE(local.Store().Unlocked().empty());
  local.SignOut();
  EXPECT_FALSE(local.SignedIn());
  EXPECT_EQ(local.LocalUserId(), "");
}

// Reads the back key in its per-frame step, as the menu does.
class BackReader : public ComponentOf<BackReader> {
 public:
  int seen = 0;
  void OnFrame() override { seen += GetWorld().GetInput().BackReleased() ? 1 : 0; }
};

// Press and release go in separate frames at the same point, so that the interface sees a whole
// tap.
void Tap(World& w, float x, float y) {
  InputFrame in;
  in.pointerDown = true;
  in.pointerX = x;
  in.pointerY = y;
  w.GetInput().BeginFrame(in);
  w.Frame(kFrame);
  in.pointerDown = false;
  w.GetInput().BeginFrame(in);
  w.Frame(kFrame);
}

void Back(World& w) {
  InputFrame in;
  in.backReleased = true;
  w.GetInput().BeginFrame(in);
  w.Frame(kFrame);
  // Clears the key, so a later frame run without new input does not read it a second time.
  w.GetInput().BeginFrame({});
}

TEST_F(LocalGamesServicesTest, ScreensCoverTheGameAndCloseByButtonOrBackKeyWhichGoesNoFurther) {
  World w;
  w.RegisterScene("Menu", 0, [](World&) {});
  w.LoadSceneNow("Menu");
  auto& reader = w.CreateObject("Reader").AddComponent<BackReader>();
  int presses = 0;
  auto& under = w.CreateObject("Under").AddComponent<Button>();
  // Covers the whole area the test taps, so a tap that got through the screen would raise presses.
  under.rect = {0, 0, 1080, 1920};
  under.BindAction([&] { ++presses; }, "Under");
  LocalGamesServices& local = SignedIn(w);
  local.SubmitScore("b1", 7);

  local.ShowAchievementsUI();
  EXPECT_EQ(local.ShownScreen(), "achievements");
  Tap(w, 540, 300);  // on the shade, over the button beneath
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(local.ShownScreen(), "achievements");
  Back(w);
  EXPECT_EQ(local.ShownScreen(), "");
  EXPECT_EQ(reader.seen, 0) << "the screen took the back key";
  Back(w);
  EXPECT_EQ(reader.seen, 1);

  local.ShowLeaderboardUI("b1");
  EXPECT_EQ(local.ShownScreen(), "leaderboard:b1");
  ASSERT_NE(w.FindByName("ServicesScreenRowDetail1"), nullptr);
  EXPECT_EQ(w.FindByName("ServicesScreenRowDetail1")->GetComponent<Label>()->Text(), "7");
  EXPECT_EQ(w.FindByName("ServicesScreenRow2"), nullptr) << "one board only";
  Button* close = w.FindByName("CloseServicesScreen")->GetComponent<Button>();
  EXPECT_EQ(close->layer, ServiceScreens::kLayer);
  // Aims at the button's own centre, so the test does not depend on where the layout puts it.
  Tap(w, close->rect.CenterX(), close->rect.CenterY());
  EXPECT_EQ(local.ShownScreen(), "");
  EXPECT_EQ(presses, 0);

  local.ShowLeaderboardUI();
  w.Frame(kFrame);
  ASSERT_NE(w.FindByName("ServicesScreenRow2"), nullptr) << "every board";
  // The reader and the button beneath belong to the old scene and go with it, so their references
  // are not used after this.
  w.LoadSceneNow("Menu");
  EXPECT_EQ(local.ShownScreen(), "") << "a screen goes with its scene";
  Back(w);  // and the back key is the game's again
}

}  // namespace
}  // namespace engine
