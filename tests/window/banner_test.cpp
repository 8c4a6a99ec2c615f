// The banner ads as the player sees them: a placeholder card over the game where the local ad
// layer shows a banner, and nothing where it does not.
#include <gtest/gtest.h>

#include <cstdlib>

#include "WindowFixture.h"
#include "engine/render/gl/Png.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/services/Ads.h"
#include "engine/ui/Widgets.h"
#include "scenes/Banners.h"
#include "services/BannerSwap.h"

namespace testing_support {
namespace {

constexpr engine::Color kPanel{0.2f, 0.45f, 0.3f, 1};

Picture::Pixel At(const Picture& pic, float x, float y) {
  return pic.At(static_cast<int>(x * static_cast<float>(pic.width) / 1080.0f),
                static_cast<int>(y * static_cast<float>(pic.height) / 1920.0f));
}

// What stands at the corners of `area` (inset, clear of the frame and the caption) and whether
// the caption's ink shows in its middle.
struct Seen {
  bool card = true, panel = true, caption = false;
};

Seen Look(const Picture& pic, const engine::Rect& area) {
  Seen s;
  for (float fx : {0.05f, 0.95f})
    for (float fy : {0.15f, 0.85f}) {
      Picture::Pixel p = At(pic, area.x + area.w * fx, area.y + area.h * fy);
      s.card = s.card && Near(p, ToPixel(engine::AdSystem::kCardColor), 8);
      s.panel = s.panel && Near(p, ToPixel(kPanel), 8);
    }
  Picture::Pixel card = ToPixel(engine::AdSystem::kCardColor);
  for (float x = area.x + area.w * 0.35f; x < area.x + area.w * 0.65f; x += 2)
    for (float y = area.y + area.h * 0.3f; y < area.y + area.h * 0.7f; y += 2)
      s.caption = s.caption || At(pic, x, y).r < card.r - 60;
  return s;
}

void Keep(const Picture& pic, const char* name) {
  const char* folder = std::getenv("HELIX_TEST_PICTURES");
  if (folder && *folder)
    engine::WritePng(std::string(folder) + "/" + name + ".png", pic.width, pic.height, pic.rgb);
}

TEST_F(RenderTest, BannersAreCardsOverEverythingWhereTheAdLayerShowsThem) {
  auto& panel = world_->CreateObject("Panel").AddComponent<engine::Image>();
  panel.rect = {0, 0, 1080, 1920};
  panel.color = kPanel;
  panel.cornerRadius = 0;
  panel.layer = 100;  // in front of every other widget: the banners still cover it
  helix::PlaceAdBanners(*world_);

  Picture top = Draw();
  Keep(top, "banner-top");
  Seen t = Look(top, helix::kTopBannerArea);
  EXPECT_TRUE(t.card && t.caption) << "the top banner shows once its ad is in";
  EXPECT_TRUE(Look(top, {140, 250, 800, 400}).panel) << "the middle banner has no ad yet";

  helix::PanelOpenBannerSwap();
  Picture middle = Draw();
  Keep(middle, "banner-middle");
  Seen m = Look(middle, helix::kMiddleBannerArea);
  EXPECT_TRUE(m.card && m.caption);
  EXPECT_TRUE(Near(At(middle, 60, 85), ToPixel(kPanel), 8))
      << "the top banner is hidden: " << Describe(At(middle, 60, 85));

  helix::PanelCloseBannerSwap();
  Picture back = Draw();
  EXPECT_TRUE(Look(back, helix::kTopBannerArea).card);
  EXPECT_TRUE(Look(back, {140, 250, 800, 400}).panel);
}

TEST_F(RenderTest, WithoutANetworkTheBannerAreasStayEmpty) {
  auto& panel = world_->CreateObject("Panel").AddComponent<engine::Image>();
  panel.rect = {0, 0, 1080, 1920};
  panel.color = kPanel;
  panel.cornerRadius = 0;
  world_->GetSystem<engine::AdSystem>().Local()->SetOnline(false);
  helix::PlaceAdBanners(*world_);
  EXPECT_TRUE(Look(Draw(), helix::kTopBannerArea).panel);
  helix::PanelOpenBannerSwap();
  EXPECT_TRUE(Look(Draw(), helix::kMiddleBannerArea).panel);
}

}  // namespace
}  // namespace testing_support
