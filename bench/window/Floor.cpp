/*
 * Measures very cheap windowed frames. ClearAndSwap and TexturedQuad each open their own window,
 * set up what they draw and hand a draw callback to one timing loop, which draws, swaps and
 * records the time. Vsync is off, so the figures show the cost of making and presenting a frame,
 * not the display's refresh. A window or shader program that cannot be made ends the whole
 * process, so callers need not handle that case.
 */
#include "Floor.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/app/sdl/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/render/gl/GlHeaders.h"
#include "engine/render/gl/GlProgram.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Needs no vertex buffer: ids 0 to 3 give the corners (-1,-1), (1,-1), (-1,1) and (1,1), a strip
// that fills the viewport, with vUv running from 0 to 1.
constexpr const char* kQuadVertex = R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 2 - 1), float((gl_VertexID >> 1) * 2 - 1));
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
})";

constexpr const char* kQuadFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 color;
void main() { color = texture(uTexture, vUv); })";

}  // namespace

engine::GameWindowOptions BenchWindowOptions() {
  engine::GameWindowOptions options;
  options.window.width = 1080;
  options.window.height = 1920;
  options.window.vsync = false;
  options.pace = false;
  options.openUrls = false;
  return options;
}

namespace {

std::unique_ptr<engine::SdlWindow> OpenFloorWindow(engine::Log& log) {
  engine::WindowOptions options;
  options.width = 1080;
  options.height = 1920;
  options.vsync = false;
  auto window = engine::SdlWindow::Open(options, log);
  if (!window) {
    std::fprintf(stderr, "helix_window_bench: no window for the floor\n");
    std::exit(1);
  }
  return window;
}

template <class Draw>
engine::FrameStats Run(engine::SdlWindow& window, int frames, Draw draw) {
  engine::FrameStats stats;
  // For 600 frames asked, 630 are run and the last 600 are counted.
  for (int i = 0; i < frames + 30; ++i) {
    const Clock::time_point start = Clock::now();
    draw();
    window.Swap();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (i >= 30) stats.Add(ms, 1);  // the first frames warm the driver up
  }
  return stats;
}

}  // namespace

engine::FrameStats ClearAndSwap(int frames) {
  engine::Log log;
  auto window = OpenFloorWindow(log);
  glViewport(0, 0, 1080, 1920);
  return Run(*window, frames, [] {
    glClearColor(0.55f, 0.78f, 0.95f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  });
}

engine::FrameStats TexturedQuad(int frames) {
  engine::Log log;
  auto window = OpenFloorWindow(log);
  engine::GlProgram program;
  if (!program.Build("floor quad", kQuadVertex, kQuadFragment, log)) std::exit(1);
  std::vector<unsigned char> pixels(256 * 256 * 4);
  // The cast wraps at 256 (index 37 gives 259, stored as 3), so the texels vary.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7);
  GLuint texture = 0, array = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Only level 0 is uploaded. The default minifying filter expects mipmaps, and without them the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Stays empty, since the vertex shader reads no attributes.
  glGenVertexArrays(1, &array);
  glViewport(0, 0, 1080, 1920);
  engine::FrameStats stats = Run(*window, frames, [&] {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    program.Use();
    glBindVertexArray(array);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  });
  // Deleted while the window, and with it the GL context, is still open.
  glDeleteVertexArrays(1, &array);
  glDeleteTextures(1, &texture);
  return stats;
}

}  // namespace bench
