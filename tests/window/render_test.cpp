// The renderer in a real window: what the sky, the meshes, the patterns, the particles and the
// interface look like, and that a tall tower costs a few draw calls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <tuple>
#include <utility>

#include "TowerScene.h"
#include "WindowFixture.h"
#include "engine/core/Startup.h"
#include "engine/render/Renderables.h"
#include "engine/render/gl/GlMath.h"
#include "engine/render/gl/Png.h"
#include "engine/ui/Widgets.h"

namespace testing_support {
namespace {

using engine::Color;
using engine::Quat;
using engine::Vec3;

// Set HELIX_TEST_PICTURES to a folder to keep what each test saw.
void Keep(const Picture& pic, const std::string& name) {
  const char* folder = std::getenv("HELIX_TEST_PICTURES");
  if (folder && *folder)
    engine::WritePng(std::string(folder) + "/" + name + ".png", pic.width, pic.height, pic.rgb);
}

// The picture's pixel at reference coordinates (the window shows the frame at half size).
Picture::Pixel AtReference(const Picture& pic, float x, float y) {
  return pic.At(static_cast<int>(x * static_cast<float>(pic.width) / 1080.0f),
                static_cast<int>(y * static_cast<float>(pic.height) / 1920.0f));
}

struct Centroid {
  double x = 0, y = 0;
  int count = 0;
};

template <class Pred>
Centroid Find(const Picture& pic, Pred pred) {
  Centroid c;
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x)
      if (pred(pic.At(x, y))) {
        c.x += x, c.y += y, ++c.count;
      }
  if (c.count) c.x /= c.count, c.y /= c.count;
  return c;
}

engine::Camera& AddCamera(engine::World& world, Vec3 position, Quat rotation) {
  auto& o = world.CreateObject("Camera");
  o.SetPosition(position);
  o.SetRotation(rotation);
  auto& camera = o.AddComponent<engine::Camera>();
  camera.background = {0.2f, 0.3f, 0.5f, 1};
  camera.backgroundBottom = {0.9f, 0.8f, 0.6f, 1};
  return camera;
}

engine::MeshRenderer& AddBox(engine::World& world, const char* name, Vec3 position, Color color,
                             Vec3 size = {1, 1, 1}) {
  auto& o = world.CreateObject(name);
  o.SetPosition(position);
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.mesh = engine::meshes::Box(size);
  r.sharedMaterial = engine::MakeMaterial(name, color);
  return r;
}

void AddLight(engine::World& world, Quat rotation) {
  auto& o = world.CreateObject("Sun");
  o.SetRotation(rotation);
  o.AddComponent<engine::Light>();
}

TEST_F(RenderTest, SkyIsTheCameraGradientFromTopToBottom) {
  AddCamera(*world_, {}, {});
  AddBox(*world_, "Small", {0, 0, 10}, {1, 1, 1, 1});
  Draw();
  Picture pic = Draw();  // the second frame: nothing the first left set may hide the sky
  Keep(pic, "sky");
  EXPECT_TRUE(Near(pic.At(pic.width / 2, 1), ToPixel({0.2f, 0.3f, 0.5f, 1}), 14))
      << Describe(pic.At(pic.width / 2, 1));
  EXPECT_TRUE(Near(pic.At(pic.width / 2, pic.height - 2), ToPixel({0.9f, 0.8f, 0.6f, 1}), 14))
      << Describe(pic.At(pic.width / 2, pic.height - 2));
}

TEST_F(RenderTest, RightIsPlusXAndUpIsPlusYSeenAlongPlusZ) {
  AddCamera(*world_, {}, {});
  AddLight(*world_, {});
  AddBox(*world_, "Red", {2.5f, 0, 10}, {1, 0, 0, 1});
  AddBox(*world_, "Green", {-2.5f, 0, 10}, {0, 1, 0, 1});
  AddBox(*world_, "Blue", {0, 3, 10}, {0, 0, 1, 1});
  Picture pic = Draw();
  Keep(pic, "axes");
  auto red = Find(pic, [](auto p) { return p.r > 150 && p.g < 80 && p.b < 80; });
  auto green = Find(pic, [](auto p) { return p.g > 150 && p.r < 80 && p.b < 80; });
  auto blue = Find(pic, [](auto p) { return p.b > 150 && p.r < 80 && p.g < 80; });
  ASSERT_GT(red.count, 50);
  ASSERT_GT(green.count, 50);
  ASSERT_GT(blue.count, 50);
  EXPECT_GT(red.x, pic.width * 0.6);
  EXPECT_LT(green.x, pic.width * 0.4);
  EXPECT_LT(blue.y, pic.height * 0.4);
  EXPECT_NEAR(blue.x, pic.width * 0.5, 3);
}

TEST_F(RenderTest, TheFacesTowardTheCameraAreTheOnesDrawn) {
  // Lit from the camera: front faces are bright, the inside of a box (what wrong culling would
  // show) is in shadow.
  AddCamera(*world_, {}, {});
  AddLight(*world_, {});
  AddBox(*world_, "White", {0, 0, 6}, {0.8f, 0.8f, 0.8f, 1}, {2, 2, 2});
  Picture pic = Draw();
  Picture::Pixel centre = pic.At(pic.width / 2, pic.height / 2);
  EXPECT_GT(centre.r, 190) << Describe(centre);
}

TEST_F(RenderTest, ARibbonIsOneStripThatNarrowsAndFadesTowardsItsTail) {
  AddCamera(*world_, {0, 0, -10}, {});
  auto& ribbon = world_->CreateObject("Ribbon").AddComponent<engine::Ribbon>();
  for (int i = 0; i <= 12; ++i) ribbon.points.push_back({0, 3 - 0.5f * static_cast<float>(i), 0});
  ribbon.width = 1.2f;
  ribbon.color = {1, 0.2f, 0.1f, 1};
  Picture with = Draw();
  ribbon.SetEnabled(false);
  Picture without = Draw();
  Keep(with, "ribbon");
  // Down the middle from head to tail: what the ribbon adds to the sky shrinks step by step,
  // with no gap on the way; across, it is widest at the head.
  auto added = [&](int x, int y) {
    Picture::Pixel a = with.At(x, y), b = without.At(x, y);
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  auto rowWidth = [&](int y) {
    int n = 0;
    for (int x = 0; x < with.width; ++x) n += added(x, y) > 30;
    return n;
  };
  int cx = with.width / 2;
  Vec3 head = ribbon.points.front(), tail = ribbon.points.back();
  auto rowOf = [&](float worldY) {
    // The camera at z -10 with a 50 degree field: y = 0 in the middle of the frame.
    float half = 10 * std::tan(25.0f * 3.14159265f / 180);
    return static_cast<int>((0.5f - worldY / (2 * half)) * static_cast<float>(with.height));
  };
  int top = rowOf(head.y), bottom = rowOf(tail.y);
  ASSERT_LT(top, bottom);
  int previous = 1 << 30, previousWidth = 1 << 30;
  for (int k = 1; k <= 7; ++k) {
    int y = top + (bottom - top) * k / 10;
    int a = added(cx, y), w = rowWidth(y);
    EXPECT_GT(a, 20) << "a gap at row " << y;
    EXPECT_LE(a, previous + 6) << "brighter further back at row " << y;
    EXPECT_LE(w, previousWidth + 2) << "wider further back at row " << y;
    previous = a, previousWidth = w;
  }
  EXPECT_GT(rowWidth(top + (bottom - top) / 10), 2 * rowWidth(top + (bottom - top) * 8 / 10));
  EXPECT_EQ(added(cx, bottom + 20), 0) << "the ribbon runs past its tail";
}

TEST_F(RenderTest, HiddenObjectsAndDisabledRenderersAreNotDrawn) {
  AddCamera(*world_, {}, {});
  AddLight(*world_, {});
  AddBox(*world_, "Hidden", {0, 0, 5}, {1, 0, 0, 1}, {3, 3, 1}).Object().SetActive(false);
  auto& off = AddBox(*world_, "Off", {0, 0, 6}, {1, 0, 0, 1}, {3, 3, 1});
  off.SetEnabled(false);
  auto isRed = [](Picture::Pixel p) { return p.r > 150 && p.g < 90; };
  EXPECT_FALSE(isRed(Draw().At(270, 480)));
  off.SetEnabled(true);
  EXPECT_TRUE(isRed(Draw().At(270, 480)));
}

TEST_F(RenderTest, UnsafeSegmentsCarryStripesAndSafeOnesDoNot) {
  AddCamera(*world_, {0, 9, 0}, Quat::Euler(90, 0, 0));  // straight down
  AddLight(*world_, Quat::Euler(90, 0, 0));
  engine::Mesh wedge = engine::meshes::RingWedge(0.5f, 3.0f, 0.5f, -30, 30, 6);
  auto add = [&](const char* name, float x, engine::SurfacePattern pattern) {
    auto& o = world_->CreateObject(name);
    o.SetPosition({x, 0, -1.6f});
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = wedge;
    r.sharedMaterial = engine::MakeMaterial(name, {0.95f, 0.25f, 0.32f, 1}, pattern);
  };
  add("Striped", 1.5f, engine::SurfacePattern::kStripes);
  add("Plain", -1.5f, engine::SurfacePattern::kPlain);
  Picture pic = Draw();
  Keep(pic, "stripes");
  // Along a row through both wedges, count the switches between dark and light bands.
  auto switches = [&](int x0, int x1, int y) {
    int count = 0;
    bool dark = false;
    for (int x = x0; x < x1; ++x) {
      Picture::Pixel p = pic.At(x, y);
      if (p.r < 40 && p.g > 100) continue;  // sky
      bool d = p.r < 150;
      if (x > x0 && d != dark) ++count;
      dark = d;
    }
    return count;
  };
  int y = pic.height / 2 - 60;
  EXPECT_GE(switches(pic.width / 2 + 20, pic.width - 20, y), 4);
  EXPECT_LE(switches(20, pic.width / 2 - 20, y), 1);
}

// A renderer's first frame draws with as few programs as it can (every surface pattern by one,
// every interface kind by one, no depth-first pass), and each kind's own program comes in over
// the frames after it, one a frame: every one of them is the same picture, to the last bit.
TEST_F(RenderTest, TheFirstFrameIsThePictureOfTheFramesAfterIt) {
  AddCamera(*world_, {}, {});
  AddLight(*world_, Quat::Euler(40, 30, 0));
  const std::pair<const char*, engine::SurfacePattern> patterns[] = {
      {"Plain", engine::SurfacePattern::kPlain},
      {"Striped", engine::SurfacePattern::kStripes},
      {"Checked", engine::SurfacePattern::kChecks}};
  float across = -1.6f;
  for (const auto& [name, pattern] : patterns) {
    engine::MeshRenderer& box = AddBox(*world_, name, {across, 0.4f, 8}, {0.95f, 0.5f, 0.3f, 1}, {1.2f, 3, 1.2f});
    box.sharedMaterial = engine::MakeMaterial(name, {0.95f, 0.5f, 0.3f, 1}, pattern);
    across += 1.6f;
  }
  // A column drawn depth first, behind the boxes and in front of the sky.
  AddBox(*world_, "Column", {0.8f, 0, 12}, {0.4f, 0.8f, 0.9f, 1}, {1.2f, 12, 1.2f}).depthFirst = true;
  // A square card on whole pixels (the plain program's) and a rounded button face (with the inside
  // drawn ahead once a frame has been drawn).
  for (auto [name, rect, radius] : {std::tuple{"Card", engine::Rect{100, 200, 300, 120}, 0.0f},
                                    std::tuple{"Play", engine::Rect{240, 1300, 600, 200}, 100.0f}}) {
    auto& image = world_->CreateObject(name).AddComponent<engine::Image>();
    image.rect = rect;
    image.color = {0.2f, 0.6f, 0.9f, 1};
    image.cornerRadius = radius;
  }
  world_->FindByName("Play")->AddComponent<engine::Button>().rect = {240, 1300, 600, 200};
  std::vector<Picture> frames;
  for (int i = 0; i < 6; ++i) frames.push_back(Draw());
  Keep(frames.front(), "first-frame");
  const Picture& last = frames.back();
  for (std::size_t f = 0; f + 1 < frames.size(); ++f) {
    EXPECT_TRUE(SamePicture(frames[f], last, 0)) << "frame " << f + 1 << " against the last";
  }
  // The case shows what it is about: all three patterns, the card and the face.
  EXPECT_EQ(renderer_->Stats().meshBatches, 4);
  EXPECT_GE(renderer_->Stats().widgets, 2);
}

// The programs a frame builds while it is drawn, as the start-up's timeline records them.
int ProgramsBuiltBy(const std::function<void()>& frame) {
  auto built = [] {
    int n = 0;
    for (const engine::startup::Span& span : engine::startup::Timeline())
      n += span.name.rfind("shader", 0) == 0;
    return n;
  };
  int before = built();
  engine::startup::Record();
  frame();
  engine::startup::FirstFrameShown();
  return built() - before;
}

TEST_F(RenderTest, OnceWarmedUpNoFrameWaitsForAProgram) {
  AddCamera(*world_, {}, {});
  AddLight(*world_, Quat::Euler(40, 30, 0));
  AddBox(*world_, "Plain", {-1.6f, 0.4f, 8}, {0.95f, 0.5f, 0.3f, 1});
  Draw();
  // Without the warm-up, a frame that first shows another pattern builds its program then.
  AddBox(*world_, "Striped", {0, 0.4f, 8}, {0.95f, 0.5f, 0.3f, 1}).sharedMaterial =
      engine::MakeMaterial("Striped", {0.95f, 0.5f, 0.3f, 1}, engine::SurfacePattern::kStripes);
  EXPECT_EQ(ProgramsBuiltBy([&] { Draw(); }), 1);

  int warmed = 0;
  while (renderer_->WarmUp() && warmed < 16) ++warmed;
  EXPECT_LT(warmed, 16) << "the warm-up never ends";
  EXPECT_FALSE(renderer_->WarmUp());

  // The rest of what play shows: the third pattern, a trail, the scene at a lower resolution.
  AddBox(*world_, "Checked", {1.6f, 0.4f, 8}, {0.95f, 0.5f, 0.3f, 1}).sharedMaterial =
      engine::MakeMaterial("Checked", {0.95f, 0.5f, 0.3f, 1}, engine::SurfacePattern::kChecks);
  auto& ribbon = world_->CreateObject("Ribbon").AddComponent<engine::Ribbon>();
  for (int i = 0; i <= 6; ++i) ribbon.points.push_back({0, 2 - 0.5f * static_cast<float>(i), 6});
  ribbon.width = 0.5f;
  ribbon.color = {1, 0.2f, 0.1f, 1};
  renderer_->SetSceneScale(0.5f);
  Picture shown;
  EXPECT_EQ(ProgramsBuiltBy([&] { shown = Draw(); }), 0);
  renderer_->SetSceneScale(1);
  Keep(shown, "warmed-up");
  // And it drew them: the checked box is there, in its colour.
  Centroid box = Find(shown, [](Picture::Pixel p) { return p.r > 150 && p.g > 60 && p.g < 160 && p.b < 100; });
  EXPECT_GT(box.count, 100);
}

TEST_F(RenderTest, ATallTowerTakesAFewDrawCalls) {
  BuildTowerScene(*world_, {.rings = 300});
  Draw();
  const engine::RenderStats& stats = renderer_->Stats();
  // Sky, one instanced draw per mesh and surface pattern (plain and striped wedges, column,
  // ball), particles, the insides of the interface's opaque faces, interface.
  EXPECT_LE(stats.drawCalls, 10);
  EXPECT_EQ(stats.meshBatches, 4);
  EXPECT_GT(stats.culled, 2000);  // the rings far below the view are never sent
  EXPECT_GT(stats.meshInstances, 20);
}

TEST_F(RenderTest, TheTowerSceneShowsItsPartsWhereTheyAre) {
  using namespace tower_colors;
  BuildTowerScene(*world_);
  Picture pic = Draw();
  Keep(pic, "tower");
  // The ball, where the camera sees it.
  const engine::GameObject& eye = *world_->FindByName("Camera");
  engine::Mat4 vp = engine::PerspectiveLH(62, 1080.0f / 1920.0f, 0.1f, 200) *
                    engine::ViewFromPose(eye.Position(), eye.Rotation());
  engine::Vec4 clip = vp.Transform(world_->FindByName("Ball")->Position());
  int bx = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(pic.width));
  int by = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(pic.height));
  Picture::Pixel ball = pic.At(bx, by);
  EXPECT_GT(ball.r, ball.g + 60) << "ball at " << bx << "," << by << " " << Describe(ball);
  // Sky at the top corner, above the tower.
  EXPECT_TRUE(Near(pic.At(3, 3), ToPixel(kSkyTop), 20)) << Describe(pic.At(3, 3));
  // Safe segments in their blue somewhere below the ball.
  auto blue = Find(pic, [](auto p) { return p.b > 170 && p.r < 110 && p.g > 110; });
  EXPECT_GT(blue.count, 2000);
  // The interface: the pause button's plate and its white icon, the progress bar's fill and back.
  EXPECT_TRUE(Near(AtReference(pic, 912, 145), ToPixel(kButton), 10))
      << Describe(AtReference(pic, 912, 145));
  int white = 0;
  for (float x = 925; x < 1005; x += 2)
    for (float y = 105; y < 185; y += 2) {
      Picture::Pixel p = AtReference(pic, x, y);
      if (p.r > 235 && p.g > 235 && p.b > 235) ++white;
    }
  EXPECT_GT(white, 150);
  EXPECT_TRUE(Near(AtReference(pic, 365, 1798), ToPixel({0.22f, 0.78f, 0.55f, 1}), 10));
  EXPECT_TRUE(Near(AtReference(pic, 715, 1798), ToPixel({1, 1, 1, 1}), 10));
  if (renderer_->DrawsText()) {
    // The score's white digits on the sky.
    int ink = 0;
    for (float x = 340; x < 740; x += 2)
      for (float y = 120; y < 280; y += 2) {
        Picture::Pixel p = AtReference(pic, x, y);
        if (p.r > 240 && p.g > 240 && p.b > 240) ++ink;
      }
    EXPECT_GT(ink, 300);
  }
}

TEST_F(RenderTest, ButtonsLookPressedAndUnavailable) {
  auto add = [&](const char* name, float y) -> engine::Button& {
    auto& o = world_->CreateObject(name);
    auto& image = o.AddComponent<engine::Image>();
    image.rect = {240, y, 600, 200};
    image.color = {0.2f, 0.6f, 0.9f, 1};
    image.cornerRadius = 100;
    auto& b = o.AddComponent<engine::Button>();
    b.rect = image.rect;
    b.BindAction([] {}, name);
    return b;
  };
  add("Normal", 200);
  add("Pressed", 800);
  add("Unavailable", 1400).interactable = false;
  engine::InputFrame press;
  press.pointerDown = true;
  press.pointerX = 540;
  press.pointerY = 900;
  world_->GetInput().BeginFrame(press);
  Picture pic = Draw();
  Keep(pic, "buttons");
  Picture::Pixel normal = AtReference(pic, 540, 300);
  Picture::Pixel pressed = AtReference(pic, 540, 900);
  Picture::Pixel dim = AtReference(pic, 540, 1500);
  EXPECT_TRUE(Near(normal, ToPixel({0.2f, 0.6f, 0.9f, 1}), 6)) << Describe(normal);
  EXPECT_LT(pressed.r + pressed.g + pressed.b, normal.r + normal.g + normal.b - 30)
      << Describe(pressed);
  auto spread = [](Picture::Pixel p) {
    return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
  };
  EXPECT_LT(spread(dim), spread(normal) / 2) << Describe(dim);
  // The plate sinks onto its lip while pressed: just above its bottom edge the face has moved on.
  EXPECT_NE(Describe(AtReference(pic, 540, 202)), Describe(AtReference(pic, 540, 802)));
}

TEST_F(RenderTest, AnUnchangedLabelIsPaintedOnce) {
  if (!renderer_->DrawsText()) GTEST_SKIP() << "this build has no text engine";
  auto& label = world_->CreateObject("Title").AddComponent<engine::Label>();
  label.rect = {90, 300, 900, 200};
  label.SetText("HELIX");
  Draw();
  std::uint64_t painted = renderer_->LabelsPainted();
  for (int i = 0; i < 5; ++i) Draw();
  EXPECT_EQ(renderer_->LabelsPainted(), painted);
  label.SetText("DROP");
  Draw();
  EXPECT_EQ(renderer_->LabelsPainted(), painted + 1);
}

TEST_F(RenderTest, MultisamplingSmoothsEdges) {
  engine::Camera& camera = AddCamera(*world_, {}, {});
  camera.background = camera.backgroundBottom = {0, 0, 0, 1};
  AddLight(*world_, {});
  AddBox(*world_, "Tilted", {0, 0, 6}, {1, 1, 1, 1}, {2, 2, 2})
      .Object()
      .SetRotation(Quat::AngleAxis(25, {0, 0, 1}));
  auto blends = [&](const Picture& pic) {
    int mixed = 0;
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x) {
        int v = pic.At(x, y).g;
        if (v > 60 && v < 170) ++mixed;  // neither sky nor face: an edge pixel partly covered
      }
    return mixed;
  };
  Picture flat = Draw();
  int hard = blends(flat);
  EXPECT_EQ(flat.At(5, 5).g, 0);
  renderer_->SetMultisample(4);
  ASSERT_EQ(renderer_->Multisample(), 4) << "the renderer refused 4 samples per pixel";
  Picture smooth = Draw();
  Keep(smooth, "multisample");
  EXPECT_LT(hard, 40);
  EXPECT_GT(blends(smooth), 200);
  EXPECT_EQ(smooth.At(5, 5).g, 0);  // the sky is still the sky
  EXPECT_GT(smooth.At(smooth.width / 2, smooth.height / 2).g, 190);
}

TEST_F(RenderTest, LabelsStillShowAfterTheTextAtlasFilledUp) {
  if (!renderer_->DrawsText()) GTEST_SKIP() << "this build has no text engine";
  // Far more big texts than the atlas holds at once, then a few that must show properly.
  std::vector<engine::Label*> crowd;
  for (int i = 0; i < 160; ++i) {
    auto& label = world_->CreateObject("Crowd").AddComponent<engine::Label>();
    label.rect = {40, static_cast<float>(i % 12) * 160, 1000, 160};
    label.fontSize = 140;
    label.color = {0, 0, 0, 1};
    label.SetText("CROWD " + std::to_string(i * 7919));
    crowd.push_back(&label);
  }
  Draw();
  Draw();
  // More were painted than there are labels: the atlas was started afresh on the way.
  EXPECT_GT(renderer_->LabelsPainted(), crowd.size() + 20);
  for (engine::Label* label : crowd) label->Object().SetActive(false);
  auto& panel = world_->CreateObject("Panel").AddComponent<engine::Image>();
  panel.rect = {0, 0, 1080, 1920};
  panel.cornerRadius = 0;
  panel.color = {1, 1, 1, 1};
  auto& title = world_->CreateObject("Title").AddComponent<engine::Label>();
  title.rect = {90, 860, 900, 200};
  title.fontSize = 150;
  title.color = {0.8f, 0.1f, 0.1f, 1};
  title.SetText("HELIX");
  Picture pic = Draw();
  Keep(pic, "after-atlas");
  int ink = 0, stray = 0;
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x) {
      Picture::Pixel p = pic.At(x, y);
      bool red = p.r > 150 && p.g < 90 && p.b < 90;
      bool inTitle = y >= 430 && y < 530;
      if (red && inTitle) ++ink;
      if (!inTitle && (p.r < 240 || p.g < 240 || p.b < 240)) ++stray;
    }
  EXPECT_GT(ink, 500);
  EXPECT_EQ(stray, 0) << "pixels other than white outside the title";
}

}  // namespace
}  // namespace testing_support
