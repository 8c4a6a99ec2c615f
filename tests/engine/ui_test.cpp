#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"

namespace engine {
namespace {

class Counter : public ComponentOf<Counter> {
 public:
  void Hit() { ++hits; }
  int hits = 0;
};

class UiTest : public ::testing::Test {
 protected:
  World world;
  Counter* counter = nullptr;
  Button* button = nullptr;

  void SetUp() override {
    World::Batch batch(world);
    counter = &world.CreateObject("Controller").AddComponent<Counter>();
    button = &world.CreateObject("Hit").AddComponent<Button>();
    button->rect = {100, 100, 200, 100};
    button->Bind(*counter, &Counter::Hit, "Hit");
  }

  void Pointer(bool down, float x, float y) {
    InputFrame in;
    in.pointerDown = down;
    in.pointerX = x;
    in.pointerY = y;
    world.GetInput().BeginFrame(in);
    world.Frame(1.0 / 60);
  }
};

TEST_F(UiTest, ATapIsAPressAndAReleaseInsideTheSameButton) {
  struct Case {
    const char* name;
    float pressX, pressY, releaseX, releaseY;
    int hits;
  } cases[] = {
      {"inside", 150, 150, 160, 160, 1},
      {"released outside", 150, 150, 500, 500, 0},
      {"pressed outside, released inside", 500, 500, 150, 150, 0},
  };
  for (const Case& c : cases) {
    counter->hits = 0;
    Pointer(true, c.pressX, c.pressY);
    Pointer(false, c.releaseX, c.releaseY);
    EXPECT_EQ(counter->hits, c.hits) << c.name;
  }
}

TEST_F(UiTest, HiddenCoveredAndNonInteractableButtonsIgnoreTaps) {
  button->interactable = false;
  Pointer(true, 150, 150);
  Pointer(false, 150, 150);
  button->interactable = true;
  button->Object().SetActive(false);
  Pointer(true, 150, 150);
  Pointer(false, 150, 150);
  button->Object().SetActive(true);
  auto& cover = world.CreateObject("Cover").AddComponent<Image>();
  cover.rect = {0, 0, 1080, 1920};
  Pointer(true, 150, 150);
  Pointer(false, 150, 150);
  EXPECT_EQ(counter->hits, 0);
  cover.blocksPointer = false;  // a label-like overlay lets the tap through
  Pointer(true, 150, 150);
  Pointer(false, 150, 150);
  EXPECT_EQ(counter->hits, 1);
}

TEST_F(UiTest, ATapReachesTheGameInputToo) {
  InputFrame in;
  in.pointerDown = true;
  in.pointerX = 150;
  in.pointerY = 150;
  world.GetInput().BeginFrame(in);
  EXPECT_TRUE(world.GetInput().PressBegan());
  world.Frame(1.0 / 60);
  world.GetInput().BeginFrame(in);
  EXPECT_FALSE(world.GetInput().PressBegan());  // held, not a new press
  EXPECT_TRUE(world.GetInput().PointerHeld());
}

TEST_F(UiTest, ButtonWhoseTargetIsGoneDoesNothing) {
  world.Remove(counter->Object());
  world.Frame(1.0 / 60);
  Pointer(true, 150, 150);
  Pointer(false, 150, 150);
  EXPECT_TRUE(world.GetLog().Lines().empty());
}

TEST(SliderTest, ValueStaysInRange) {
  World world;
  auto& s = world.CreateObject("Bar").AddComponent<Slider>();
  s.SetRange(0, 100);
  s.SetValue(150);
  EXPECT_EQ(s.Value(), 100);
  s.SetValue(-1);
  EXPECT_EQ(s.Value(), 0);
  s.SetValue(33);
  EXPECT_FLOAT_EQ(s.Fraction(), 0.33f);
}

}  // namespace
}  // namespace engine
