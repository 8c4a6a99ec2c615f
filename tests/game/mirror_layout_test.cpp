// Arabic and Hebrew screens are the left-to-right ones in a mirror: on every screen each widget
// stands where its English self stands, reflected about the frame's middle, inside the frame;
// things that run in reading order (the score cards, the help arrows and page dots, the level
// badges, the language grid) run from the right.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "gameplay/GameManager3.h"
#include "scenes/Scenes.h"

namespace helix {
namespace {

constexpr double kFrame = 1.0 / 60;
const std::string kResources = HELIX_SOURCE_DIR "/resources";

struct Placed {
  engine::Rect rect;
  engine::TextAlign align = engine::TextAlign::kCenter;
  bool mirrored = false;
  bool shown = false;
};

class MirrorLayoutTest : public ::testing::Test {
 public:
  void Start(const std::string& scene, const std::string& system) {
    world.reset();
    ResetSharedState();
    world = std::make_unique<engine::World>();
    world->GetLog().SetEcho(false);
    world->GetResources().SetFolder(kResources);
    world->GetPlatform().SetSystemLanguage(system);
    RegisterScenes(*world);
    ASSERT_TRUE(world->LoadSceneNow(scene));
    world->Frame(kFrame);
  }
  void Press(const std::string& name) {
    engine::GameObject* o = world->FindByName(name);
    ASSERT_TRUE(o && o->GetComponent<engine::Button>()) << name;
    o->GetComponent<engine::Button>()->Click();
    world->Frame(kFrame);
  }
  // Every widget by object name (a name given twice gets "#2", "#3": the path dots and the like).
  std::map<std::string, Placed> Widgets() {
    world->GetSystem<engine::UiSystem>().DrawOrder();  // what the renderer would draw
    std::map<std::string, Placed> out;
    for (engine::GameObject* o : world->Objects()) {
      if (o->IsRemoved() || o->IsTemplate() || o->IsCopy()) continue;
      for (const auto& c : o->Components()) {
        auto* w = dynamic_cast<engine::Widget*>(c.get());
        if (!w) continue;
        std::string name = o->Name() + ":" + (dynamic_cast<engine::Label*>(w) ? "label" : dynamic_cast<engine::Button*>(w) ? "button" : "widget");
        for (int n = 2; out.count(name); ++n) name = o->Name() + "#" + std::to_string(n);
        Placed p{w->rect, engine::TextAlign::kCenter, w->mirrored, o->ActiveInHierarchy()};
        if (auto* label = dynamic_cast<engine::Label*>(w)) p.align = label->align;
        out[name] = p;
      }
    }
    return out;
  }
  const engine::Rect& RectOf(const std::string& name) {
    return world->FindByName(name)->GetComponent<engine::Image>()->rect;
  }
  std::unique_ptr<engine::World> world;
};

struct Screen {
  const char* name;
  const char* scene;
  std::function<void(MirrorLayoutTest&)> open;
};

void Nothing(MirrorLayoutTest&) {}

const Screen kScreens[] = {
    {"menu", "MainScene", Nothing},
    {"menu help", "MainScene", [](MirrorLayoutTest& t) { t.Press("MainHelpButton"); }},
    {"languages", "MainScene", [](MirrorLayoutTest& t) { t.Press("LANGUAGEPannelOpen"); }},
    {"language question", "MainScene",
     [](MirrorLayoutTest& t) {
       t.Press("LANGUAGEPannelOpen");
       t.Press("Laguagebuttn7");
     }},
    {"games services", "MainScene", [](MirrorLayoutTest& t) { t.Press("GooglePannelOpen"); }},
    {"achievements", "MainScene",
     [](MirrorLayoutTest& t) {
       t.Press("GooglePannelOpen");
       t.Press("ShowAchievementUI");
     }},
    {"exit question", "MainScene", [](MirrorLayoutTest& t) { t.Press("ExitButton"); }},
    {"play", "GameScene", Nothing},
    {"pause", "GameScene", [](MirrorLayoutTest& t) { t.Press("StopPannel"); }},
    {"menu question", "GameScene",
     [](MirrorLayoutTest& t) {
       t.Press("StopPannel");
       t.Press("MainMenuBtn");
     }},
    {"game help", "GameScene",
     [](MirrorLayoutTest& t) {
       t.Press("StopPannel");
       t.Press("HelpButton");
     }},
    {"game over", "GameScene",
     [](MirrorLayoutTest& t) {
       GameManager3::gameOver = true;
       t.world->Frame(kFrame);
     }},
    {"stage map", "StageScene", Nothing},
    {"tilt", "TiltScene", Nothing},
};

TEST_F(MirrorLayoutTest, EveryRightToLeftScreenIsItsEnglishSelfInAMirrorInsideTheFrame) {
  for (const Screen& screen : kScreens) {
    Start(screen.scene, "en");
    screen.open(*this);
    std::map<std::string, Placed> english = Widgets();
    for (const char* system : {"ar", "he"}) {
      Start(screen.scene, system);
      screen.open(*this);
      std::map<std::string, Placed> mirrored = Widgets();
      const std::string where = std::string(screen.name) + " (" + system + "): ";
      ASSERT_EQ(mirrored.size(), english.size()) << where;
      int shown = 0;
      for (const auto& [name, e] : english) {
        ASSERT_TRUE(mirrored.count(name)) << where << name;
        const Placed& m = mirrored[name];
        EXPECT_EQ(m.shown, e.shown) << where << name;
        EXPECT_TRUE(m.mirrored) << where << name;
        EXPECT_NEAR(m.rect.x, engine::kReferenceWidth - e.rect.x - e.rect.w, 0.01f) << where << name;
        EXPECT_EQ(m.rect.y, e.rect.y) << where << name;
        EXPECT_EQ(m.rect.w, e.rect.w) << where << name;
        const auto swapped = e.align == engine::TextAlign::kLeft    ? engine::TextAlign::kRight
                             : e.align == engine::TextAlign::kRight ? engine::TextAlign::kLeft
                                                                    : e.align;
        EXPECT_EQ(m.align, swapped) << where << name;
        if (!m.shown) continue;
        ++shown;
        EXPECT_GE(m.rect.x, 0) << where << name;
        EXPECT_LE(m.rect.x + m.rect.w, engine::kReferenceWidth + 0.01f) << where << name;
        EXPECT_GE(m.rect.y, 0) << where << name;
        EXPECT_LE(m.rect.y + m.rect.h, engine::kReferenceHeight + 0.01f) << where << name;
      }
      EXPECT_GE(shown, 2) << where;
    }
  }
}

TEST_F(MirrorLayoutTest, WhatRunsInReadingOrderRunsFromTheRight) {
  Start("MainScene", "ar");
  // The first score card (the best) and the first language stand on the right.
  EXPECT_GT(world->FindByName("bestScoreText")->GetComponent<engine::Label>()->rect.x,
            world->FindByName("ScoreText")->GetComponent<engine::Label>()->rect.x);
  EXPECT_GT(RectOf("Laguagebuttn1").x, RectOf("Laguagebuttn2").x);
  // Help: "next" on the left, the first page's dot on the right.
  Press("MainHelpButton");
  EXPECT_LT(RectOf("RightHelpBtn").x, RectOf("LeftHelpBtn").x);
  EXPECT_GT(RectOf("HelpImg1Dot1").x, RectOf("HelpImg1Dot3").x);
  // The play screen: the current level on the right, the pause button on the left, the bar
  // filling from the right.
  Start("GameScene", "he");
  EXPECT_GT(RectOf("CurrentLevelBadge").x, RectOf("NextLevelBadge").x);
  EXPECT_LT(RectOf("StopPannel").x, engine::kReferenceWidth / 2);
  EXPECT_TRUE(world->FindByName("gameProgressSlider")->GetComponent<engine::Slider>()->mirrored);
  // A stored pick of a left-to-right language turns it back.
  world->Prefs().SetInt("LanguageStats", 1);
  ASSERT_TRUE(world->LoadSceneNow("GameScene"));
  world->Frame(kFrame);
  EXPECT_LT(RectOf("CurrentLevelBadge").x, RectOf("NextLevelBadge").x);
  EXPECT_FALSE(world->FindByName("gameProgressSlider")->GetComponent<engine::Slider>()->mirrored);
}

}  // namespace
}  // namespace helix
