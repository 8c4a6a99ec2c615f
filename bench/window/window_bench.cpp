// helix_window_bench: what the windowed game costs on Xvfb's software renderer at the full
// 1080×1920 frame. It starts with the cold start: the real game and a floor program of ours
// (helix_window_floor: the game's window cleared once and swapped) started in turns, each timed
// from its spawn to its first frame on screen, with the game's start-up phases. Then the overdraw
// of the real game's play, and for each case the median and 99th-percentile frame time (making
// and presenting a frame, without waiting for the display) and draw calls per frame; the real
// game's scripted play and its own peak resident memory. Beside them, in the same run: the play
// scene over a sweep of levels up to the 5,000-ring cap, and two floor programs of our own (a
// window that only clears and swaps, and one that draws one full-screen textured quad), with the
// ratios between them. LP_NUM_THREADS in the environment limits the software renderer's threads
// (LP_NUM_THREADS=2 stands for a small phone).
//
//   helix_window_bench [--frames N] [--runs N] [--cold-rounds N] [--overdraw-script FILE]
//                      [--sweep-only | --overdraw-only | --cold-only] [--compare OTHER-HELIX]
//
// --compare plays the same script with another build of the game (an older one, say) too and
// prints its figures beside this build's, from the same run on the same server. Before each
// round of the game's runs, both floors are measured again, and each build's play scene
// (level 1, the ball bouncing, in its own process) is set against them: the medians of those
// ratios hold up on a machine whose load comes and goes.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "ColdStart.h"
#include "Floor.h"
#include "GameRuns.h"
#include "Overdraw.h"
#include "TowerScene.h"
#include "Xvfb.h"
#include "engine/app/sdl/GameWindow.h"
#include "engine/app/sdl/SdlSession.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderables.h"
#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "automation/Json.h"

namespace {

using bench::Clock;

// Turns the tower as a player's drag would, so that every frame's poses change.
class Spin : public engine::ComponentOf<Spin> {
 public:
  void OnFrame() override {
    Object().Rotate({0, 1, 0}, 90 * GetWorld().GetTime().DeltaTime(), engine::Space::kSelf);
  }
};

struct Figures {
  double median = 0, p99 = 0, drawCalls = 0;
  int maxDrawCalls = 0, instances = 0;
};

void Print(const std::string& name, const Figures& f) {
  std::printf("%-28s median %6.2f ms   p99 %6.2f ms   draw calls %5.1f (max %d)   instances %d\n",
              name.c_str(), f.median, f.p99, f.drawCalls, f.maxDrawCalls, f.instances);
}

// Runs `frames` frames of a world built by `build` in a 1080×1920 window.
template <class Build>
Figures RunInProcess(int frames, Build build) {
  engine::World world;
  world.GetLog().SetEcho(false);
  engine::GameWindowOptions options = bench::BenchWindowOptions();
  auto window = engine::GameWindow::Open(options, world.GetLog());
  if (!window || !window->Attach(world)) {
    std::cerr << "helix_window_bench: no window\n";
    std::exit(1);
  }
  build(world);
  for (int i = 0; i < 30; ++i) window->Step();  // warm up: shaders, uploads, text
  window->Stats().Clear();
  for (int i = 0; i < frames; ++i) window->Step();
  Figures f;
  f.median = window->Stats().Median();
  f.p99 = window->Stats().Percentile(99);
  f.drawCalls = window->Stats().MeanDrawCalls();
  f.maxDrawCalls = window->Stats().MaxDrawCalls();
  f.instances = window->Renderer()->Stats().meshInstances;
  window->Detach();
  return f;
}

void PrintFloor(const std::string& name, const engine::FrameStats& stats) {
  std::printf("%-28s median %6.2f ms   p99 %6.2f ms\n", name.c_str(), stats.Median(), stats.Percentile(99));
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600, runs = 7, coldRounds = 11;
  std::string compare, overdrawScript = HELIX_BENCH_DIR "/overdraw.sim";
  bool sweepOnly = false, overdrawOnly = false, coldOnly = false;
  // An option it does not know (or one missing its value) stops the bench before it starts an
  // X server and spends minutes measuring the wrong thing.
  const auto usage = [](const std::string& why, bool asked = false) {
    (asked ? std::cout : std::cerr)
        << "helix_window_bench: " << why << "\n"
        << "usage: helix_window_bench [--frames N] [--runs N] [--cold-rounds N]\n"
           "         [--sweep-only | --overdraw-only | --cold-only] [--overdraw-script FILE]\n"
           "         [--compare OTHER-HELIX]\n";
    return asked ? 0 : 2;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      return usage("measures the game's window against its floor", true);
    }
    if (arg == "--sweep-only") { sweepOnly = true; continue; }
    if (arg == "--overdraw-only") { overdrawOnly = true; continue; }
    if (arg == "--cold-only") { coldOnly = true; continue; }
    const bool takesValue = arg == "--compare" || arg == "--frames" || arg == "--runs" ||
                            arg == "--cold-rounds" || arg == "--overdraw-script";
    if (!takesValue) return usage("unknown option " + arg);
    if (i + 1 >= argc) return usage(arg + " needs a value");
    const std::string value = argv[++i];
    if (arg == "--compare") compare = value;
    if (arg == "--frames") frames = std::max(1, std::atoi(value.c_str()));
    if (arg == "--runs") runs = std::max(1, std::atoi(value.c_str()));
    if (arg == "--cold-rounds") coldRounds = std::max(1, std::atoi(value.c_str()));
    if (arg == "--overdraw-script") overdrawScript = value;
  }
  std::vector<std::pair<std::string, std::string>> games = {{"game", HELIX_EXE}};
  if (!compare.empty()) games.emplace_back("compared", compare);
  std::string error;
  auto server = testing_support::Xvfb::Start(1200, 2000, error);
  if (!server) {
    std::cerr << "helix_window_bench: " << error << "\n";
    return 1;
  }
  setenv("DISPLAY", server->Display().c_str(), 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  std::string data = "/tmp/helix-window-bench-" + std::to_string(getpid());
  setenv("XDG_DATA_HOME", data.c_str(), 1);

  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("helix_window_bench: %d frames a case, 1080x1920, Xvfb %s, LP_NUM_THREADS %s\n", frames,
              server->Display().c_str(), threads ? threads : "(unset)");
  // SDL stays up for the whole run: the floors are measured again between the game's runs.
  engine::SdlSession sdl;
  if (!sdl.Ok()) {
    std::cerr << "helix_window_bench: " << sdl.Error() << "\n";
    return 1;
  }
  // The cold starts first, while this process holds little: nothing it does weighs on them.
  if (!bench::PrintColdStarts(games, HELIX_FLOOR_EXE, coldRounds)) return 1;
  if (coldOnly) {
    std::filesystem::remove_all(data);
    return 0;
  }
  {
    const std::string resources =
        (std::filesystem::path(HELIX_EXE).parent_path().parent_path() / "resources").string();
    if (!bench::PrintPlayOverdraw(overdrawScript, resources, 10)) return 1;
    if (overdrawOnly) {
      std::filesystem::remove_all(data);
      return 0;
    }
    // The floor and the play scene over the levels, interleaved so that the machine's load
    // falls on both alike.
    engine::FrameStats clearFloor = bench::ClearAndSwap(frames);
    PrintFloor("floor: clear and swap", clearFloor);
    engine::FrameStats quadFloor = bench::TexturedQuad(frames);
    PrintFloor("floor: one textured quad", quadFloor);
    std::vector<std::pair<int, double>> levels;
    for (int level : {1, 10, 100, 500, 1000, 5000}) {
      Figures f = RunInProcess(frames, [level](engine::World& w) {
        helix::RegisterScenes(w);
        w.Prefs().SetInt("CurrentLevelIndex", level);
        w.LoadSceneNow(helix::kGameScene);
      });
      Print("play scene, level " + std::to_string(level), f);
      levels.emplace_back(level, f.median);
    }
    engine::FrameStats clearAgain = bench::ClearAndSwap(frames);
    PrintFloor("floor: clear and swap, again", clearAgain);
    const double floor = std::min(clearFloor.Median(), clearAgain.Median());
    std::printf("\nratios\n");
    for (const auto& [level, median] : levels)
      if (level != 1) std::printf("  windowed frame, level %d / level 1       %6.2fx\n", level, median / levels[0].second);
    std::printf("  play frame (level 1) / clear-and-swap floor %6.2fx\n", levels[0].second / floor);
    std::printf("  play frame (level 1) / textured-quad floor  %6.2fx\n", levels[0].second / quadFloor.Median());
    std::printf("\n");
    if (sweepOnly) {
      std::filesystem::remove_all(data);
      return 0;
    }
    Print("menu scene", RunInProcess(frames, [](engine::World& w) {
            helix::RegisterScenes(w);
            w.LoadSceneNow(helix::kMainScene);
          }));
    Print("tower, 40 rings, turning", RunInProcess(frames, [](engine::World& w) {
            testing_support::BuildTowerScene(w, {.rings = 40});
            w.FindByName("Tower")->AddComponent<Spin>();
          }));
    Print("tower, 400 rings, turning", RunInProcess(frames, [](engine::World& w) {
            testing_support::BuildTowerScene(w, {.rings = 400});
            w.FindByName("Tower")->AddComponent<Spin>();
          }));
    Print("tower under a shaded panel", RunInProcess(frames, [](engine::World& w) {
            testing_support::BuildTowerScene(w, {.rings = 40});
            w.FindByName("Tower")->AddComponent<Spin>();
            auto& shade = w.CreateObject("Shade").AddComponent<engine::Image>();
            shade.rect = {0, 0, 1080, 1920};
            shade.cornerRadius = 0;
            shade.color = {0.08f, 0.09f, 0.16f, 0.55f};
            auto& panel = w.CreateObject("Panel").AddComponent<engine::Image>();
            panel.rect = {110, 520, 860, 880};
            panel.color = {1, 1, 1, 0.96f};
            panel.cornerRadius = 48;
          }));
  }

  // The real game in its own process: a played script. With a build to compare, the two take
  // turns, run after run, so that a busy machine weighs on both alike; each figure is the median
  // over the runs.
  struct Runs {
    std::vector<double> median, p99, drawCalls;
    std::vector<double> overClear, overQuad;  // the play scene's frame over the floors
    int maxDrawCalls = 0, instances = 0;
  };
  std::vector<Runs> results(games.size());
  double peakKb = 0;
  bool peakHonest = true;
  for (int run = 0; run < runs; ++run) {
    // The floors and each build's play scene (level 1, the ball bouncing) back to back, so that
    // each ratio is taken within a few seconds on a machine whose load comes and goes.
    const int floorFrames = std::max(1, frames / 3);
    const double clearFloor = bench::ClearAndSwap(floorFrames).Median();
    const double quadFloor = bench::TexturedQuad(floorFrames).Median();
    for (std::size_t g = 0; g < games.size(); ++g) {
      Clock::time_point started;
      auto bouncing = bench::RunGame(games[g].second,
                                     {"--size", "1080x1920", "--scene", "GameScene", "--frames",
                                      std::to_string(frames), "--no-vsync"},
                                     started);
      if (!bouncing) continue;
      results[g].overClear.push_back(bench::Number(*bouncing, "frameMedianMs") / clearFloor);
      results[g].overQuad.push_back(bench::Number(*bouncing, "frameMedianMs") / quadFloor);
    }
    // The scripted play a few times only: it is the long part.
    if (run >= std::max(1, runs / 2)) continue;
    for (std::size_t g = 0; g < games.size(); ++g) {
      const std::string exe = bench::ScriptingProgram(games[g].second);
      Runs& r = results[g];
      Clock::time_point started;
      auto played =
          bench::RunGame(exe, {"--size", "1080x1920", "--script", HELIX_BENCH_DIR "/play.sim"}, started);
      if (!played) {
        std::cerr << "helix_window_bench: the game run failed: " << exe << "\n";
        return 1;
      }
      r.median.push_back(bench::Number(*played, "frameMedianMs"));
      r.p99.push_back(bench::Number(*played, "frameP99Ms"));
      r.drawCalls.push_back(bench::Number(*played, "drawCallsMean"));
      r.maxDrawCalls = std::max(r.maxDrawCalls, static_cast<int>(bench::Number(*played, "drawCallsMax")));
      r.instances = static_cast<int>(bench::Number(*played, "meshInstances"));
      bool honest = true;
      if (g == 0) peakKb = std::max(peakKb, bench::PeakKb(*played, honest));
      peakHonest = peakHonest && honest;
    }
  }
  for (std::size_t g = 0; g < games.size(); ++g) {
    const Runs& r = results[g];
    Figures f;
    f.median = bench::Median(r.median);
    f.p99 = bench::Median(r.p99);
    f.drawCalls = bench::Median(r.drawCalls);
    f.maxDrawCalls = r.maxDrawCalls;
    f.instances = r.instances;
    Print(games[g].first + ", scripted play", f);
    if (!r.overClear.empty())
      std::printf("%-28s %6.2fx the clear-and-swap floor, %5.2fx the textured-quad floor "
                  "(medians of %zu rounds)\n",
                  (games[g].first + ", play scene").c_str(), bench::Median(r.overClear),
                  bench::Median(r.overQuad), r.overClear.size());
  }
  // The game's own high-water mark, which its --stats reads from the system.
  std::printf("%-28s %6.1f MB%s\n", "peak memory (game)", peakKb / 1024,
              peakHonest ? "" : "   (getrusage's maxrss: counts what this bench held)");
  std::printf("\n");
  // The biggest tower: the play scene at the ring cap, in its own process, for each build.
  {
    std::filesystem::create_directories(data);
    engine::Log log;
    engine::PrefStore store(log);
    store.Open(data + "/level5000.db");
    store.SetInt("CurrentLevelIndex", 5000);
    store.Save();
  }
  for (const auto& [label, exe] : games) {
    Clock::time_point started;
    auto tall = bench::RunGame(exe, {"--size", "1080x1920", "--scene", "GameScene", "--prefs", data + "/level5000.db",
                              "--frames", "120", "--no-vsync"},
                        started);
    bool honest = true;
    if (tall)
      std::printf("%-28s %6.1f MB   (frame median %.2f ms)%s\n", (label + ", level 5000 peak").c_str(),
                  bench::PeakKb(*tall, honest) / 1024, bench::Number(*tall, "frameMedianMs"),
                  honest ? "" : "   (maxrss: counts what this bench held)");
  }
  std::filesystem::remove_all(data);
  return 0;
}
