#include "app/Stats.h"

#include <sys/resource.h>

#include <chrono>

#include "engine/app/sdl/GameWindow.h"
#include "automation/Json.h"

namespace helix::app {

namespace {

// Taken while the program's statics are set up, before main: as close to the start of the
// process as our own code gets.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

}  // namespace

std::string StatsLine(engine::GameWindow& window) {
  const engine::FrameStats& frames = window.Stats();
  sim::Json j = sim::Json::Object();
  j.Set("frames", static_cast<long long>(frames.Count()));
  j.Set("frameMedianMs", frames.Median());
  j.Set("frameP99Ms", frames.Percentile(99));
  j.Set("drawCallsMax", frames.MaxDrawCalls());
  j.Set("drawCallsMean", frames.MeanDrawCalls());
  if (engine::GlRenderer* renderer = window.Renderer()) {
    j.Set("meshInstances", renderer->Stats().meshInstances);
    j.Set("meshBatches", renderer->Stats().meshBatches);
    j.Set("widgets", renderer->Stats().widgets);
  }
  if (auto first = window.FirstPresent()) {
    j.Set("firstPresentMs", std::chrono::duration<double, std::milli>(*first - kProgramStart).count());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  j.Set("maxRssKb", static_cast<long long>(usage.ru_maxrss));
  j.Set("renderer", window.Window().RendererName());
  return j.Dump();
}

}  // namespace helix::app
