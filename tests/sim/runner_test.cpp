/*
 * Drives the simulator's runner with short scripts and checks what it leaves behind: the exit
 * status, the JSON dumps on the out stream, the messages on the err stream and the preference
 * file. Some tests run a small hand-built menu whose buttons count into a preference, others the
 * game's own scenes from the resource folder. Tests about saving start several runners one after
 * another on one temporary file, which carries the state from run to run, so their order matters.
 * The monkey tests read the steps back out of the dumped log, and the rest check the JSON code the
 * dumps depend on.
 */
#include "tools/sim/Runner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Widgets.h"
#include "support/TempFolder.h"

namespace sim {
namespace {

// Opening only changes the live preference and saving is a separate operation, so a dump can show
// different values under "prefs" and "saved".
class Toggle : public engine::ComponentOf<Toggle> {
 public:
  void Open() { GetWorld().Prefs().SetInt("opened", GetWorld().Prefs().GetInt("opened") + 1); }
  void Save() { GetWorld().Prefs().Save(); }
  void Quit() { GetWorld().GetPlatform().Quit(); }
};

// A small menu: one working button, one hidden, one dimmed, one under a panel.
void MenuScene(engine::World& w) {
  // The operations live on an object of their own, so hiding a button's object leaves the target
  // of its binding active.
  auto& controller = w.CreateObject("Controller").AddComponent<Toggle>();
  // The name serves both as the object's name and as the name a script presses. The reference
  // returned lets the caller hide or dim the button right after making it.
  auto button = [&](const char* name, engine::Rect rect) -> engine::Button& {
    auto& b = w.CreateObject(name).AddComponent<engine::Button>();
    b.rect = rect;
    b.Bind(controller, &Toggle::Open, name);
    return b;
  };
  button("Open", {0, 0, 200, 200});
  button("Hidden", {0, 300, 200, 200}).Object().SetActive(false);
  button("Dimmed", {0, 600, 200, 200}).interactable = false;
  button("Covered", {0, 900, 200, 200});
  // The panel is made after the buttons and spans y 850 to 1250 over the full width, so it lies
  // over Covered (900 to 1100) and stays clear of Dimmed, which ends at 800.
  auto& panel = w.CreateObject("Panel").AddComponent<engine::Image>();
  panel.rect = {0, 850, 1080, 400};
  auto& save = w.CreateObject("Save").AddComponent<engine::Button>();
  save.rect = {500, 0, 200, 200};
  save.Bind(controller, &Toggle::Save, "Save");
  auto& quit = w.CreateObject("Quit").AddComponent<engine::Button>();
  quit.rect = {800, 0, 200, 200};
  quit.Bind(controller, &Toggle::Quit, "Quit");
  // Two objects share this name on purpose: the dump has to keep both, the second as "Score#2".
  // The quotes in the text check that it is escaped.
  w.CreateObject("Score").AddComponent<engine::Label>().SetText("Best: 7 \"quoted\"");
  w.CreateObject("Score").AddComponent<engine::Slider>().SetValue(0.5f);
}

struct RunResult {
  int status;
  std::string out, err;
};

// The status is handed back unchecked so that tests of failing scripts can use this too. The
// runner is destroyed on return, so callers look at the preference file only after the run is
// over.
RunResult RunScript(const std::string& text, const std::string& prefsFile = {}) {
  std::ostringstream out, err;
  RunnerOptions options;
  options.echoLog = false;
  options.prefsFile = prefsFile;
  options.registerScenes = [](engine::World& w) { w.RegisterScene("MainScene", 0, MenuScene); };
  Runner runner(options, out, err);
  EXPECT_TRUE(runner.Start());
  ParsedScript script = ParseScript(text);
  EXPECT_TRUE(script.ok()) << script.error;
  int status = runner.Run(script.steps);
  return {status, out.str(), err.str()};
}

// The script opens twice, saves, then opens once more: the live count ends at 3 while the saved
// one stays at 2. Four presses of two frames each give frame 8.
TEST(RunnerTest, PressTapsTheBoundButtonAndDumpShowsObjectsAndPrefs) {
  RunResult r = RunScript("press Open\npress Open\npress Save\npress Open\ndump\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  auto dump = Json::Parse(r.out);
  ASSERT_TRUE(dump);
  EXPECT_EQ(dump->Find("frame")->AsNumber(), 8);  // each press is a press frame and a release frame
  EXPECT_EQ(dump->Find("scene")->AsString(), "MainScene");
  EXPECT_EQ(dump->Find("prefs.opened")->AsNumber(), 3);
  EXPECT_EQ(dump->Find("saved.opened")->AsNumber(), 2);
  EXPECT_FALSE(dump->Find("objects.Hidden.shown")->AsBool());
  EXPECT_FALSE(dump->Find("objects.Dimmed.interactable")->AsBool());
  EXPECT_EQ(dump->Find("objects.Score.text")->AsString(), "Best: 7 \"quoted\"");
  EXPECT_EQ(dump->Find("objects.Score#2.value")->AsNumber(), 0.5);
  EXPECT_TRUE(dump->Find("play.score")->IsNull());  // no level controller in this scene
}

TEST(RunnerTest, PressThatCannotReachItsButtonIsAClearError) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"frames 1\npress Nothing", "line 2: no button is bound to \"Nothing\""},
      {"frames 1\n\ncall Nothing", "line 3: no button is bound to \"Nothing\""},
      {"press Hidden", "line 1: the button bound to \"Hidden\" is hidden"},
      {"press Dimmed", "line 1: the button bound to \"Dimmed\" is not interactable"},
      {"press Covered", "line 1: the button bound to \"Covered\" is covered by 'Panel'"},
  };
  // The message is searched for rather than compared whole, so the runner may put other text
  // around it.
  for (const Case& c : cases) {
    RunResult r = RunScript(c.script);
    EXPECT_EQ(r.status, kExitBadScript) << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << " gave: " << r.err;
  }
}

// Unlike a press, a call skips the checks for hidden, dimmed and covered buttons and goes straight
// to the bound operation. Four calls therefore count to 4 while the frame number stays 0.
TEST(RunnerTest, CallRunsTheOperationWhereverItsButtonIsAndRunsNoFrame) {
  RunResult r = RunScript("call Hidden\ncall Dimmed\ncall Covered\ncall Open\ndump\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  auto dump = Json::Parse(r.out);
  ASSERT_TRUE(dump);
  EXPECT_EQ(dump->Find("prefs.opened")->AsNumber(), 4);
  EXPECT_EQ(dump->Find("frame")->AsNumber(), 0);
}

using testing_support::TempFolder;

// Reads the file through a separate store, so the answer comes from what was written and not from
// the runner's memory. The default of -1 tells a missing key from a stored 0.
std::int32_t StoredValue(const std::string& file, const char* key) {
  engine::Log log;
  engine::PrefStore store(log);
  store.Open(file);
  return store.GetInt(key, -1);
}

// None of the scripts here presses Save, so whatever reaches the file was put there by the runner.
// The steps after a quit or a bad step must not run: the second Open in those cases would make the
// stored count 2 instead of 1.
TEST(RunnerTest, WhatTheGameWroteIsSavedInTheBackgroundAndAtEveryEndOfARun) {
  struct Case {
    const char* name;
    const char* script;
    int status;
    std::int32_t stored;  // "opened" in the file once the runner is done
  } cases[] = {
      {"the script's end", "press Open\npress Open\n", kExitOk, 2},
      {"a quit", "press Open\npress Quit\npress Open\nframes 5\n", kExitOk, 1},
      {"a bad step", "press Open\npress Nothing\npress Open\n", kExitBadScript, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case starts the count from nothing; a shared file would add up the
    // presses of earlier cases.
    TempFolder tmp("helix-runner-test");
    RunResult r = RunScript(c.script, tmp.File("prefs.sqlite"));
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(StoredValue(tmp.File("prefs.sqlite"), "opened"), c.stored);
  }

  TempFolder tmp("helix-runner-test");
  // Going to the background saves the first press. The second press raises only the live count, so
  // the second dump still has 1 under "saved", and the 2 reaches the file when the run ends.
  RunResult r = RunScript("press Open\nbackground\ndump\nforeground\npress Open\ndump\n",
                          tmp.File("prefs.sqlite"));
  ASSERT_EQ(r.status, kExitOk) << r.err;
  std::istringstream lines(r.out);
  std::string first, second;
  // Each dump takes exactly one line of output, so the two are split by reading lines.
  std::getline(lines, first);
  std::getline(lines, second);
  auto inBackground = Json::Parse(first), back = Json::Parse(second);
  ASSERT_TRUE(inBackground && back) << r.out;
  EXPECT_EQ(inBackground->Find("saved.opened")->AsNumber(), 1)
      << "saved on going to the background";
  EXPECT_EQ(back->Find("saved.opened")->AsNumber(), 1) << "no save of its own on coming back";
  EXPECT_EQ(StoredValue(tmp.File("prefs.sqlite"), "opened"), 2);
}

// One run of the game itself on a stored preference file: the dump its script ends with.
void RunGame(const std::string& prefsFile, const char* scene, std::uint64_t seed, const char* text,
             Json& last) {
  // The dump goes out through a parameter because the ASSERT macros need a function returning
  // void. When one of them fails it leaves this function early and the caller's value stays as it
  // was.
  std::ostringstream out, err;
  RunnerOptions options;
  options.echoLog = false;
  options.scene = scene;
  options.seed = seed;
  options.prefsFile = prefsFile;
  options.resources = std::filesystem::path(HELIX_SOURCE_DIR) / "resources";
  Runner runner(options, out, err);
  ASSERT_TRUE(runner.Start()) << err.str();
  ParsedScript script = ParseScript(text);
  ASSERT_TRUE(script.ok()) << script.error;
  ASSERT_EQ(runner.Run(script.steps), kExitOk) << err.str();
  // The whole output is parsed as one value, so a script given to this helper should dump once, at
  // its end.
  auto dump = Json::Parse(out.str());
  ASSERT_TRUE(dump) << out.str();
  last = *dump;
}

// Plays until the bot loses, ends the run on the panel, then opens the menu on the same file. The
// score has to travel through the save made at the end of the first run, since its dump shows none
// before that.
TEST(RunnerTest, ABestScoreMadeOnTheGameOverPanelReachesTheNextRun) {
  TempFolder tmp("helix-runner-test");
  auto run = [&](const char* text, Json& last) {
    RunGame(tmp.File("prefs.sqlite"), "", 5, text, last);
  };
  Json over, menu;
  // The game is closed while the game-over panel stands: nothing in the game saves there.
  run("press GameStart\nframes 2\nbot lose\nframes 1500\ndump\n", over);
  ASSERT_TRUE(over.Find("play.gameOver")->AsBool());
  ASSERT_TRUE(over.Find("objects.gameoverPannel.shown")->AsBool());
  double best = over.Find("prefs.bestscore")->AsNumber();
  ASSERT_GT(best, 0) << "the losing bot should pass a ring first with this seed";
  // Find gives a null pointer for a path that is absent, which differs from a value that is
  // present and holds JSON null.
  EXPECT_EQ(over.Find("saved.bestscore"), nullptr) << "not saved before the run ends";

  run("frames 1\ndump\n", menu);
  EXPECT_EQ(menu.Find("saved.bestscore")->AsNumber(), best);
  EXPECT_EQ(menu.Find("objects.bestScoreText.text")->AsString(),
            std::to_string(static_cast<int>(best)));
}

// Five runs share one file and each depends on the choice the one before left: switched off in the
// menu, seen off in the menu and in the game, switched on in the game, seen on in the menu.
TEST(RunnerTest, TheSoundChoiceSurvivesARestartOnBothScreens) {
  TempFolder tmp("helix-runner-test");
  auto run = [&](const char* scene, const char* text, Json& last) {
    RunGame(tmp.File("prefs.sqlite"), scene, 1, text, last);
  };
  Json off, menu, game, on, menuAgain;
  run("MainScene", "frames 2\npress SoundOnButton\ndump\n", off);
  ASSERT_EQ(off.Find("masterVolume")->AsNumber(), 0);

  run("MainScene", "frames 2\ndump\n", menu);
  EXPECT_FALSE(menu.Find("objects.SoundOnObj.shown")->AsBool());
  EXPECT_TRUE(menu.Find("objects.SoundOffObj.shown")->AsBool());
  EXPECT_EQ(menu.Find("masterVolume")->AsNumber(), 0);

  run("GameScene", "frames 2\ndump\n", game);
  // The whole log is compared, so any other line logged in these two frames would fail the test.
  // The 1 in it goes with the sound being off, as the master volume of 0 below shows.
  EXPECT_EQ(game.Find("log")->Dump(), "[\"Sound : 1\"]");
  EXPECT_FALSE(game.Find("objects.SoundManager.shown")->AsBool());
  EXPECT_EQ(game.Find("masterVolume")->AsNumber(), 0);

  // Switched on again in the game, the menu of the next run sounds.
  run("GameScene", "frames 2\npress StopPannel\npress SoundOffButton\ndump\n", on);
  EXPECT_EQ(on.Find("masterVolume")->AsNumber(), 1);
  run("MainScene", "frames 2\ndump\n", menuAgain);
  EXPECT_TRUE(menuAgain.Find("objects.SoundOnObj.shown")->AsBool());
  EXPECT_EQ(menuAgain.Find("masterVolume")->AsNumber(), 1);
}

// The scene logs "built" while it is being made, before any frame runs, and the first dump takes
// that line with it. The second dump must hold just the one entry logged in between, with the
// prefix an error gets.
TEST(RunnerTest, DumpsCarryTheLogSinceTheLastDump) {
  std::ostringstream out, err;
  RunnerOptions options;
  options.echoLog = false;
  options.registerScenes = [](engine::World& w) {
    w.RegisterScene("MainScene", 0, [](engine::World& world) { world.GetLog().Info("built"); });
  };
  Runner runner(options, out, err);
  ASSERT_TRUE(runner.Start());
  auto first = runner.Dump();
  runner.GetWorld().GetLog().Error("oops");
  auto second = runner.Dump();
  EXPECT_EQ(first.Find("log.0")->AsString(), "built");
  ASSERT_EQ(second.Find("log")->Items().size(), 1u);
  EXPECT_EQ(second.Find("log.0")->AsString(), "ERROR: oops");
}

// A menu with a quit button and a counter kept in the store, for the monkey.
class Quitter : public engine::ComponentOf<Quitter> {
 public:
  // The count is saved before the quit is asked for, so the next launch on the same file can read
  // it.
  void Leave() {
    GetWorld().Prefs().SetInt("quits", GetWorld().Prefs().GetInt("quits") + 1);
    GetWorld().Prefs().Save();
    GetWorld().GetPlatform().Quit();
  }
};

// Returns the complete output so that two runs can be compared as text. The scene is the small
// menu plus a Leave button at y 1500, well below the panel that ends at 1250.
std::string RunMonkey(std::uint64_t seed, const std::string& prefsFile) {
  std::ostringstream out, err;
  RunnerOptions options;
  options.echoLog = false;
  options.prefsFile = prefsFile;
  options.registerScenes = [](engine::World& w) {
    w.RegisterScene("MainScene", 0, [](engine::World& world) {
      MenuScene(world);
      auto& quitter = world.CreateObject("Quitter").AddComponent<Quitter>();
      auto& leave = world.CreateObject("Leave").AddComponent<engine::Button>();
      leave.rect = {700, 1500, 300, 300};
      leave.Bind(quitter, &Quitter::Leave, "Leave");
    });
  };
  Runner runner(options, out, err);
  EXPECT_TRUE(runner.Start());
  EXPECT_EQ(runner.RunMonkey(seed, 3000), kExitOk) << err.str();
  EXPECT_EQ(err.str(), "");
  return out.str();
}

TEST(MonkeyTest, PressesWhatIsShownRelaunchesAfterAQuitAndReplaysFromItsSeed) {
  // The process id keeps test processes running side by side off each other's file. Any file left
  // over is removed first, because a stored count would change the dumps.
  std::string prefs = ::testing::TempDir() + "/helix-monkey-" + std::to_string(::getpid()) + ".sqlite";
  std::filesystem::remove(prefs);
  std::string first = RunMonkey(4, prefs);
  std::vector<std::string> steps;
  int relaunches = 0, leaves = 0;
  std::istringstream lines(first);
  std::optional<Json> last;
  for (std::string line; std::getline(lines, line);) {
    // Every line of the output is a dump of its own; the last one parsed is kept for the checks
    // after the loop.
    last = Json::Parse(line);
    ASSERT_TRUE(last) << line;
    for (const Json& entry : last->Find("log")->Items()) {
      const std::string& text = entry.AsString();
      if (text.find("started it again") != std::string::npos) ++relaunches;
      if (text == "monkey: press Leave") ++leaves;
      // The prefix "monkey: " is 8 characters long, so what remains from there is the step itself;
      // finding it at position 0 makes this a test of how the line starts.
      if (text.rfind("monkey: ", 0) == 0) steps.push_back(text.substr(8));
    }
  }
  ASSERT_TRUE(last);
  EXPECT_GT(leaves, 0);
  // The menu's own Quit button also ends the game but counts nothing, so there can be more
  // relaunches than Leave presses. The saved count has to lie between the two numbers.
  EXPECT_GE(relaunches, leaves);
  // What was pressed before each quit was saved, and each new launch reads it back (taps may
  // land on the button too, so there can be more than the presses).
  EXPECT_GE(last->Find("saved.quits")->AsNumber(), leaves);
  EXPECT_LE(last->Find("saved.quits")->AsNumber(), relaunches);
  // The last log entry is the monkey's summary. Its list of pressed names must open with Leave and
  // Open, so none of Covered, Dimmed or Hidden may stand ahead of them.
  const std::string& done = last->Find("log")->Items().back().AsString();
  EXPECT_NE(done.find("pressed Leave,Open,"), std::string::npos) << done;
  // The lines after "monkey: " are steps of the script language.
  std::string script;
  // Lines starting with "seed", "done" or "the game" are notes of the monkey and no script steps,
  // so they are left out before parsing.
  for (const std::string& step : steps)
    if (step.rfind("seed", 0) != 0 && step.rfind("done", 0) != 0 && step.rfind("the game", 0) != 0)
      script += step + "\n";
  ParsedScript parsed = ParseScript(script);
  EXPECT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_GT(parsed.steps.size(), 100u);

  // The same seed gives the same output only from the same starting store, so the file of the
  // first run must go before the second begins.
  std::filesystem::remove(prefs);
  EXPECT_EQ(RunMonkey(4, prefs), first);
  std::filesystem::remove(prefs);
}

// The stage map and the tilt scene have no way in from the menu or the play: the monkey gets
// there as a player does, by starting the game in them, and from each it travels on.
TEST(MonkeyTest, TravelsIntoEveryScene) {
  std::ostringstream out, err;
  RunnerOptions options;
  options.echoLog = false;
  options.scene = "TiltScene";
  options.seed = 4;
  options.resources = std::filesystem::path(HELIX_SOURCE_DIR) / "resources";
  Runner runner(options, out, err);
  ASSERT_TRUE(runner.Start()) << err.str();
  ASSERT_EQ(runner.RunMonkey(4, 3000), kExitOk) << err.str();
  // The output holds many dumps. Searching backwards for the opening of one finds the last, which
  // relies on "frame" being the first key written.
  std::string last = out.str().substr(out.str().rfind("{\"frame\""));
  auto dump = Json::Parse(last);
  ASSERT_TRUE(dump) << last.substr(0, 300);
  const std::string& done = dump->Find("log")->Items().back().AsString();
  // The semicolon closes the list, so no other scene may follow these four. The search below goes
  // through the whole output, since that relaunch can be in any dump.
  EXPECT_NE(done.find("scenes GameScene,MainScene,StageScene,TiltScene;"), std::string::npos) << done;
  EXPECT_NE(out.str().find("monkey: the game ended and was started in StageScene"), std::string::npos);
}

// The text mixes Arabic letters with a quote, a newline, a tab and a backslash. The dump must
// escape the newline, because its readers take one dump per line.
TEST(JsonTest, RoundTripsWhatDumpsHold) {
  Json j = Json::Object();
  j.Set("text", "مرحبا \"x\"\n\t\\");
  j.Set("n", 2.5);
  j.Set("i", -3);
  Json arr = Json::Array();
  arr.Push(true);
  arr.Push(Json());
  j.Set("list", std::move(arr));
  std::string text = j.Dump();
  EXPECT_EQ(text.find('\n'), std::string::npos);
  auto back = Json::Parse(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, j);
  std::string error;
  // Input that breaks off after the colon must give no value and also fill in the error text.
  EXPECT_FALSE(Json::Parse("{\"a\":", &error));
  EXPECT_FALSE(error.empty());
}

// Names and texts from outside may be any bytes; the dump stays valid JSON: well-formed UTF-8
// passes as it is, every other byte becomes the text \xHH.
TEST(JsonTest, BytesThatAreNoUtf8AreEscapedSoEveryDumpIsValid) {
  // The first literal below is written in two pieces because a hex escape in C++ would otherwise
  // take the A as another digit. In the last case E2 announces three bytes but only two are there,
  // so both are escaped.
  struct Case {
    std::string raw, shown;
  } cases[] = {
      {"\xFF" "A", "\\xffA"},
      {"dir\xFF\xFE", "dir\\xff\\xfe"},
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},            // a surrogate
      {"\xC0\xAF", "\\xc0\\xaf"},                      // an overlong slash
      {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
      {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
      {"cut \xE2\x82", "cut \\xe2\\x82"},
  };
  for (const Case& c : cases) {
    Json j = Json::Object();
    // The same bytes go in as key and as value, so both ways of writing a string are checked.
    j.Set(c.raw, c.raw);
    std::string text = j.Dump(), error;
    EXPECT_TRUE(Json::Valid(text, &error)) << text << ": " << error;
    auto back = Json::Parse(text);
    ASSERT_TRUE(back) << text;
    ASSERT_EQ(back->Members().size(), 1u);
    // Parsing does not turn the escape back into a byte: FF comes back as the four characters
    // backslash, x, f, f.
    EXPECT_EQ(back->Members()[0].first, c.shown);
    EXPECT_EQ(back->Members()[0].second.AsString(), c.shown);
  }
}

TEST(JsonTest, ValidHoldsTextToTheLetterOfTheStandard) {
  // These include a surrogate pair written as two escapes, spaces around the value and a signed
  // exponent.
  for (const char* good : {"{}", "[]", "0", "-0.5e+3", "\"\\u00e9\\ud83d\\ude00\"", " [1, {\"a\": null}] ",
                           "{\"k\":[true,false]}"}) {
    std::string error;
    EXPECT_TRUE(Json::Valid(good, &error)) << good << ": " << error;
  }
  // In order: a trailing comma, a leading zero, an escape JSON does not have, a raw tab inside a
  // string, a byte that is no UTF-8, half a surrogate pair, text after the value, a cut-off
  // literal, a missing colon and a point with no digit after it.
  for (std::string bad : {std::string("{\"a\":1,}"), std::string("[01]"), std::string("\"\\x41\""),
                          std::string("\"tab\there\""), std::string("\"\xFF\""),
                          std::string("\"\\ud83d\""), std::string("[1] 2"), std::string("nul"),
                          std::string("{\"a\" 1}"), std::string("1.")}) {
    EXPECT_FALSE(Json::Valid(bad)) << bad;
  }
}

// A stored key and a resource folder named in bytes that are no UTF-8 reach the dump valid.
TEST(RunnerTest, DumpsStayValidJsonWhateverTheNamesHold) {
  TempFolder tmp("helix-runner-bytes");
  const std::string prefs = tmp.File("prefs.sqlite");
  {
    // The store lives in its own block so that it is closed before the runner opens the same file.
    engine::Log log;
    engine::PrefStore store(log);
    ASSERT_TRUE(store.Open(prefs));
    store.SetInt("\xFF" "A", 7);
    ASSERT_TRUE(store.Save());
  }
  std::ostringstream out, err;
  RunnerOptions options;
  options.echoLog = false;
  options.prefsFile = prefs;
  options.resources = tmp.File("res\xFF\xFE");
  Runner runner(options, out, err);
  ASSERT_TRUE(runner.Start()) << err.str();
  ParsedScript script = ParseScript("frames 3\ndump\n");
  ASSERT_EQ(runner.Run(script.steps), kExitOk) << err.str();
  std::string error;
  ASSERT_TRUE(Json::Valid(out.str().substr(0, out.str().find('\n')), &error)) << error;
  auto dump = Json::Parse(out.str());
  ASSERT_TRUE(dump);
  // The key is looked up in its escaped form, with a real backslash in front of the x.
  EXPECT_EQ(dump->Find("prefs")->Get("\\xffA")->AsNumber(), 7);
  // The log entry holds one backslash before each x. Dumping it again escapes that to two, and the
  // C++ literal doubles them to four.
  EXPECT_NE(dump->Find("log")->Dump().find("res\\\\xff\\\\xfe"), std::string::npos)
      << dump->Find("log")->Dump().substr(0, 600);
}

}  // namespace
}  // namespace sim
