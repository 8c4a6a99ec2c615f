#include "app/Stats.h"

#include <chrono>
#include <cmath>

#include "engine/app/sdl/GameWindow.h"
#include "engine/core/Json.h"
#include "engine/core/ProcessMemory.h"
#include "engine/core/Startup.h"

namespace helix::app {

namespace {

// Tenths of a millisecond are plenty for a start-up and keep the line short.
double Rounded(double ms) {
  return std::round(ms * 10) / 10;
}

}  // namespace

std::string StatsLine(engine::GameWindow& window) {
  const engine::FrameStats& frames = window.Stats();
  engine::Json j = engine::Json::Object();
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
  const auto start = engine::startup::ProgramStart();
  if (auto first = window.FirstPresent()) {
    j.Set("firstPresentMs", std::chrono::duration<double, std::milli>(*first - start).count());
  }
  // The steady clock is the system's monotonic clock: a parent that noted when it started this
  // program can tell the loader's share from it.
  j.Set("programStartNs", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                     start.time_since_epoch())
                                                     .count()));
  j.Set("loaderMs", Rounded(engine::startup::LoaderMs()));
  engine::Json timeline = engine::Json::Array();
  for (const engine::startup::Span& span : engine::startup::Timeline()) {
    engine::Json s = engine::Json::Object();
    s.Set("phase", span.name);
    s.Set("atMs", Rounded(span.atMs));
    s.Set("ms", Rounded(span.ms));
    if (span.depth > 0) s.Set("depth", span.depth);
    timeline.Push(std::move(s));
  }
  j.Set("startup", std::move(timeline));
  j.Set("peakRssKb", static_cast<long long>(engine::PeakResidentKb()));
  j.Set("renderer", window.Window().RendererName());
  return j.Dump();
}

}  // namespace helix::app
