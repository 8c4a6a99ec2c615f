// The GL context taken away in the middle of a game, as a phone may do while the game is in the
// background: every GPU resource is built again on the new context, and the next frames are the
// ones a fresh run draws. Also the resource reader the windowed build uses.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScreenCheck.h"
#include "WindowFixture.h"
#include "engine/app/sdl/GameWindow.h"
#include "engine/app/sdl/SdlResources.h"
#include "engine/core/Log.h"
#include "engine/render/gl/Png.h"
#include "tools/sim/Runner.h"

namespace testing_support {
namespace {

class ContextLossTest : public XServerTest {
 protected:
  /// The game scene after 40 frames of the same script, the context rebuilt after frame
  /// `rebuildAt` (never when 0); the last frame's picture.
  Picture Play(int rebuildAt) {
    engine::SdlSession sdl;
    EXPECT_TRUE(sdl.Ok()) << sdl.Error();
    std::unique_ptr<engine::GameWindow> window;
    sim::RunnerOptions options;
    options.echoLog = false;
    options.scene = "GameScene";
    options.resources = GameResources();
    int frames = 0;
    options.prepareWorld = [&](engine::World& world) {
      window = engine::GameWindow::Open(TestWindowOptions(540, 960), world.GetLog());
      EXPECT_TRUE(window && window->Attach(world));
    };
    options.afterFrame = [&](engine::World&) {
      if (!window) return;
      if (++frames == rebuildAt) {
        // What SDL says when it had to make a new context; the window rebuilds on it.
        SDL_Event reset{};
        reset.type = SDL_RENDER_DEVICE_RESET;
        SDL_PushEvent(&reset);
      }
      window->Show();
    };
    std::ostringstream out, err;
    Picture picture;
    {
      sim::Runner runner(options, out, err);
      EXPECT_TRUE(runner.Start()) << err.str();
      sim::ParsedScript script = sim::ParseScript("frames 10\ndrag 200 10\nframes 19\n");
      EXPECT_EQ(runner.Run(script.steps), sim::kExitOk) << err.str();
      std::filesystem::path shot = std::filesystem::temp_directory_path() /
                                   ("helix-context-" + std::to_string(::getpid()) + ".png");
      if (window && window->Screenshot(shot)) {
        std::string error;
        if (auto read = ReadPng(shot.string(), error)) picture = *read;
        std::filesystem::remove(shot);
      }
      if (window) {
        EXPECT_EQ(window->GraphicsRebuilds(), rebuildAt > 0 ? 1 : 0);
        // The renderer drawing now (the one made on the new context, if any) has every program
        // built by the frames since it came.
        EXPECT_FALSE(window->Renderer() && window->Renderer()->WarmUp())
            << "programs still to build " << 40 - rebuildAt << " frames after the renderer came";
        window->Detach();
      }
      window.reset();
    }
    return picture;
  }
};

TEST_F(ContextLossTest, TheFrameAfterANewContextIsTheFrameOfAFreshRun) {
  if (IsSkipped()) return;
  Picture rebuilt = Play(20);
  Picture fresh = Play(0);
  ASSERT_EQ(rebuilt.width, 540);
  ASSERT_EQ(fresh.width, rebuilt.width);
  ASSERT_EQ(fresh.height, rebuilt.height);
  EXPECT_TRUE(HasContent(rebuilt, 3)) << "nothing drawn on the new context";
  EXPECT_TRUE(SamePicture(rebuilt, fresh, 2)) << "the frame on the new context against a fresh run's";
}

TEST(SdlResourcesTest, ReadsFilesWholeAndRefusesFoldersAndMissingOnes) {
  auto folder = std::filesystem::temp_directory_path() / ("helix-rw-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "sub");
  std::string bytes("a\0b\xF0\x9F\x98\x80", 7);
  std::ofstream(folder / "clip.bin", std::ios::binary) << bytes;
  std::ofstream(folder / "empty.txt");
  EXPECT_EQ(engine::ReadThroughSdl((folder / "clip.bin").string()), bytes);
  EXPECT_EQ(engine::ReadThroughSdl((folder / "empty.txt").string()), std::string());
  EXPECT_EQ(engine::ReadThroughSdl((folder / "sub").string()), std::nullopt);
  EXPECT_EQ(engine::ReadThroughSdl((folder / "none.csv").string()), std::nullopt);

  // Through the resources the game loads from, names tried with their suffixes.
  engine::Log log;
  log.SetEcho(false);
  engine::Resources resources(log);
  resources.SetFolder(folder);
  resources.SetReader(&engine::ReadThroughSdl);
  std::ofstream(folder / "table.csv") << "\xEF\xBB\xBFkey,en\n";
  EXPECT_EQ(resources.LoadText("table"), "key,en\n");
  EXPECT_EQ(resources.LoadBytes("clip.bin"), bytes);
  EXPECT_EQ(resources.LoadText("sub"), std::nullopt);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace testing_support
