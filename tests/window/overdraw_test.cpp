// The overdraw count in a real window: each part of a frame counted where it is shaded, the sky
// only where nothing covers it, a mesh drawn depth first and what it hides shaded once, a label's
// rim and glyphs in one layer and only over its ink, nothing under an opaque face shaded twice,
// and a shade over the whole frame folded into the colours under it rather than drawn.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "engine/render/Renderables.h"
#include "engine/ui/Widgets.h"

namespace testing_support {
namespace {

using engine::Color;
using engine::Vec3;

constexpr int kWidth = 540, kHeight = 960;
constexpr std::uint64_t kFrame = std::uint64_t{kWidth} * kHeight;

void AddCamera(engine::World& world) {
  auto& camera = world.CreateObject("Camera").AddComponent<engine::Camera>();
  camera.background = {0.2f, 0.3f, 0.5f, 1};
  camera.backgroundBottom = {0.9f, 0.8f, 0.6f, 1};
}

engine::MeshRenderer& AddBox(engine::World& world, const char* material, Vec3 position,
                             Vec3 size) {
  auto& o = world.CreateObject(material);
  o.SetPosition(position);
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.mesh = engine::meshes::Box(size);
  r.sharedMaterial = engine::MakeMaterial(material, {0.9f, 0.3f, 0.2f, 1});
  return r;
}

engine::Image& AddImage(engine::World& world, const char* name, engine::Rect rect, Color color,
                        float radius) {
  auto& image = world.CreateObject(name).AddComponent<engine::Image>();
  image.rect = rect;
  image.color = color;
  image.cornerRadius = radius;
  return image;
}

std::uint64_t Fragments(const engine::OverdrawReport& report, std::string_view part) {
  const engine::OverdrawPart* p = report.Find(part);
  return p ? p->fragments : 0;
}

std::uint64_t Pixels(const engine::OverdrawReport& report, std::string_view part) {
  const engine::OverdrawPart* p = report.Find(part);
  return p ? p->pixels : 0;
}

TEST_F(RenderTest, TheSkyIsShadedOnlyWhereNoSolidMeshCoversIt) {
  AddCamera(*world_);
  AddBox(*world_, "Near", {0, 0, 6}, {2, 2, 2});
  AddBox(*world_, "Far", {1.5f, 1.5f, 12}, {3, 3, 3});  // partly behind the near one
  Draw();
  engine::OverdrawReport report = renderer_->MeasureOverdraw(*world_, kWidth, kHeight);
  ASSERT_EQ(report.width, kWidth);
  std::uint64_t near = Pixels(report, "Near"), far = Pixels(report, "Far");
  ASSERT_GT(near, 1000u);
  ASSERT_GT(far, 1000u);
  // A closed box seen from outside shades each of its pixels once; the near box comes first, so
  // none of the far box's hidden pixels is shaded; the sky fills exactly the rest.
  EXPECT_EQ(Fragments(report, "Near"), near);
  EXPECT_EQ(Fragments(report, "Far"), far);
  EXPECT_EQ(Fragments(report, "sky"), kFrame - near - far);
  EXPECT_EQ(Pixels(report, "sky"), kFrame - near - far);
  EXPECT_EQ(report.fragments, kFrame);
  EXPECT_EQ(report.pixels, kFrame);
}

TEST_F(RenderTest, AMeshDrawnDepthFirstIsShadedOnlyWhereItShowsAndHidesWhatIsBehindIt) {
  AddCamera(*world_);
  // One batch of two boxes, one in front of the pillar and one behind it, each partly: drawn
  // nearest first, the batch comes before the pillar, and its far box would be shaded where the
  // pillar then covers it.
  engine::Mesh block = engine::meshes::Box({2, 2, 2});
  auto material = engine::MakeMaterial("Ring", {0.2f, 0.5f, 0.9f, 1});
  for (Vec3 at : {Vec3{1.2f, 0, 6}, Vec3{-1.2f, 0.5f, 14}}) {
    auto& o = world_->CreateObject("Ring");
    o.SetPosition(at);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = block;
    r.sharedMaterial = material;
  }
  engine::MeshRenderer& pillar = AddBox(*world_, "Pillar", {0, 0, 10}, {1.5f, 8, 1.5f});
  Picture before = Draw();
  engine::OverdrawReport plain = renderer_->MeasureOverdraw(*world_, kWidth, kHeight);
  ASSERT_EQ(plain.width, kWidth);
  ASSERT_GT(plain.fragments, plain.pixels + 1000) << "the case no longer shows the fault";

  pillar.depthFirst = true;
  Picture after = Draw();
  // The same picture to the last bit.
  EXPECT_TRUE(SamePicture(before, after, 0)) << "before the depth pass against after it";
  engine::OverdrawReport report = renderer_->MeasureOverdraw(*world_, kWidth, kHeight);
  EXPECT_EQ(Fragments(report, "Ring"), Pixels(report, "Ring"));
  EXPECT_EQ(Fragments(report, "Pillar"), Pixels(report, "Pillar"));
  EXPECT_EQ(report.fragments, kFrame);
  EXPECT_EQ(report.pixels, kFrame);
  // The depth pass is counted apart: it covers the pillar's whole outline, hidden parts too.
  const engine::OverdrawPart* depth = report.Find(engine::OverdrawCounter::kDepthOnly);
  ASSERT_NE(depth, nullptr);
  EXPECT_TRUE(depth->depthOnly);
  EXPECT_GT(depth->pixels, Pixels(report, "Pillar"));
}

TEST_F(RenderTest, UnderAnOpaqueButtonFaceNothingIsShadedTwice) {
  AddCamera(*world_);
  auto& face = AddImage(*world_, "Play", {240, 600, 600, 200}, {0.2f, 0.6f, 0.9f, 1}, 100);
  face.Object().AddComponent<engine::Button>().rect = face.rect;
  Draw();
  engine::OverdrawReport report = renderer_->MeasureOverdraw(*world_, kWidth, kHeight);
  ASSERT_EQ(report.width, kWidth);
  std::uint64_t shaded = Fragments(report, engine::OverdrawCounter::kShapes);
  std::uint64_t covered = Pixels(report, engine::OverdrawCounter::kShapes);
  ASSERT_GT(covered, 30000u);
  // The face with its lip and shadow under it, 2.7 layers where it stands if each were drawn
  // whole: the lip and shadow are drawn only around the face's opaque middle (its round ends
  // keep all three).
  EXPECT_LT(static_cast<double>(shaded) / static_cast<double>(covered), 1.8)
      << shaded << " fragments over " << covered << " pixels";
}

TEST_F(RenderTest, ARimmedLabelIsOneLayerOverWhatIsUnderIt) {
  if (!renderer_->DrawsText()) GTEST_SKIP() << "this build draws no text";
  AddCamera(*world_);
  auto& label = world_->CreateObject("Score").AddComponent<engine::Label>();
  label.rect = {240, 300, 600, 300};
  label.fontSize = 220;
  label.color = {1, 1, 1, 1};
  label.outlineColor = {0.1f, 0.1f, 0.2f, 0.9f};
  label.outlineWidth = 10;
  label.SetText("88");
  Draw();
  engine::OverdrawReport report = renderer_->MeasureOverdraw(*world_, kWidth, kHeight);
  std::uint64_t covered = Pixels(report, engine::OverdrawCounter::kTexts);
  ASSERT_GT(covered, 5000u);
  // The rim and the glyphs over it shade each pixel of the text once, not once each.
  EXPECT_EQ(Fragments(report, engine::OverdrawCounter::kTexts), covered);
  EXPECT_EQ(report.fragments, kFrame + covered);
}

TEST_F(RenderTest, ALabelIsShadedOnlyOverTheRectangleItsInkCovers) {
  if (!renderer_->DrawsText()) GTEST_SKIP() << "this build draws no text";
  // A tall box and a wide one: the painted line spans its full height and a margin, most of it
  // clear around digits; a rim widens the ink.
  struct Case {
    const char* text;
    float outline;
  };
  AddCamera(*world_);
  Picture bare = Draw();
  auto& label = world_->CreateObject("Score").AddComponent<engine::Label>();
  label.rect = {140, 300, 800, 600};
  label.fontSize = 200;
  label.color = {1, 1, 1, 1};
  label.outlineColor = {0.1f, 0.1f, 0.2f, 1};
  for (Case c : {Case{"88", 0}, Case{"-7-", 12}}) {
    SCOPED_TRACE(c.text);
    label.outlineWidth = c.outline;
    label.SetText(c.text);
    Picture drawn = Draw();
    int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (!Near(drawn.At(x, y), bare.At(x, y), 0))
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    ASSERT_GE(x1, 0) << "the label drew nothing";
    engine::OverdrawReport report = renderer_->MeasureOverdraw(*world_, kWidth, kHeight);
    // Its ink, and the clear pixel kept around it so that filtering stops at the edge.
    auto ink = static_cast<std::uint64_t>((x1 - x0 + 3) * (y1 - y0 + 3));
    EXPECT_LE(Fragments(report, engine::OverdrawCounter::kTexts), ink);
    EXPECT_GT(Fragments(report, engine::OverdrawCounter::kTexts), ink / 4);
  }
}

TEST_F(RenderTest, AShadeOverTheFrameIsFoldedIntoWhatIsUnderIt) {
  AddCamera(*world_);
  AddBox(*world_, "Box", {0, 0, 6}, {2, 2, 2});
  AddImage(*world_, "Label plate", {100, 200, 300, 120}, {1, 1, 1, 1}, 0);
  Picture plain = Draw();
  const Color shade{0.08f, 0.09f, 0.16f, 0.62f};
  AddImage(*world_, "Shade", {0, 0, 1080, 1920}, shade, 0);
  AddImage(*world_, "Card", {300, 1400, 480, 300}, {1, 1, 1, 1}, 0);
  Picture shaded = Draw();
  // Sky, box and the plate under the shade look as blended under it; the card over it does not.
  auto under = [&](int x, int y) {
    Picture::Pixel p = plain.At(x, y);
    auto blend = [&](int c, float s) {
      return static_cast<int>(static_cast<float>(c) * (1 - shade.a) + s * 255 * shade.a + 0.5f);
    };
    return Picture::Pixel{blend(p.r, shade.r), blend(p.g, shade.g), blend(p.b, shade.b)};
  };
  for (auto [x, y] :
       {std::pair{20, 20}, std::pair{270, 480}, std::pair{120, 130}, std::pair{500, 900}})
    EXPECT_TRUE(Near(shaded.At(x, y), under(x, y), 2))
        << "at " << x << "," << y << ": " << Describe(shaded.At(x, y)) << " instead of "
        << Describe(under(x, y));
  EXPECT_TRUE(Near(shaded.At(270, 775), ToPixel({1, 1, 1, 1}), 1)) << Describe(shaded.At(270, 775));
  // And it costs no layer of its own: the card and the plate are all the interface shades, and
  // the sky and the box are not shaded under them (both are opaque to their edges), so every
  // pixel is shaded once.
  engine::OverdrawReport report = renderer_->MeasureOverdraw(*world_, kWidth, kHeight);
  EXPECT_LT(Fragments(report, engine::OverdrawCounter::kShapes), kFrame / 8);
  EXPECT_GT(Fragments(report, engine::OverdrawCounter::kShapes), 0u);
  EXPECT_EQ(report.fragments, report.pixels);
}

}  // namespace
}  // namespace testing_support
