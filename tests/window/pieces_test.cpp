// Renderer pieces that need no display: PNG files, the icon shapes, atlas packing, the camera's
// projection.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "PngDecode.h"
#include "engine/render/gl/GlMath.h"
#include "engine/render/gl/Icons.h"
#include "engine/render/gl/Png.h"
#include "engine/render/gl/ShelfPacker.h"
#include "engine/render/gl/UiRuns.h"
#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "scenes/Scenes.h"

namespace engine {
namespace {

TEST(PngTest, WhatIsWrittenReadsBackTheSame) {
  const int w = 37, h = 21;
  std::vector<std::uint8_t> rgb(w * h * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7 % 251);
  std::string error;
  auto pic = testing_support::DecodePng(EncodePng(w, h, rgb), error);
  ASSERT_TRUE(pic) << error;
  EXPECT_EQ(pic->width, w);
  EXPECT_EQ(pic->height, h);
  EXPECT_EQ(pic->rgb, rgb);
}

TEST(IconsTest, EveryNamedIconHasAShapeInsideItsCell) {
  std::vector<std::uint8_t> field;
  for (std::string_view name : IconNames()) {
    ASSERT_TRUE(RasterizeIcon(name, 64, field)) << name;
    ASSERT_EQ(field.size(), 64u * 64u);
    int inside = 0;
    for (std::uint8_t v : field) inside += v > 128;
    EXPECT_GT(inside, 64 * 64 / 20) << name << " is nearly empty";
    EXPECT_LT(inside, 64 * 64 / 2) << name << " fills its cell";
    EXPECT_LT(field.front(), 128) << name << " reaches its corner";
  }
  EXPECT_FALSE(RasterizeIcon("no-such-icon", 64, field));
  // The listed names at least; each a different picture.
  for (const char* name : {"sound-on", "sound-off", "pause", "play", "arrow-left", "arrow-right",
                           "close", "home", "restart", "share", "help", "trophy", "language",
                           "exit", "shield", "document", "chat", "check", "star"})
    EXPECT_TRUE(RasterizeIcon(name, 16, field)) << name;
  std::set<std::string> pictures;
  for (std::string_view name : IconNames()) {
    RasterizeIcon(name, 32, field);
    pictures.insert(std::string(field.begin(), field.end()));
  }
  EXPECT_EQ(pictures.size(), IconNames().size());
}

TEST(IconsTest, EveryIconTheScenesAskForIsDrawn) {
  const auto names = IconNames();
  for (const char* scene : {"MainScene", "GameScene"}) {
    World world;
    world.GetResources().SetFolder(HELIX_SOURCE_DIR "/resources");
    helix::RegisterScenes(world);
    ASSERT_TRUE(world.LoadSceneNow(scene));
    for (GameObject* o : world.Objects())
      if (auto* image = o->GetComponent<Image>(); image && !image->icon.empty()) {
        EXPECT_NE(std::find(names.begin(), names.end(), image->icon), names.end())
            << scene << ": " << o->Name() << " asks for \"" << image->icon << "\"";
      }
  }
}

TEST(ShelfPackerTest, PlacesDoNotOverlapAndAFullAreaSaysSo) {
  ShelfPacker packer(256, 32, 128);
  struct Box {
    int x, y, w, h;
  };
  std::vector<Box> boxes;
  for (int i = 0; i < 40; ++i) {
    int w = 20 + i * 7 % 50, h = 10 + i * 5 % 20;
    ShelfPacker::Place p = packer.Allocate(w, h);
    if (!p.ok) break;
    EXPECT_GE(p.y, 32);
    EXPECT_LE(p.y + h, 160);
    EXPECT_LE(p.x + w, 256);
    for (const Box& b : boxes)
      EXPECT_FALSE(p.x < b.x + b.w && b.x < p.x + w && p.y < b.y + b.h && b.y < p.y + h);
    boxes.push_back({p.x, p.y, w, h});
  }
  EXPECT_LT(boxes.size(), 40u);  // it ran out of room
  EXPECT_FALSE(packer.Allocate(300, 10).ok);
  packer.Reset();
  ShelfPacker::Place again = packer.Allocate(100, 100);
  EXPECT_TRUE(again.ok);
  EXPECT_EQ(again.y, 32);
}

TEST(UiRunsTest, StepsGroupByKindWithoutChangingWhatCoversWhat) {
  // A plate, its caption, a second plate elsewhere and its caption: two runs, plates first.
  UiRunPlan apart = PlanUiRuns(
      {{0, 0, 0, 100, 100}, {1, 10, 10, 90, 90}, {0, 200, 0, 300, 100}, {1, 210, 10, 290, 90}});
  EXPECT_EQ(apart.order, (std::vector<std::size_t>{0, 2, 1, 3}));
  ASSERT_EQ(apart.runs.size(), 2u);
  EXPECT_EQ(apart.runs[0].kind, 0);
  EXPECT_EQ(apart.runs[1].count, 2u);
  // A panel over a caption must come after it: the order stays as painted.
  UiRunPlan stacked = PlanUiRuns({{0, 0, 0, 100, 100}, {1, 10, 10, 90, 90}, {0, 50, 50, 150, 150}});
  EXPECT_EQ(stacked.order, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(stacked.runs.size(), 3u);
  EXPECT_TRUE(PlanUiRuns({}).runs.empty());
}

TEST(ProjectionTest, LooksAlongPlusZWithPlusXToTheRight) {
  Mat4 vp = PerspectiveLH(60, 0.5625f, 0.1f, 100) * ViewFromPose({0, 0, 0}, Quat::Identity());
  Vec4 right = vp.Transform({1, 0, 5}), up = vp.Transform({0, 1, 5});
  EXPECT_GT(right.x / right.w, 0);
  EXPECT_GT(up.y / up.w, 0);
  Vec4 nearPoint = vp.Transform({0, 0, 0.1f}), farPoint = vp.Transform({0, 0, 100});
  EXPECT_NEAR(nearPoint.z / nearPoint.w, -1, 1e-4);
  EXPECT_NEAR(farPoint.z / farPoint.w, 1, 1e-4);
  // A camera turned a quarter clockwise (seen from above) looks along +x.
  Mat4 turned =
      PerspectiveLH(60, 1, 0.1f, 100) * ViewFromPose({0, 0, 0}, Quat::AngleAxis(90, {0, 1, 0}));
  Vec4 ahead = turned.Transform({5, 0, 0});
  EXPECT_NEAR(ahead.x / ahead.w, 0, 1e-4);
  EXPECT_GT(ahead.w, 0);
}

}  // namespace
}  // namespace engine
