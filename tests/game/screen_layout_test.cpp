// The screens' layout rules, checked on the real scenes: every widget inside the frame, touch
// targets a finger can hit, captions inside their buttons, no two buttons of one panel on top of
// each other, and nothing of ours under the banners (the top banner over the HUD and the menu;
// the middle banner over the pause panel and the exit confirmation while they stand).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "gameplay/AudioManager.h"
#include "gameplay/GameManager3.h"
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

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Under(const GameObject& o, const GameObject& ancestor) {
  for (const GameObject* p = &o; p; p = p->Parent())
    if (p == &ancestor) return true;
  return false;
}

class ScreenLayoutTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    helix::ResetSharedState();
    world.GetResources().SetFolder(HELIX_SOURCE_DIR "/resources");
    RegisterScenes(world);
    ASSERT_TRUE(world.LoadSceneNow(GetParam()));
  }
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
};

TEST_P(ScreenLayoutTest, WidgetsFitTheFrameAndButtonsFitAFinger) {
  const Rect frame{0, 0, 1080, 1920};
  for (Widget* w : Widgets()) {
    const std::string& name = w->Object().Name();
    EXPECT_TRUE(Inside(w->rect, frame)) << name << " leaves the frame";
    if (auto* button = dynamic_cast<engine::Button*>(w)) {
      EXPECT_GE(button->rect.w, 120) << name << " is too narrow to tap";
      EXPECT_GE(button->rect.h, 120) << name << " is too low to tap";
      // A caption on the face stays on it (a caption under a round button is its own widget).
      for (GameObject* child : w->Object().Children()) {
        auto* label = child->GetComponent<engine::Label>();
        if (label && Overlap(label->rect, button->rect)) {
          EXPECT_TRUE(Inside(label->rect, button->rect)) << child->Name() << " spills off " << name;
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
        image && image->rect.w >= 1080 && image->rect.h >= 1920 && w->Object().Parent())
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
        EXPECT_FALSE(Overlap(buttons[i]->rect, buttons[j]->rect)) << a.Name() << " and " << b.Name();
      }
    }
}

TEST_P(ScreenLayoutTest, NothingOfOursStandsUnderTheBanners) {
  if (!AdmobTop::Instance) GTEST_SKIP() << "the scene shows no banners";
  const Rect top{0, 0, 1080, 170};
  const Rect middle{140, 0, 800, 667};
  auto checkUnder = [&](const char* panelName, const Rect& banner) {
    GameObject* panel = world.FindByName(panelName);
    ASSERT_NE(panel, nullptr) << panelName;
    for (Widget* w : Widgets()) {
      if (&w->Object() == panel || !Under(w->Object(), *panel)) continue;
      EXPECT_FALSE(Overlap(w->rect, banner)) << w->Object().Name() << " of " << panelName;
    }
  };
  // What shows when the screen comes up, under the top banner.
  for (Widget* w : Widgets()) {
    if (!w->Object().ActiveInHierarchy()) continue;
    if (w->rect.w >= 1080 && w->rect.h >= 1920) continue;  // a background
    EXPECT_FALSE(Overlap(w->rect, top)) << w->Object().Name() << " stands under the top banner";
  }
  if (std::string(GetParam()) == "GameScene") {
    checkUnder("StopObj", middle);
    checkUnder("MainRestartObj", middle);
    checkUnder("MainMenuObj", middle);
    checkUnder("HelpObj", top);
    checkUnder("gameoverPannel", top);
  } else if (std::string(GetParam()) == "MainScene") {
    checkUnder("EscapeExitPannel", middle);
    checkUnder("helpObj", top);
    checkUnder("GoogleObj", top);
    checkUnder("LANGUAGEPannelObj", top);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ScreenLayoutTest, ::testing::Values("MainScene", "GameScene", "StageScene", "TiltScene"),
                         [](const auto& param) { return std::string(param.param); });

}  // namespace
}  // namespace helix
