// The renderer's draw index and the interface's widget index against a plain search of the
// world, through the changes a play scene goes through: rings hidden, passed and moved, marks
// added under segments, pieces flying off, new objects where old ones were.
#include "engine/render/DrawIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Renderables.h"
#include "engine/scene/ComponentIndex.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A box of view: |x|, |z| ≤ 6 and -30 ≤ y ≤ 0, as six planes facing inwards.
void BoxView(ViewPlane planes[6], float top = 0) {
  planes[0] = {1, 0, 0, 6};
  planes[1] = {-1, 0, 0, 6};
  planes[2] = {0, 0, 1, 6};
  planes[3] = {0, 0, -1, 6};
  planes[4] = {0, 1, 0, 30 - top};
  planes[5] = {0, -1, 0, top};
}

float Radius(const MeshRenderer& r) {
  float most = 0;
  for (const Vec3& p : r.mesh->positions) most = std::max(most, p.Length());
  return most;
}

// Every shown renderer whose bound meets the view: what the index must never leave out.
std::vector<MeshRenderer*> MustSee(World& w, const ViewPlane planes[6]) {
  std::vector<MeshRenderer*> out;
  for (MeshRenderer* r : w.FindAll<MeshRenderer>()) {
    Vec3 c = r->Object().Position();
    bool inside = true;
    for (int i = 0; i < 6; ++i)
      inside = inside && planes[i].a * c.x + planes[i].b * c.y + planes[i].c * c.z + planes[i].d >= -Radius(*r);
    if (inside) out.push_back(r);
  }
  return out;
}

class DrawIndexTest : public ::testing::Test {
 protected:
  World world;
  Mesh wedge = meshes::RingWedge(0.5f, 2.5f, 0.4f, -15, 15);
  GameObject* tower = nullptr;

  void BuildTower(int rings) {
    World::Batch batch(world);
    tower = &world.CreateObject("Tower");
    for (int r = 0; r < rings; ++r) {
      auto& ring = world.CreateObject("Ring", tower);
      ring.SetLocalPosition({0, -5.0f * static_cast<float>(r), 0});
      for (int s = 0; s < 4; ++s) {
        auto& seg = world.CreateObject("Segment", &ring);
        seg.SetLocalRotation(Quat::AngleAxis(90.0f * static_cast<float>(s), {0, 1, 0}));
        seg.AddComponent<MeshRenderer>().mesh = wedge;
      }
    }
    auto& ball = world.CreateObject("Ball");
    ball.SetPosition({0, 1, -2});
    ball.AddComponent<MeshRenderer>().mesh = meshes::Sphere(0.25f);
  }

  // The index after a frame: a superset of what must be seen, only shown renderers, in creation order.
  std::vector<MeshRenderer*> Check(DrawIndex& index, const ViewPlane planes[6], const char* when) {
    world.Frame(kFrame);
    index.Update(world);
    std::vector<MeshRenderer*> got;
    index.Visible(planes, got);
    for (MeshRenderer* r : MustSee(world, planes))
      EXPECT_NE(std::find(got.begin(), got.end(), r), got.end()) << when << ": a renderer in view was left out";
    for (MeshRenderer* r : got) EXPECT_TRUE(World::Searchable(r->Object())) << when << ": a hidden renderer";
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end(), [](MeshRenderer* a, MeshRenderer* b) {
      return a->CreationOrder() < b->CreationOrder();
    })) << when;
    EXPECT_EQ(std::adjacent_find(got.begin(), got.end()), got.end()) << when << ": drawn twice";
    return got;
  }
};

TEST_F(DrawIndexTest, ATallTowerIsWalkedOnlyWhereTheViewMeetsIt) {
  BuildTower(1000);
  DrawIndex index;
  ViewPlane planes[6];
  BoxView(planes);
  std::vector<MeshRenderer*> got = Check(index, planes, "built");
  EXPECT_EQ(index.Columns(), 1u);
  EXPECT_LT(index.LastExamined(), 20u) << "rings far below the view were looked at";
  EXPECT_LT(got.size(), 40u);
  EXPECT_GT(index.LastSkipped(), 3900u);

  // The tower turns and sinks as play goes on: what comes into view is found.
  tower->Rotate({0, 1, 0}, 40);
  tower->SetPosition({0, 2000, 0});
  got = Check(index, planes, "moved up");
  EXPECT_GT(got.size(), 10u);
}

TEST_F(DrawIndexTest, FollowsEveryChangeOfTheTowerAndAroundIt) {
  BuildTower(100);
  DrawIndex index;
  ViewPlane planes[6];
  BoxView(planes);
  Check(index, planes, "built");
  GameObject* second = tower->Children()[1];
  GameObject* third = tower->Children()[2];

  second->SetActive(false);
  Check(index, planes, "ring hidden");
  second->SetActive(true);
  Check(index, planes, "ring shown");

  // A passed ring goes; a piece copied from one of its segments flies off at the root.
  GameObject* firstSeg = tower->Children()[0]->Children()[0];
  auto& piece = world.CreateObject("Piece");
  piece.SetPosition(firstSeg->Position());
  piece.AddComponent<MeshRenderer>().mesh = wedge;
  world.Remove(*tower->Children()[0]);
  Check(index, planes, "ring removed, piece made");

  // A mark under a segment of a ring in view, and a far ring brought up into view.
  auto& mark = world.CreateObject("Mark", third->Children()[1]);
  mark.SetLocalPosition({0, 0.3f, 1.5f});
  mark.AddComponent<MeshRenderer>().mesh = meshes::Sphere(0.1f);
  tower->Children()[90]->SetLocalPosition({0, -12, 0});
  Check(index, planes, "mark added, far ring moved up");

  // A ring taken out of the tower into the root and one put back; a renderer added later.
  tower->Children()[5]->SetParent(nullptr, true);
  piece.SetParent(third, true);
  third->Children()[0]->AddComponent<MeshRenderer>().mesh = meshes::Sphere(0.2f);
  Check(index, planes, "reparented, component added");

  // Things go and new ones come, likely at the same addresses.
  for (int i = 0; i < 20; ++i) world.Remove(*tower->Children()[static_cast<std::size_t>(i)]);
  world.Frame(kFrame);
  for (int i = 0; i < 20; ++i) {
    auto& again = world.CreateObject("Again", tower);
    again.SetLocalPosition({0, -2.0f * static_cast<float>(i % 10), 0});
    world.CreateObject("Seg", &again).AddComponent<MeshRenderer>().mesh = wedge;
  }
  Check(index, planes, "replaced");

  tower->SetActive(false);
  std::vector<MeshRenderer*> hidden = Check(index, planes, "tower hidden");
  EXPECT_TRUE(std::none_of(hidden.begin(), hidden.end(),
                           [&](MeshRenderer* r) { return r->Object().IsDescendantOf(*tower); }));
}

TEST(ComponentIndexTest, GivesWhatASearchWouldThroughCreationHidingRemovalAndLoads) {
  World w;
  w.RegisterScene("A", 0, [](World& s) {
    for (int i = 0; i < 5; ++i) s.CreateObject("Label" + std::to_string(i)).AddComponent<Label>();
  });
  w.LoadSceneNow("A");
  ComponentIndex<Widget> index;
  std::vector<Widget*> got;
  auto same = [&](const char* when) {
    w.Frame(kFrame);
    index.Shown(w, got);
    EXPECT_EQ(got, w.FindAll<Widget>()) << when;
  };
  same("loaded");
  w.FindByName("Label2")->SetActive(false);
  w.CreateObject("Late").AddComponent<Image>();
  same("hidden, added");
  w.Remove(*w.FindByName("Label1"));
  w.Frame(kFrame);
  w.CreateObject("New").AddComponent<Label>();
  w.FindByName("Label3")->AddComponent<Image>();
  same("removed, replaced, component added");
  // Read between a removal and the frame's end, as a system does at the end of a frame, then
  // nothing but creations afterwards: what went must not linger.
  w.Remove(*w.FindByName("Label4"));
  index.Shown(w, got);
  EXPECT_EQ(got, w.FindAll<Widget>()) << "removed, not gone yet";
  w.Frame(kFrame);
  w.CreateObject("Newer").AddComponent<Label>();
  same("gone since it was read, then a newcomer");
  w.LoadSceneNow("A");
  same("loaded again");
}

}  // namespace
}  // namespace engine
