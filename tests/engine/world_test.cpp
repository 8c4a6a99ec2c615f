/*
 * Checks the rules of World: when components are created, started and called, when loads and
 * removals take hold, what searches return, and how poses derive from parents. Many tests attach
 * Recorders, which add lines such as "a.start" to one journal, and compare it after running
 * frames. Creation is immediate for visible objects, while starts wait for the next Frame, where
 * the frame calls of all components come before their after calls. Loads and removals asked for
 * during a frame wait for its end.
 */
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/Recorder.h"

namespace engine {
namespace {

using testing_support::Journal;
using testing_support::Recorder;

constexpr double kFrame = 1.0 / 60.0;

class WorldTest : public ::testing::Test {
 protected:
  World world;
  Journal journal;

  // The label prefixes each journal line. All recorders write to the fixture's one journal, so its
  // order is the order of calls across objects.
  Recorder& AddRecorder(GameObject& o, const std::string& label) {
    return o.AddComponent<Recorder>(journal, label);
  }
  void RegisterTwoScenes(std::function<void(World&)> first, std::function<void(World&)> second) {
    world.RegisterScene("First", 0, std::move(first));
    world.RegisterScene("Second", 1, std::move(second));
  }
};

TEST_F(WorldTest, SceneCreatesEverythingBeforeAnyStartAndStartsBeforeTheFirstFrame) {
  RegisterTwoScenes(
      [&](World& w) {
        AddRecorder(w.CreateObject("A"), "a");
        auto& b = AddRecorder(w.CreateObject("B"), "b");
        // A component made during a start step starts in that same step.
        b.onStart = [&](Recorder& self) {
          if (journal.size() < 10) AddRecorder(self.Object(), "late");
        };
      },
      [](World&) {});
  // LoadSceneNow runs the scene's builder at once, but nothing starts until the first Frame.
  ASSERT_TRUE(world.LoadSceneNow("First"));
  EXPECT_EQ(journal, (Journal{"a.create", "b.create"}));
  world.Frame(kFrame);
  EXPECT_EQ(journal, (Journal{"a.create", "b.create", "a.start", "b.start", "late.create",
                              "late.start", "a.frame", "b.frame", "late.frame", "a.after",
                              "b.after", "late.after"}));
}

TEST_F(WorldTest, LoadAskedDuringAFrameTakesEffectAfterItsOperations) {
  RegisterTwoScenes(
      [&](World& w) {
        auto& r = AddRecorder(w.CreateObject("Old"), "old");
        r.onFrame = [&](Recorder& self) {
          self.GetWorld().LoadScene("Second");
          journal.push_back("after-request");  // the rest of the operation still runs
        };
      },
      [&](World& w) { AddRecorder(w.CreateObject("New"), "new"); });
  world.LoadSceneNow("First");
  world.Frame(kFrame);
  EXPECT_EQ(world.SceneName(), "Second");
  EXPECT_EQ(world.SceneBuildIndex(), 1);
  // The old scene still gets its after call before the new one is built. The new recorder is only
  // created in this frame; its start waits for the next.
  EXPECT_EQ(journal, (Journal{"old.create", "old.start", "old.frame", "after-request", "old.after",
                              "new.create"}));
  EXPECT_EQ(world.FindByName("Old"), nullptr);
  world.Frame(kFrame);
  EXPECT_EQ(journal.back(), "new.after");
}

TEST_F(WorldTest, LoadByBuildIndexAndUnknownScenesAreLoggedNotFatal) {
  RegisterTwoScenes([](World& w) { w.CreateObject("One"); }, [](World& w) { w.CreateObject("Two"); });
  world.LoadSceneNow("First");
  world.LoadScene(1);
  // Neither an unknown name nor an unknown index cancels the load of scene 1 that is already
  // waiting; each adds one line to the log.
  world.LoadScene("Nowhere");
  world.LoadScene(7);
  world.Frame(kFrame);
  EXPECT_EQ(world.SceneName(), "Second");
  EXPECT_NE(world.FindByName("Two"), nullptr);
  ASSERT_EQ(world.GetLog().Lines().size(), 2u);
  EXPECT_EQ(world.GetLog().Lines()[0].level, LogLevel::kError);
}

TEST_F(WorldTest, KeptObjectsSurviveLoadsAndAreFoundBeforeNewerCopies) {
  RegisterTwoScenes(
      [](World& w) {
        auto& keeper = w.CreateObject("Registry");
        keeper.SetTag("Keep");
        auto& child = w.CreateObject("RegistryChild", &keeper);
        child.SetTag("KeepChild");
        w.KeepAcrossLoads(keeper);
      },
      [](World& w) { w.CreateObject("Registry").SetTag("Keep"); });
  world.LoadSceneNow("First");
  // A handle rather than a pointer, so that a lost object would read as absent and not leave a
  // dangling address.
  ObjectRef kept = world.FindWithTag("Keep");
  world.LoadScene("Second");
  world.Frame(kFrame);
  ASSERT_TRUE(kept);
  // Both scenes tag an object "Keep"; the kept one is older and wins. Its child below was never
  // named to KeepAcrossLoads and survives through its parent.
  EXPECT_EQ(world.FindWithTag("Keep"), kept.Get());
  EXPECT_NE(world.FindWithTag("KeepChild"), nullptr);
  EXPECT_EQ(world.FindAll<Recorder>().size(), 0u);
}

TEST_F(WorldTest, RemovalMarksAtOnceAndTakesEffectAtTheEndOfTheFrame) {
  GameObject& parent = world.CreateObject("Parent");
  GameObject& child = world.CreateObject("Child", &parent);
  child.SetTag("T");
  auto& rec = AddRecorder(child, "child");
  ObjectRef parentRef = parent, childRef = child;
  Handle<Recorder> recRef = rec;
  AddRecorder(world.CreateObject("Remover"), "remover").onFrame = [&](Recorder& self) {
    // Only the parent is removed; the child and its recorder go with it.
    world.Remove(parent);
    world.Remove(parent);  // twice is harmless
    // Still usable for the rest of the frame, but no longer found.
    EXPECT_TRUE(childRef);
    EXPECT_TRUE(childRef->IsRemoved());
    EXPECT_EQ(world.FindWithTag("T"), nullptr);
    // The child's recorder was made before this one, so finding self shows that components of
    // removed objects are skipped.
    EXPECT_EQ(world.FindFirst<Recorder>(), &self);
  };
  world.Frame(kFrame);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recRef);
  EXPECT_FALSE(recRef.Empty());  // it was set once: absent, not empty
  EXPECT_EQ(world.ObjectCount(), 1u);
}

// Three tagged objects are made before First, and each is passed over for its own reason: hidden
// through its parent, a template, or removed. Showing the parent at the end makes UnderHidden the
// oldest match.
TEST_F(WorldTest, SearchesSkipHiddenRemovedAndTemplatesInCreationOrder) {
  GameObject& hiddenParent = world.CreateObject("HiddenParent");
  GameObject& underHidden = world.CreateObject("UnderHidden", &hiddenParent);
  underHidden.SetTag("Player");
  AddRecorder(underHidden, "u");
  hiddenParent.SetActive(false);
  GameObject& tmpl = world.CreateTemplate("Template");
  tmpl.SetTag("Player");
  AddRecorder(tmpl, "t");
  GameObject& removed = world.CreateObject("Removed");
  removed.SetTag("Player");
  AddRecorder(removed, "r");
  world.Remove(removed);
  GameObject& first = world.CreateObject("First");
  first.SetTag("Player");
  auto& firstRec = AddRecorder(first, "f");
  GameObject& second = world.CreateObject("Second");
  second.SetTag("Player");
  AddRecorder(second, "s");

  EXPECT_EQ(world.FindWithTag("Player"), &first);
  EXPECT_EQ(world.FindFirst<Recorder>(), &firstRec);
  EXPECT_EQ(world.FindAll<Recorder>().size(), 2u);
  hiddenParent.SetActive(true);
  EXPECT_EQ(world.FindWithTag("Player"), &underHidden);
}

TEST_F(WorldTest, HiddenComponentsWaitToBeCreatedAndStartedUntilShown) {
  GameObject& panel = world.CreateObject("Panel");
  // The panel is hidden before the child is added, so the recorder's creation is held back as well
  // as its start.
  panel.SetActive(false);
  AddRecorder(world.CreateObject("Inside", &panel), "inside");
  world.Frame(kFrame);
  EXPECT_TRUE(journal.empty());
  panel.SetActive(true);
  // Showing the panel runs the waiting creation right away, outside any frame.
  EXPECT_EQ(journal, (Journal{"inside.create"}));
  world.Frame(kFrame);
  EXPECT_EQ(journal, (Journal{"inside.create", "inside.start", "inside.frame", "inside.after"}));
  panel.SetActive(false);
  world.Frame(kFrame);
  EXPECT_EQ(journal.size(), 4u);  // hidden: no calls
}

TEST_F(WorldTest, TemplateCopiesCarryComponentsAndPoseAndAreCreatedAtOnce) {
  GameObject& ring = world.CreateTemplate("Ring");
  GameObject& segment = world.CreateObject("Segment", &ring);
  segment.SetLocalPosition({2, 0, 0});
  segment.SetTag("Seg");
  AddRecorder(segment, "seg");
  world.Frame(kFrame);
  EXPECT_TRUE(journal.empty());  // templates are inert

  GameObject& tower = world.CreateObject("Tower");
  tower.SetPosition({0, 10, 0});
  // The position is in world space even with a parent given: the tower's height of 10 is not
  // added. Turning the segment's offset (2, 0, 0) by 90 degrees about y gives (0, 0, -2), and
  // adding (0, 5, 0) puts it at (0, 5, -2).
  GameObject& copy = world.Instantiate(ring, {0, 5, 0}, Quat::AngleAxis(90, {0, 1, 0}), &tower);
  EXPECT_EQ(journal, (Journal{"seg.create"}));
  EXPECT_TRUE(copy.IsCopy());
  EXPECT_EQ(copy.Parent(), &tower);
  ASSERT_EQ(copy.Children().size(), 1u);
  Vec3 p = copy.Children()[0]->Position();
  EXPECT_NEAR(p.x, 0, 1e-5f);
  EXPECT_NEAR(p.y, 5, 1e-5f);
  EXPECT_NEAR(p.z, -2, 1e-5f);
  // The template's own segment has the same tag and is older, yet the copy is what the search
  // returns.
  EXPECT_EQ(world.FindWithTag("Seg"), copy.Children()[0]);
}

TEST_F(WorldTest, ReparentingKeepsTheWorldPose) {
  GameObject& a = world.CreateObject("A");
  a.SetPosition({1, 2, 3});
  a.SetRotation(Quat::AngleAxis(30, {0, 1, 0}));
  GameObject& b = world.CreateObject("B");
  b.SetPosition({-4, 0, 7});
  b.SetRotation(Quat::Euler(10, 20, 30));
  // Without a second argument SetParent keeps the world pose, so b's pose relative to a has to be
  // worked out anew.
  b.SetParent(&a);
  EXPECT_NEAR((b.Position() - Vec3{-4, 0, 7}).Length(), 0, 1e-4f);
  EXPECT_NEAR(AngleBetween(b.Rotation(), Quat::Euler(10, 20, 30)), 0, 0.05f);
  a.Rotate({0, 1, 0}, 90);  // the child turns with its parent
  // Turning a swings b around it, so their distance, the root of 25 + 4 + 16 or about 6.71, must
  // not change.
  EXPECT_NEAR((b.Position() - a.Position()).Length(), (Vec3{-4, 0, 7} - Vec3{1, 2, 3}).Length(), 1e-4f);
  b.SetParent(nullptr, false);
  EXPECT_EQ(b.Parent(), nullptr);
  EXPECT_TRUE(a.Children().empty());
}

TEST_F(WorldTest, DerivedPosesFollowEveryChangeAboveThem) {
  GameObject& tower = world.CreateObject("Tower");
  GameObject& ring = world.CreateObject("Ring", &tower);
  GameObject& segment = world.CreateObject("Segment", &ring);
  segment.SetLocalPosition({0, 0, 2});
  ring.SetLocalPosition({0, -5, 0});
  EXPECT_NEAR((segment.Position() - Vec3{0, -5, 2}).Length(), 0, 1e-5f);  // now cached
  // The offset (0, 0, 2) turns into (2, 0, 0), while the ring's -5 lies along the axis and stays.
  // Each check reads the position again, so the next change has an old cached pose to replace.
  tower.Rotate({0, 1, 0}, 90);
  EXPECT_NEAR((segment.Position() - Vec3{2, -5, 0}).Length(), 0, 1e-5f);
  tower.SetPosition({1, 1, 1});
  EXPECT_NEAR((segment.Position() - Vec3{3, -4, 1}).Length(), 0, 1e-5f);
  GameObject& other = world.CreateObject("Other");
  other.SetPosition({10, 0, 0});
  // With false the ring keeps its local (0, -5, 0) instead of its world pose. It lands at (10, -5,
  // 0), and the tower's quarter turn no longer applies to the segment.
  ring.SetParent(&other, false);
  EXPECT_NEAR((segment.Position() - Vec3{10, -5, 2}).Length(), 0, 1e-5f);
  segment.SetLocalRotation(Quat::AngleAxis(90, {0, 1, 0}));
  EXPECT_NEAR((segment.Forward() - Vec3{1, 0, 0}).Length(), 0, 1e-5f);
}

TEST_F(WorldTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  GameObject& bad = world.CreateObject("Bomb");
  AddRecorder(bad, "bomb").onFrame = [](Recorder&) { throw std::runtime_error("boom"); };
  AddRecorder(world.CreateObject("After"), "after");
  world.Frame(kFrame);
  // The object made after the throwing one still gets its calls, in this phase and the next.
  EXPECT_EQ(journal.back(), "after.after");
  ASSERT_EQ(world.GetLog().Lines().size(), 1u);
  const LogLine& line = world.GetLog().Lines()[0];
  EXPECT_EQ(line.level, LogLevel::kError);
  EXPECT_NE(line.text.find("Bomb"), std::string::npos);
  EXPECT_NE(line.text.find("Recorder::OnFrame"), std::string::npos);
  EXPECT_NE(line.text.find("boom"), std::string::npos);
}

TEST_F(WorldTest, PauseReportsReachComponentsInTheNextFrame) {
  AddRecorder(world.CreateObject("Listener"), "l");
  world.GetPlatform().ReportPause(true);
  world.Frame(kFrame);
  world.GetPlatform().ReportPause(false);
  world.Frame(kFrame);
  // Entry 0 is the creation, so the pause arrives ahead of the first start. The start, frame and
  // after calls fill 2 to 4, which leaves 5 for the resume.
  EXPECT_EQ(journal[1], "l.pause");
  EXPECT_EQ(journal[5], "l.resume");
  EXPECT_FALSE(world.GetPlatform().InBackground());
}

TEST(HandleTest, HandleFromAnEarlierWorldReadsAbsent) {
  ObjectRef old;
  {
    World first;
    old = first.CreateObject("Gone");
    EXPECT_TRUE(old);
  }
  World second;
  second.CreateObject("Fresh");
  // The handle has to read absent although its world is destroyed and another world has already
  // made an object of its own.
  EXPECT_FALSE(old);
}

}  // namespace
}  // namespace engine
