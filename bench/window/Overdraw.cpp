/*
 * Plays a script in this process with a real window attached and measures the overdraw of sampled
 * frames. The runner's two hooks do the work: one opens the window and attaches it to the world,
 * the other shows each frame and, once PLAY has been pressed, measures every so many of them. A
 * report goes to the screen that is up at that moment, where it is summed per tower part. Means
 * are worked out only when printing, after the runner has finished.
 */
#include "Overdraw.h"

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#include "Floor.h"
#include "engine/app/sdl/GameWindow.h"
#include "engine/render/Renderables.h"
#include "engine/scene/World.h"
#include "tools/sim/Runner.h"

namespace bench {

namespace {

// The game's materials, gathered into the parts of the tower a player sees.
std::string TowerPart(const engine::MeshRenderer& renderer) {
  const engine::Material* material = renderer.DrawnMaterial();
  std::string name = material ? material->name : "";
  // Cuts the suffix of a copied material, so "Safe (Instance)" counts as "Safe". A renderer
  // without a material has an empty name and falls through to the last group.
  if (auto copy = name.find(" (Instance)"); copy != std::string::npos) name.resize(copy);
  if (name == "Column") return "column";
  if (name == "Safe" || name == "Unsafe" || name == "LastRing") return "rings";
  return "ball and effects";
}

// Holds sums over the sampled frames; Print divides them by the number of samples.
struct Sum {
  double fragments = 0, pixels = 0;
  bool saturated = false;
  bool depthOnly = false;
};

// The frames of one screen: sums per part, in the order first drawn.
struct Phase {
  int samples = 0, width = 0, height = 0;
  std::vector<std::string> order;
  std::map<std::string, Sum> sums;
  Sum total;

  // Keeps the size of the latest report only, so the reports of one phase must share a size for
  // the means to hold.
  void Add(const engine::OverdrawReport& report) {
    width = report.width, height = report.height;
    ++samples;
    for (const engine::OverdrawPart& p : report.parts) {
      // Tested before sums[p.name] creates the entry, or the part would never reach the order
      // list.
      if (!sums.count(p.name)) order.push_back(p.name);
      Sum& s = sums[p.name];
      s.fragments += static_cast<double>(p.fragments);
      s.pixels += static_cast<double>(p.pixels);
      s.saturated = s.saturated || p.saturated;
      s.depthOnly = p.depthOnly;
    }
    total.fragments += static_cast<double>(report.fragments);
    total.pixels += static_cast<double>(report.pixels);
  }

  // Must not be called without samples, as it divides by their number and by the frame's area.
  void Print(const char* title, int every) const {
    const double frameArea = static_cast<double>(width) * height;
    std::printf("overdraw, %s: %dx%d, mean of %d frames (every %d from the press of PLAY)\n", title,
                width, height, samples, every);
    std::printf("  %-22s %12s %14s %14s\n", "part", "layers/pixel", "frame covered",
                "layers there");
    auto line = [&](const std::string& name, const Sum& s) {
      // With 2 samples of a 1000-pixel frame, 3000 fragments on 1000 pixels become means of 1500
      // and 500: 1.5 layers per pixel, 50% covered, 3 layers where the part is drawn.
      double fragments = s.fragments / samples, pixels = s.pixels / samples;
      std::printf("  %-22s %12.3f %13.1f%% %14.2f%s\n", name.c_str(), fragments / frameArea,
                  100 * pixels / frameArea, pixels > 0 ? fragments / pixels : 0.0,
                  s.saturated ? "  (some pixels over 255 layers: counted as 255)" : "");
    };
    for (const std::string& name : order)
      if (!sums.at(name).depthOnly) line(name, sums.at(name));
    line("all", total);
    // A pass that only writes depth costs a fraction of a shaded one: apart, not in "all".
    for (const std::string& name : order)
      if (sums.at(name).depthOnly) line(name + " (not shaded)", sums.at(name));
  }
};

}  // namespace

bool PrintPlayOverdraw(const std::string& scriptFile, const std::string& resources, int every) {
  std::string text, error;
  if (!sim::ReadScriptFile(scriptFile, text, error)) {
    std::cerr << "helix_window_bench: " << error << "\n";
    return false;
  }
  sim::ParsedScript script = sim::ParseScript(text);
  if (!script.ok()) {
    std::cerr << "helix_window_bench: " << script.error << "\n";
    return false;
  }
  engine::GameWindowOptions options = BenchWindowOptions();

  std::unique_ptr<engine::GameWindow> window;
  bool failed = false;
  bool playing = false;
  // Advances only while `playing` is true, so with `every` at 10 the 10th, 20th and 30th frames
  // shown from the press on are sampled.
  long long frame = 0;
  // The screens counted apart: play, and each panel over the tower.
  struct Screen {
    const char* panel;  // shown while this screen is up (null: play)
    const char* title;
    Phase phase;
  };
  Screen screens[] = {{nullptr, "while the ball is in play", {}},
                      {"StopObj", "pause panel over the tower", {}},
                      {"levelCompletedPanel", "level-complete panel over the tower", {}},
                      {"gameoverPannel", "game-over panel over the tower", {}}};
  sim::RunnerOptions run;
  run.program = "helix_window_bench";
  run.resources = resources;
  run.echoLog = false;
  run.echoErrors = true;
  run.prepareWorld = [&](engine::World& world) {
    window = engine::GameWindow::Open(options, world.GetLog());
    // The hook returns nothing, so a failure is noted here and checked once Start has returned.
    failed = !window || !window->Attach(world);
  };
  run.afterFrame = [&](engine::World& world) {
    if (failed || !window->Show()) return;
    // From the press of PLAY on: the menu before it is not the play frame.
    if (!playing || ++frame % every != 0) return;
    engine::OverdrawReport report =
        window->Renderer()->MeasureOverdraw(world, 1080, 1920, TowerPart);
    // An empty report is dropped before it can count as a sample or overwrite the phase's size
    // with zero.
    if (report.width == 0) return;
    Screen* shown = &screens[0];
    for (Screen& screen : screens) {
      const engine::GameObject* panel = screen.panel ? world.FindByName(screen.panel) : nullptr;
      // The search goes on after a match, so with two panels up the later one in the table gets
      // the report. With none up, the frame counts as play.
      if (panel && engine::World::Searchable(*panel)) shown = &screen;
    }
    shown->phase.Add(report);
  };
  {
    // The runner's output is held back here; its error text is shown only if the start or a step
    // fails.
    std::ostringstream out, err;
    sim::Runner runner(run, out, err);
    if (!runner.Start() || failed) {
      std::cerr << "helix_window_bench: the game could not start for the overdraw\n" << err.str();
      // The window is declared outside this block and outlives the runner, so it is detached while
      // the runner still exists.
      if (window) window->Detach();
      return false;
    }
    for (const sim::Step& step : script.steps) {
      // Set before the step is executed, so that frames run during the press itself already count.
      if (step.kind == sim::StepKind::kPress && step.word == "GameStart") playing = true;
      if (!runner.Execute(step)) {
        std::cerr << "helix_window_bench: the overdraw's play stopped: " << err.str();
        // A stopped script is not a failure by itself: the frames measured up to here are still
        // printed.
        break;
      }
    }
    runner.Finish();
    window->Detach();
  }
  int samples = 0;
  for (const Screen& screen : screens) samples += screen.phase.samples;
  if (samples == 0) {
    std::cerr << "helix_window_bench: no frame of play was counted\n";
    return false;
  }
  for (const Screen& screen : screens)
    if (screen.phase.samples) screen.phase.Print(screen.title, every);
  std::printf("\n");
  return true;
}

}  // namespace bench
