// The screens' layout rules, checked on the real scenes at every shape of screen the game fills
// (3:4 to 9:21, with a notch and a gesture bar on the tall phones): every widget inside the frame
// and, but for backgrounds, inside the safe area; backgrounds over the whole frame; touch targets
// a finger can hit; captions inside their buttons; no two buttons of one panel on top of each
// other; and nothing of ours under the banners (the top banner over the HUD and the menu; the
// middle banner over the pause panel and the exit confirmation while they stand).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/ScreenFrame.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "gameplay/AudioManager.h"
#include "gameplay/GameManager3.h"
#include "scenes/Banners.h"
#include "scenes/Scenes.h"
#include "screens/GameManager.h"
#include "services/AdmobTop.h"
#include "services/AdsMiddle.h"
#include "support/PlayScene.h"

namespace helix {
namespace {

using engine::GameObject;
using engine::Rect;
using engine::Widget;

// A screen: its pixels and the margins it keeps for itself.
struct Shape {
  const char* name;
  int width, height;
  engine::Insets safe;
};
const Shape kShapes[] = {
    {"3x4", 1536, 2048, {}},                      // a tablet
    {"9x16", 1080, 1920, {}},                     // the layout's own shape
    {"9x19_5", 1080, 2340, {0, 110, 0, 60}},      // a phone with a notch and a gesture bar
    {"9x21", 1080, 2520, {0, 130, 0, 70}},        // a tall one, its notch deeper
};

constexpr float kSlack = 0.01f;  // reference pixels of rounding

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.w <= outer.x + outer.w + kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Under(const GameObject& o, const GameObject& ancestor) {
  for (const GameObject* p = &o; p; p = p->Parent())
    if (p == &ancestor) return true;
  return false;
}

class ScreenLayoutTest : public ::testing::TestWithParam<std::tuple<const char*, Shape>> {
 protected:
  void SetUp() override {
    helix::ResetSharedState();
    world.GetResources().SetFolder(HELIX_SOURCE_DIR "/resources");
    RegisterScenes(world);
    const Shape& shape = std::get<1>(GetParam());
    fit = engine::FitScreen(shape.width, shape.height, shape.safe);
    world.GetSystem<engine::UiSystem>().SetFrame(fit.frame);
    ASSERT_TRUE(world.LoadSceneNow(Scene()));
  }
  std::string Scene() const { return std::get<0>(GetParam()); }
  const engine::ScreenFrame& Frame() const { return fit.frame; }
  Rect Placed(const Widget& w) { return world.GetSystem<engine::UiSystem>().Placed(w); }
  // Every widget of the scene, shown or hidden (templates and run-time copies aside).
  std::vector<Widget*> Widgets() {
    std::vector<Widget*> out;
    for (GameObject* o : world.Objects()) {
      if (o->IsRemoved() || o->IsTemplate() || o->IsCopy()) continue;
      for (const auto& c : o->Components())
        if (auto* w = dynamic_cast<Widget*>(c.get())) out.push_back(w);
    }
    return out;
  }
  // Whether `o` would show were its own panel open (its own flag and its parents' below it).
  static bool ShowsWith(const GameObject& o, const GameObject& panel) {
    for (const GameObject* p = &o; p && p != &panel; p = p->Parent())
      if (!p->ActiveSelf()) return false;
    return true;
  }
  engine::World world;
  engine::ScreenFit fit;
};

TEST_P(ScreenLayoutTest, TheFrameIsTheScreensShapeWithTheLayoutWholeInItsSafeArea) {
  const Shape& shape = std::get<1>(GetParam());
  // No bars: the frame is the whole screen.
  EXPECT_EQ(fit.width, shape.width);
  EXPECT_EQ(fit.height, shape.height);
  Rect safe = Frame().Safe();
  EXPECT_GE(safe.w, 1080 - kSlack);
  EXPECT_GE(safe.h, 1920 - kSlack);
  // Never stretched: as many screen pixels per reference pixel both ways.
  EXPECT_NEAR(static_cast<float>(shape.width) / Frame().width, static_cast<float>(shape.height) / Frame().height,
              1e-3f);
}

TEST_P(ScreenLayoutTest, WidgetsFitTheFrameAndItsSafeAreaAndButtonsFitAFinger) {
  const Rect frame{0, 0, Frame().width, Frame().height};
  const Rect safe = Frame().Safe();
  for (Widget* w : Widgets()) {
    const std::string& name = w->Object().Name();
    Rect at = Placed(*w);
    if (engine::AnchorOf(*w) == engine::Anchor::kFill) {
      EXPECT_TRUE(Inside(frame, at)) << name << " is a background that leaves some of the frame bare";
      continue;
    }
    EXPECT_TRUE(Inside(at, frame)) << name << " leaves the frame";
    EXPECT_TRUE(Inside(at, safe)) << name << " stands where the screen keeps room for itself";
    if (auto* button = dynamic_cast<engine::Button*>(w)) {
      EXPECT_GE(button->rect.w, 120) << name << " is too narrow to tap";
      EXPECT_GE(button->rect.h, 120) << name << " is too low to tap";
      // A caption on the face stays on it (a caption under a round button is its own widget).
      for (GameObject* child : w->Object().Children()) {
        auto* label = child->GetComponent<engine::Label>();
        if (label && Overlap(Placed(*label), at)) {
          EXPECT_TRUE(Inside(Placed(*label), at)) << child->Name() << " spills off " << name;
        }
      }
    }
  }
}

TEST_P(ScreenLayoutTest, NoTwoButtonsOfOnePanelCoverEachOther) {
  // Each full-screen backdrop is a panel; the scene's own layer is the panel "nothing".
  std::vector<GameObject*> panels{nullptr};
  for (Widget* w : Widgets())
    if (auto* image = dynamic_cast<engine::Image*>(w);
        image && engine::AnchorOf(*w) == engine::Anchor::kFill && w->Object().Parent())
      panels.push_back(&w->Object());
  auto owner = [&](const GameObject& o) {
    GameObject* found = nullptr;
    for (GameObject* p : panels)
      if (p && Under(o, *p) && (!found || Under(*p, *found))) found = p;
    return found;
  };
  std::vector<engine::Button*> buttons;
  for (Widget* w : Widgets())
    if (auto* b = dynamic_cast<engine::Button*>(w)) buttons.push_back(b);
  for (std::size_t i = 0; i < buttons.size(); ++i)
    for (std::size_t j = i + 1; j < buttons.size(); ++j) {
      GameObject& a = buttons[i]->Object();
      GameObject& b = buttons[j]->Object();
      GameObject* panel = owner(a);
      if (panel != owner(b)) continue;
      bool together = panel ? ShowsWith(a, *panel) && ShowsWith(b, *panel)
                            : a.ActiveInHierarchy() && b.ActiveInHierarchy();
      if (together) {
        EXPECT_FALSE(Overlap(Placed(*buttons[i]), Placed(*buttons[j]))) << a.Name() << " and " << b.Name();
      }
    }
}

TEST_P(ScreenLayoutTest, NothingOfOursStandsUnderTheBanners) {
  if (!AdmobTop::Instance) GTEST_SKIP() << "the scene shows no banners";
  const Rect top = Frame().Place(kTopBannerArea, engine::Anchor::kTop);
  const Rect middle = Frame().Place(kMiddleBannerArea, engine::Anchor::kTop);
  auto checkUnder = [&](const char* panelName, const Rect& banner) {
    GameObject* panel = world.FindByName(panelName);
    ASSERT_NE(panel, nullptr) << panelName;
    for (Widget* w : Widgets()) {
      if (&w->Object() == panel || !Under(w->Object(), *panel)) continue;
      if (engine::AnchorOf(*w) == engine::Anchor::kFill) continue;  // a background
      EXPECT_FALSE(Overlap(Placed(*w), banner)) << w->Object().Name() << " of " << panelName;
    }
  };
  // What shows when the screen comes up, under the top banner.
  for (Widget* w : Widgets()) {
    if (!w->Object().ActiveInHierarchy() || engine::AnchorOf(*w) == engine::Anchor::kFill) continue;
    EXPECT_FALSE(Overlap(Placed(*w), top)) << w->Object().Name() << " stands under the top banner";
  }
  if (Scene() == "GameScene") {
    checkUnder("StopObj", middle);
    checkUnder("MainRestartObj", middle);
    checkUnder("MainMenuObj", middle);
    checkUnder("HelpObj", top);
    checkUnder("gameoverPannel", top);
  } else if (Scene() == "MainScene") {
    checkUnder("EscapeExitPannel", middle);
    checkUnder("helpObj", top);
    checkUnder("GoogleObj", top);
    checkUnder("LANGUAGEPannelObj", top);
  }
}

// Widgets that belong with another one, or with the lower edge (no companion): on any shape they
// stand where they stand in the layout beside it, so that a mark stays on what it marks and a tap
// meant for one never lands on its neighbour.
struct StandsWith {
  const char* scene;
  const char* name;
  const char* with;
};
const StandsWith kStandsWith[] = {
    {"GameScene", "LeaveReplay", "StopPannel"},        // the replay's way out, in the pause button's place
    {"GameScene", "ReplayBadge", nullptr},             // low on the screen, clear of the ball
    {"GameScene", "ReplaySpeedText", "ReplayBadge"},
    {"MainScene", "WatchBestRun", "ScoreCard"},        // the best score's half of the card
    {"MainScene", "WatchBestRunMark", "bestScoreText"},
    {"MainScene", "GooglePannelOpen", "GameStart"},
    {"MainScene", "MainSettingsText", "SettingsCard"},
    {"MainScene", "ExitButton", "InpomationPannel"},
};

TEST_P(ScreenLayoutTest, WidgetsThatBelongTogetherStayTogether) {
  auto widget = [&](const char* name) -> Widget* {
    GameObject* o = world.FindByName(name);
    if (!o) return nullptr;
    for (const auto& c : o->Components())
      if (auto* w = dynamic_cast<Widget*>(c.get())) return w;
    return nullptr;
  };
  for (const StandsWith& pair : kStandsWith) {
    if (Scene() != pair.scene) continue;
    Widget* w = widget(pair.name);
    ASSERT_NE(w, nullptr) << pair.name;
    Rect at = Placed(*w);
    if (!pair.with) {
      const Rect safe = Frame().Safe();
      EXPECT_NEAR(safe.y + safe.h - (at.y + at.h), engine::kReferenceHeight - (w->rect.y + w->rect.h), kSlack)
          << pair.name << " leaves the lower edge";
    } else {
      Widget* other = widget(pair.with);
      ASSERT_NE(other, nullptr) << pair.with;
      Rect there = Placed(*other);
      EXPECT_NEAR(at.y - there.y, w->rect.y - other->rect.y, kSlack) << pair.name << " leaves " << pair.with;
      EXPECT_NEAR(at.x - there.x, w->rect.x - other->rect.x, kSlack) << pair.name << " leaves " << pair.with;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ScreenLayoutTest,
    ::testing::Combine(::testing::Values("MainScene", "GameScene", "StageScene", "TiltScene"),
                       ::testing::ValuesIn(kShapes)),
    [](const auto& param) {
      return std::string(std::get<0>(param.param)) + "_" + std::get<1>(param.param).name;
    });

}  // namespace
}  // namespace helix
