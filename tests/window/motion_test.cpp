// Every panel comes onto the screen with motion and comes to rest exactly where it stands without
// it: each case plays the same steps twice in the same world, once as it is and once with motion
// reduced (every tween a cut). While the panel comes on, the frames of the two differ, and from
// one frame to the next; once everything is at rest they are the same picture, pixel for pixel.
// A panel closing goes the same way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "SceneDriving.h"
#include "WindowFixture.h"
#include "engine/render/gl/Png.h"
#include "engine/ui/MotionSystem.h"
#include "gameplay/GameManager3.h"

namespace testing_support {
namespace {

struct MotionCase {
  const char* name;
  const char* scene;
  std::vector<std::string> before;  ///< presses that lead to the screen, each let come to rest
  std::function<void(engine::World&)> open;  ///< what brings the panel on (or takes it away)
};

void PrintTo(const MotionCase& c, std::ostream* os) {
  *os << c.name;
}

std::function<void(engine::World&)> Tap(std::string operation) {
  return [operation](engine::World& w) { ASSERT_TRUE(Press(w, operation)) << operation; };
}

const MotionCase kCases[] = {
    {"Pause", "GameScene", {}, Tap("StopPannel")},
    {"PauseClosing", "GameScene", {"StopPannel"}, Tap("SopPannelExit")},
    {"RestartQuestion", "GameScene", {"StopPannel"}, Tap("MainRestartBtn")},
    {"MenuQuestion", "GameScene", {"StopPannel"}, Tap("MainMenuBtn")},
    {"GameHelp", "GameScene", {"StopPannel"}, Tap("HelpButton")},
    {"GameOver", "GameScene", {}, [](engine::World&) { helix::GameManager3::gameOver = true; }},
    {"LevelComplete",
     "GameScene",
     {},
     [](engine::World&) { helix::GameManager3::levelCompleted = true; }},
    {"MenuHelp", "MainScene", {}, Tap("MainHelpButton")},
    {"Languages", "MainScene", {}, Tap("LANGUAGEPannelOpen")},
    {"LanguageQuestion", "MainScene", {"LANGUAGEPannelOpen"}, Tap("GERMANLANGUAGE")},
    {"GamesServices", "MainScene", {}, Tap("GooglePannelOpen")},
    {"GamesServicesClosing", "MainScene", {"GooglePannelOpen"}, Tap("GooglePannelExit")},
    {"Achievements", "MainScene", {"GooglePannelOpen"}, Tap("ShowAchievementUI")},
    {"ExitQuestion", "MainScene", {}, Tap("ExitButton")},
    {"TiltClear",
     "TiltScene",
     {},
     [](engine::World& w) { w.FindByName("GameClear")->SetActive(true); }},
};

int Differing(const Picture& a, const Picture& b) {
  int n = 0;
  for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3)
    n += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
  return n;
}

class MotionTest : public RenderTest, public ::testing::WithParamInterface<MotionCase> {
 protected:
  static constexpr int kWatched = 10;  // frames watched from the moment the panel is asked for
  static constexpr int kAtRest = 150;  // frames after which everything has come to rest

  struct Run {
    std::vector<Picture> coming;
    Picture rest;
  };

  Run Play(const MotionCase& c, bool reduced) {
    Run run;
    EXPECT_TRUE(StartScene(world_, c.scene));
    world_->GetSystem<engine::MotionSystem>().SetReduced(reduced);
    RunFrames(*world_, 30);
    for (const std::string& op : c.before) {
      EXPECT_TRUE(Press(*world_, op)) << op;
      RunFrames(*world_, 60);
    }
    c.open(*world_);
    for (int i = 0; i < kWatched; ++i) run.coming.push_back(Draw(1));
    run.rest = Draw(kAtRest);
    EXPECT_FALSE(world_->GetSystem<engine::MotionSystem>().Busy()) << "still moving at rest";
    return run;
  }
  void Keep(const Picture& pic, const std::string& name) {
    if (const char* folder = std::getenv("HELIX_TEST_PICTURES"))
      engine::WritePng(std::string(folder) + "/motion-" + name + ".png", pic.width, pic.height,
                       pic.rgb);
  }
};

TEST_P(MotionTest, ComesOnWithMotionAndRestsWhereACutPutsIt) {
  const MotionCase& c = GetParam();
  Run moving = Play(c, false);
  Run cut = Play(c, true);
  ASSERT_EQ(moving.coming.size(), cut.coming.size());
  Keep(moving.coming[3], std::string(c.name) + "-coming");
  Keep(moving.rest, std::string(c.name) + "-rest");
  const int pixels = moving.rest.width * moving.rest.height;
  // Comes on: the first frames are not yet what the cut shows, and each is a step on the way.
  for (int i = 1; i < 6; ++i) {
    EXPECT_GT(Differing(moving.coming[static_cast<std::size_t>(i)],
                        cut.coming[static_cast<std::size_t>(i)]),
              pixels / 200)
        << "frame " << i << " already shows the panel at rest";
    EXPECT_GT(Differing(moving.coming[static_cast<std::size_t>(i)],
                        moving.coming[static_cast<std::size_t>(i - 1)]),
              pixels / 400)
        << "nothing moves between frames " << i - 1 << " and " << i;
  }
  // At rest: exactly the cut's picture.
  EXPECT_EQ(Differing(moving.rest, cut.rest), 0);
}

INSTANTIATE_TEST_SUITE_P(Panels, MotionTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MotionCase>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace testing_support
