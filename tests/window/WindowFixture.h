#pragma once
// What the graphical tests share: a private X server with a window on it, started for each
// test, and a picture of what the renderer drew.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "PngDecode.h"
#include "Xvfb.h"
#include "engine/app/GameHost.h"
#include "engine/app/sdl/GameWindow.h"
#include "engine/app/sdl/SdlSession.h"
#include "engine/app/sdl/SdlWindow.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/World.h"

namespace testing_support {

/// A colour as 0..255 channels, for comparisons with pixels.
Picture::Pixel ToPixel(engine::Color c);
/// True when every channel of `a` is within `tolerance` of `b`.
bool Near(Picture::Pixel a, Picture::Pixel b, int tolerance);
/// Prints a pixel for failure messages.
std::string Describe(Picture::Pixel p);
/// Success when `a` and `b` are the same size and every pixel of one is Near() the other's;
/// else a failure that counts the pixels that differ and shows the first few of them.
::testing::AssertionResult SamePicture(const Picture& a, const Picture& b, int tolerance);

/// The resource folder of the built game (beside its program's folder).
std::filesystem::path GameResources();
/// A `width`×`height` window for a test that drives the game through GameWindow: frames as fast
/// as they come (no vsync, no pacing), no smooth edges, the player's mode windowed, no web page
/// really opened.
engine::GameWindowOptions TestWindowOptions(int width, int height);
/// True when xdotool is installed, which sends real pointer and key events through the X server.
bool XdotoolInstalled();

/// Starts Xvfb (or skips the test, saying why, when it is not installed) and sets DISPLAY.
class XServerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  std::unique_ptr<Xvfb> server_;
};

/// A 540×960 window (or the size the test asks for) with a renderer, drawing a world made by the
/// test.
class RenderTest : public XServerTest {
 protected:
  void SetUp() override;
  /// The window's size in pixels; a test that looks at fine detail (glyph strokes) asks for more.
  virtual int WindowWidth() const { return 540; }
  virtual int WindowHeight() const { return 960; }
  void TearDown() override;
  /// Runs `frames` frames of the world, then draws it and reads the frame back.
  Picture Draw(int frames = 1);

  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::SdlSession> sdl_;
  std::unique_ptr<engine::SdlWindow> window_;
  std::unique_ptr<engine::GlRenderer> renderer_;
};

/// The real game in a window on the test's X server: a host made with the test's options, its
/// window opened as the host makes the world, and both let go in order at the test's end.
class HostedWindowTest : public XServerTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Starts the host with `host` and a window with `window`, attached; a fatal failure if not.
  void StartGame(engine::GameHostOptions host, engine::GameWindowOptions window);

  std::unique_ptr<engine::SdlSession> sdl_;
  std::unique_ptr<engine::GameHost> host_;
  std::unique_ptr<engine::GameWindow> window_;
};

}  // namespace testing_support
