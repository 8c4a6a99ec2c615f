/*
 * Gives graphical tests a private X server and, on it, either a bare renderer window or the whole
 * game, and compares the pictures drawn. XServerTest::SetUp must run first, since SDL finds the
 * server through DISPLAY. The derived fixtures then build their members in order of dependence and
 * release them explicitly, the SDL session last; the server, held by the base class, outlives them
 * all.
 */
#include "WindowFixture.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "Process.h"
#include "scenes/Game.h"

namespace testing_support {

// Expects components in 0..1, as nothing is clamped. Adding a half makes the cast round to
// nearest: 0.5 gives 128.
Picture::Pixel ToPixel(engine::Color c) {
  auto channel = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  return {channel(c.r), channel(c.g), channel(c.b)};
}

bool Near(Picture::Pixel a, Picture::Pixel b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(Picture::Pixel p) {
  std::ostringstream s;
  s << "(" << p.r << ", " << p.g << ", " << p.b << ")";
  return s.str();
}

::testing::AssertionResult SamePicture(const Picture& a, const Picture& b, int tolerance) {
  if (a.width != b.width || a.height != b.height)
    return ::testing::AssertionFailure() << "a " << a.width << "x" << a.height << " picture against a "
                                         << b.width << "x" << b.height << " one";
  // Only this many differences are described, but counting goes on, so the message still gives the
  // full total.
  constexpr int kShown = 5;
  int differing = 0;
  std::ostringstream shown;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (!Near(a.At(x, y), b.At(x, y), tolerance) && differing++ < kShown)
        shown << "\n  at (" << x << ", " << y << "): " << Describe(a.At(x, y)) << " against "
              << Describe(b.At(x, y));
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ by more than " << tolerance
                                       << ", the first " << std::min(differing, kShown) << ":"
                                       << shown.str();
}

std::filesystem::path GameResources() {
  // Drops the program's name and then its folder: build/bin/game leads to build/resources.
  return std::filesystem::path(HELIX_EXE).parent_path().parent_path() / "resources";
}

engine::GameWindowOptions TestWindowOptions(int width, int height) {
  engine::GameWindowOptions o;
  o.window.width = width;
  o.window.height = height;
  o.window.vsync = false;
  o.pace = false;
  o.openUrls = false;
  o.multisample = 0;
  o.playerFullScreen = false;
  return o;
}

bool XdotoolInstalled() {
  // A time limit or abnormal end leaves exitCode at -1, which also reads as not installed.
  return RunProcess({"/bin/sh", "-c", "command -v xdotool"}, {}, std::chrono::seconds(10))
             .exitCode == 0;
}

void XServerTest::SetUp() {
  if (!Xvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed: the graphical tests need it";
  std::string error;
  server_ = Xvfb::Start(1280, 2000, error);
  ASSERT_TRUE(server_) << error;
  setenv("DISPLAY", server_->Display().c_str(), 1);
  // No sound card is needed, and none is looked for.
  setenv("ALSOFT_DRIVERS", "null", 1);
}

void RenderTest::SetUp() {
  XServerTest::SetUp();
  // A skip or failed assertion only returns from the base SetUp, so without this test the code
  // would go on to open a window with no server.
  if (IsSkipped() || HasFatalFailure()) return;
  world_ = std::make_unique<engine::World>();
  world_->GetLog().SetEcho(false);
  sdl_ = std::make_unique<engine::SdlSession>();
  ASSERT_TRUE(sdl_->Ok()) << sdl_->Error();
  engine::WindowOptions options;
  options.width = WindowWidth();
  options.height = WindowHeight();
  options.vsync = false;
  window_ = engine::SdlWindow::Open(options, world_->GetLog());
  ASSERT_TRUE(window_);
  renderer_ = std::make_unique<engine::GlRenderer>(world_->GetLog());
  ASSERT_TRUE(renderer_->Init());
}

void RenderTest::TearDown() {
  // The renderer goes while its window still exists, and the world outlasts both because they were
  // handed its log.
  renderer_.reset();
  window_.reset();
  world_.reset();
  sdl_.reset();
}

void HostedWindowTest::SetUp() {
  XServerTest::SetUp();
  if (IsSkipped() || HasFatalFailure()) return;
  sdl_ = std::make_unique<engine::SdlSession>();
  ASSERT_TRUE(sdl_->Ok()) << sdl_->Error();
}

void HostedWindowTest::TearDown() {
  // The window is null when SetUp skipped or the game never started. Otherwise it lets go of the
  // host before either is destroyed.
  if (window_) window_->Detach();
  window_.reset();
  host_.reset();
  sdl_.reset();
}

void HostedWindowTest::StartGame(engine::GameHostOptions host, engine::GameWindowOptions window) {
  // Runs while the host makes its world, so the window can use that world's log. The options are
  // captured by copy, and the result is checked only after Start returns.
  host.prepareWorld = [this, window](engine::World& world) {
    window_ = engine::GameWindow::Open(window, world.GetLog());
  };
  host_ = std::make_unique<engine::GameHost>(helix::Game(), std::move(host));
  ASSERT_TRUE(host_->Start());
  ASSERT_TRUE(window_ && window_->Attach(*host_));
}

Picture RenderTest::Draw(int frames) {
  for (int i = 0; i < frames; ++i) world_->Frame(1.0 / 60);
  engine::Letterbox box = window_->Frame();
  renderer_->Render(*world_, box.drawableWidth, box.drawableHeight, box.viewport);
  Picture pic;
  // The viewport's size, not the drawable's, which leaves any letterbox bars out of the picture.
  pic.width = box.viewport.width;
  pic.height = box.viewport.height;
  // Read before Swap, since OpenGL does not guarantee the back buffer's contents afterwards.
  pic.rgb = renderer_->ReadFrame(box.viewport);
  window_->Swap();
  return pic;
}

}  // namespace testing_support
