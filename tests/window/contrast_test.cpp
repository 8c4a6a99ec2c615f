// Every caption on a button, badge or card reads against what it stands on, measured on what the
// renderer draws: on every screen of the game, each label's glyphs (what the label adds to the
// frame) against the face under them (the same pixels with the text left out), as relative
// luminance contrast. Text of 24 reference pixels or more needs 3:1, smaller text 4.5:1. Labels
// straight over the 3D view (the score, the menu's setting captions) carry a rim of their own and
// are measured elsewhere; dimmed buttons are left out, as a switched-off control is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "SceneDriving.h"
#include "WindowFixture.h"
#include "engine/render/gl/Png.h"
#include "engine/scene/World.h"
#include "engine/services/Ads.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "gameplay/GameManager3.h"

namespace testing_support {
namespace {

// WCAG relative luminance of an sRGB pixel.
double Luminance(Picture::Pixel p) {
  auto linear = [](int v) {
    double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(p.r) + 0.7152 * linear(p.g) + 0.0722 * linear(p.b);
}

double Contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

int Difference(Picture::Pixel a, Picture::Pixel b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// True when `inner` is `outer` or stands under it (an icon plate on the button it captions).
bool IsWithin(const engine::GameObject& inner, const engine::GameObject& outer) {
  for (const engine::GameObject* o = &inner; o; o = o->Parent())
    if (o == &outer) return true;
  return false;
}

struct Screen {
  const char* name;
  const char* scene;
  std::function<void(class ContrastTest&)> reach;
};

class ContrastTest : public RenderTest {
 public:
  int WindowWidth() const override { return 1080; }
  int WindowHeight() const override { return 1920; }

  void Load(const char* scene) {
    ASSERT_TRUE(StartScene(world_, scene));
    Settle();
  }
  /// What a tap on the first shown button bound to `operation` does, and the time it takes to
  /// come to rest.
  void Press(const std::string& operation) {
    EXPECT_TRUE(testing_support::Press(*world_, operation))
        << "no shown button calls " << operation;
    Settle();
  }
  /// Long enough for whatever comes onto the screen to have come to rest (confetti included).
  void Settle() { RunFrames(*world_, 150); }
  engine::World& World() { return *world_; }

  struct Finding {
    int checked = 0;
    std::vector<std::string> problems;
  };

  // The labels that stand on a face: the front-most opaque image drawn before them that holds
  // the label's middle, not the whole frame.
  Finding Measure(const std::string& screen) {
    Finding out;
    std::vector<engine::Widget*> order = world_->GetSystem<engine::UiSystem>().DrawOrder();
    struct OnFace {
      engine::Label* label;
      const engine::Image* face;
    };
    std::vector<OnFace> labels;
    for (std::size_t i = 0; i < order.size(); ++i) {
      auto* label = dynamic_cast<engine::Label*>(order[i]);
      if (!label || label->Text().empty() || label->color.a <= 0) continue;
      const engine::Image* face = nullptr;
      for (std::size_t j = i; j-- > 0;) {
        const auto* image = dynamic_cast<const engine::Image*>(order[j]);
        if (!image || image->color.a < 1) continue;
        const engine::Rect& r = image->rect;
        if (r.w >= engine::kReferenceWidth && r.h >= engine::kReferenceHeight) continue;
        if (!r.Contains(label->rect.CenterX(), label->rect.CenterY())) continue;
        face = image;
        break;
      }
      if (!face) continue;
      // Behind a panel's shade or under another card it is not what the player reads now.
      bool covered = false;
      for (std::size_t j = i + 1; j < order.size() && !covered; ++j) {
        const auto* image = dynamic_cast<const engine::Image*>(order[j]);
        if (!image || image->color.a <= 0) continue;
        const engine::Rect& r = image->rect;
        covered =
            (r.w >= engine::kReferenceWidth && r.h >= engine::kReferenceHeight) ||
            (image->color.a >= 1 && r.Contains(label->rect.CenterX(), label->rect.CenterY()) &&
             !IsWithin(image->Object(), label->Object()));
      }
      if (covered) continue;
      bool dimmed = false;
      for (const engine::GameObject* o = &label->Object(); o; o = o->Parent())
        if (const auto* b = o->GetComponent<engine::Button>()) {
          dimmed = !b->interactable || !b->Enabled();
          break;
        }
      if (!dimmed) labels.push_back({label, face});
    }

    Picture with = Draw(0);
    std::vector<engine::Color> kept;
    for (const OnFace& l : labels) {
      kept.push_back(l.label->color);
      l.label->color.a = 0;
    }
    Picture without = Draw(0);
    for (std::size_t k = 0; k < labels.size(); ++k) labels[k].label->color = kept[k];
    Keep(with, screen);

    const float scale = static_cast<float>(with.width) / engine::kReferenceWidth;
    for (const OnFace& l : labels) {
      const engine::Rect& r = l.label->rect;
      int x0 = std::max(0, static_cast<int>(r.x * scale));
      int y0 = std::max(0, static_cast<int>(r.y * scale));
      int x1 = std::min(with.width, static_cast<int>(std::ceil((r.x + r.w) * scale)));
      int y1 = std::min(with.height, static_cast<int>(std::ceil((r.y + r.h) * scale)));
      struct Glyph {
        int difference;
        double ink, face;
      };
      std::vector<Glyph> glyphs;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          int d = Difference(with.At(x, y), without.At(x, y));
          if (d > 60) glyphs.push_back({d, Luminance(with.At(x, y)), Luminance(without.At(x, y))});
        }
      std::string what = screen + ": " + l.label->Object().Name() + " \"" + l.label->Text() + "\"";
      if (glyphs.size() < 40) {
        out.problems.push_back(what + " drew almost nothing");
        continue;
      }
      // The strokes' cores are where the text changed the frame most: the fifth of the glyph
      // pixels that differ most from the face, away from the blended edges.
      std::sort(glyphs.begin(), glyphs.end(),
                [](const Glyph& a, const Glyph& b) { return a.difference > b.difference; });
      std::vector<double> ink, face;
      for (std::size_t k = 0; k < std::max<std::size_t>(glyphs.size() / 5, 1); ++k) {
        ink.push_back(glyphs[k].ink);
        face.push_back(glyphs[k].face);
      }
      double contrast = Contrast(Median(ink), Median(face));
      double needed = l.label->fontSize >= 24 ? 3.0 : 4.5;
      ++out.checked;
      if (contrast < needed) {
        std::ostringstream s;
        s.precision(3);
        s << what << " on " << l.face->Object().Name() << ": " << contrast << ":1, needs "
          << needed;
        out.problems.push_back(s.str());
      }
    }
    return out;
  }

 private:
  void Keep(const Picture& pic, const std::string& name) {
    if (const char* folder = std::getenv("HELIX_TEST_PICTURES"))
      engine::WritePng(std::string(folder) + "/contrast-" + name + ".png", pic.width, pic.height,
                       pic.rgb);
  }
};

void Nothing(ContrastTest&) {}

const Screen kScreens[] = {
    {"menu", "MainScene", Nothing},
    {"menu-help", "MainScene", [](ContrastTest& t) { t.Press("MainHelpButton"); }},
    {"menu-help-3", "MainScene",
     [](ContrastTest& t) {
       t.Press("MainHelpButton");
       t.Press("LeftHelpBtn");
     }},
    {"languages", "MainScene", [](ContrastTest& t) { t.Press("LANGUAGEPannelOpen"); }},
    {"language-question", "MainScene",
     [](ContrastTest& t) {
       t.Press("LANGUAGEPannelOpen");
       t.Press("GERMANLANGUAGE");
     }},
    {"services", "MainScene", [](ContrastTest& t) { t.Press("GooglePannelOpen"); }},
    {"services-signed-out", "MainScene",
     [](ContrastTest& t) {
       t.Press("GooglePannelOpen");
       t.Press("LogOut");
     }},
    {"achievements", "MainScene",
     [](ContrastTest& t) {
       t.Press("GooglePannelOpen");
       t.Press("UnlockAchievement_2");
       t.Press("ShowAchievementUI");
     }},
    {"leaderboards", "MainScene",
     [](ContrastTest& t) {
       t.Press("GooglePannelOpen");
       t.Press("ShowLeaderboardUI");
     }},
    {"exit-question", "MainScene", [](ContrastTest& t) { t.Press("ExitButton"); }},
    {"play", "GameScene", Nothing},
    {"pause", "GameScene", [](ContrastTest& t) { t.Press("StopPannel"); }},
    {"restart-question", "GameScene",
     [](ContrastTest& t) {
       t.Press("StopPannel");
       t.Press("MainRestartBtn");
     }},
    {"menu-question", "GameScene",
     [](ContrastTest& t) {
       t.Press("StopPannel");
       t.Press("MainMenuBtn");
     }},
    {"game-help", "GameScene",
     [](ContrastTest& t) {
       t.Press("StopPannel");
       t.Press("HelpButton");
     }},
    {"game-over", "GameScene",
     [](ContrastTest& t) {
       helix::GameManager3::gameOver = true;
       t.Settle();
     }},
    {"level-complete", "GameScene",
     [](ContrastTest& t) {
       helix::GameManager3::levelCompleted = true;
       t.Settle();
     }},
    {"stages", "StageScene", Nothing},
    {"tilt-clear", "TiltScene",
     [](ContrastTest& t) {
       t.World().FindByName("GameClear")->SetActive(true);
       t.Settle();
     }},
};

TEST_F(ContrastTest, EveryCaptionReadsOnItsFace) {
  int checked = 0;
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    Load(screen.scene);
    if (HasFatalFailure()) return;
    screen.reach(*this);
    Finding found = Measure(screen.name);
    for (const std::string& problem : found.problems) ADD_FAILURE() << problem;
    EXPECT_GT(found.checked, 0) << screen.name << ": no caption on a face was found";
    checked += found.checked;
  }
  EXPECT_GT(checked, 120);
}

}  // namespace
}  // namespace testing_support
