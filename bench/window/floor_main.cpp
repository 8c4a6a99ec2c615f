// helix_window_floor: the floor of a cold start. It opens the game's own window (SDL, the same
// window and OpenGL ES 3.0 context code, the same size and options), clears it once, swaps, and
// prints when that first frame was on screen, as the game's --stats does. Nothing else: no
// fonts, no shaders, no store, no scene. helix_window_bench starts it and the game in turns.
//
//   helix_window_floor [--size WxH]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/sdl/SdlSession.h"
#include "engine/app/sdl/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessMemory.h"
#include "engine/core/Startup.h"
#include "engine/render/gl/GlHeaders.h"

int main(int argc, char** argv) {
  engine::startup::Record();
  engine::WindowOptions options;
  options.width = 1080;
  options.height = 1920;
  options.vsync = false;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--size" &&
        std::sscanf(argv[i + 1], "%dx%d", &options.width, &options.height) != 2) {
      std::fprintf(stderr, "helix_window_floor: --size wants WxH\n");
      return 2;
    }
  engine::SdlSession sdl;
  if (!sdl.Ok()) {
    std::fprintf(stderr, "helix_window_floor: %s\n", sdl.Error().c_str());
    return 1;
  }
  engine::Log log;
  log.SetEcho(engine::LogEcho::kErrors);
  auto window = engine::SdlWindow::Open(options, log);
  if (!window) return 1;
  {
    engine::startup::Phase phase("draw");
    glViewport(0, 0, options.width, options.height);
    glClearColor(0.04f, 0.04f, 0.06f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  {
    engine::startup::Phase phase("swap");
    window->Swap();
  }
  const auto shown = engine::startup::Clock::now();
  engine::startup::FirstFrameShown();
  const auto start = engine::startup::ProgramStart();
  std::printf("{\"firstPresentMs\":%.3f,\"programStartNs\":%lld,\"loaderMs\":%.1f,\"startup\":[",
              std::chrono::duration<double, std::milli>(shown - start).count(),
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch())
                      .count()),
              engine::startup::LoaderMs());
  const char* comma = "";
  for (const engine::startup::Span& span : engine::startup::Timeline()) {
    std::printf("%s{\"phase\":\"%s\",\"atMs\":%.1f,\"ms\":%.1f}", comma, span.name.c_str(),
                span.atMs, span.ms);
    comma = ",";
  }
  std::printf("],\"peakRssKb\":%lld}\n", static_cast<long long>(engine::PeakResidentKb()));
  return 0;
}
