/*
 * Drives buttons, hovering, anchors and a slider through a World, one simulated frame at a time.
 * The fixture binds a button to a hit counter; the tests feed a pointer state to the input, run a
 * frame, and then read the counter, the button's flags or the log. A tap therefore takes two
 * frames, down and then up, and each frame starts from what the last one left. The button is laid
 * out over x 100 to 300 and y 100 to 200, which the coordinates in the tables are measured
 * against.
 */
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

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

  // Runs one whole frame with the given pointer state. The input is fed before Frame so that the
  // frame sees this state and not the last one.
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
    // The cases share one fixture, so the count is cleared for each; every case ends with the
    // pointer up, which leaves no press over for the next.
    counter->hits = 0;
    Pointer(true, c.pressX, c.pressY);
    Pointer(false, c.releaseX, c.releaseY);
    EXPECT_EQ(counter->hits, c.hits) << c.name;
  }
}

TEST_F(UiTest, AHeldButtonLooksPressedOnlyWhileThePointerIsOnIt) {
  // Pointer positions while held, and whether the button looks pressed after each; the release
  // comes where the last one left the pointer.
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> held;
    std::vector<bool> looksPressed;
    int hits;
  } cases[] = {
      {"held still", {{150, 150}, {160, 150}}, {true, true}, 1},
      {"slid off", {{150, 150}, {500, 150}}, {true, false}, 0},
      {"slid off and back", {{150, 150}, {500, 150}, {150, 160}}, {true, false, true}, 1},
  };
  for (const Case& c : cases) {
    counter->hits = 0;
    for (std::size_t i = 0; i < c.held.size(); ++i) {
      Pointer(true, c.held[i].first, c.held[i].second);
      // Pressed and HeldDown part once the pointer slides off: at x 500 the press still belongs to
      // the button, but it no longer looks held. That is why sliding back to (150, 160) can still
      // end in a hit.
      EXPECT_TRUE(button->Pressed()) << c.name << " " << i;
      EXPECT_EQ(button->HeldDown(), c.looksPressed[i]) << c.name << " " << i;
      EXPECT_EQ(world.GetSystem<UiSystem>().HeldDownButton() == button, c.looksPressed[i]) << c.name << " " << i;
    }
    Pointer(false, c.held.back().first, c.held.back().second);
    EXPECT_FALSE(button->HeldDown()) << c.name;
    EXPECT_EQ(counter->hits, c.hits) << c.name;
  }
}

// Hovering needs four things at once: a pointer that hovers, is not down, is inside the rectangle,
// and is over an interactable button. Each row that expects false breaks just one of them.
TEST_F(UiTest, OnlyAMouseRestingOnAButtonThatWouldTakeATapHoversIt) {
  auto frame = [&](bool hovering, bool down, float x, float y) {
    InputFrame in;
    in.hovering = hovering;
    in.pointerDown = down;
    in.pointerX = x;
    in.pointerY = y;
    world.GetInput().BeginFrame(in);
    world.Frame(1.0 / 60);
  };
  struct Case {
    const char* name;
    bool hovering, down, interactable;
    float x;
    bool hovered;
  } cases[] = {
      {"a mouse on it", true, false, true, 150, true},
      {"a mouse beside it", true, false, true, 500, false},
      {"a finger resting there", false, false, true, 150, false},
      {"the mouse pressing it", true, true, true, 150, false},
      {"a mouse on a dimmed one", true, false, false, 150, false},
  };
  for (const Case& c : cases) {
    button->interactable = c.interactable;
    frame(c.hovering, c.down, c.x, 150);
    EXPECT_EQ(button->Hovered(), c.hovered) << c.name;
    frame(true, false, 500, 150);  // away, and up again, before the next case
    EXPECT_FALSE(button->Hovered()) << c.name;
  }
}

// The obstacles are tried in turn against one running count. Each is lifted before the next, so no
// tap is blocked for two reasons.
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
  // The same frame is fed twice: the second time the pointer was already down, so it is no longer
  // a new press.
  world.GetInput().BeginFrame(in);
  EXPECT_FALSE(world.GetInput().PressBegan());  // held, not a new press
  EXPECT_TRUE(world.GetInput().PointerHeld());
}

TEST_F(UiTest, ButtonWhoseTargetIsGoneDoesNothing) {
  world.Remove(counter->Object());
  // Removal takes effect at the end of a frame, so one is run before the tap. The counter is gone
  // after it, which leaves the log to check: a missing target is not an error.
  world.Frame(1.0 / 60);
  Pointer(true, 150, 150);
  Pointer(false, 150, 150);
  EXPECT_TRUE(world.GetLog().Lines().empty());
}

// On a tall phone with a notch: each anchor stands the layout where it says, fill stretches,
// unset anchors come from the rectangle and the parents, and taps find buttons where they stand.
TEST_F(UiTest, AnchorsStandTheLayoutInAFrameOfAnotherShape) {
  ScreenFrame frame = FitScreen(1080, 2520, {0, 100, 0, 60}).frame;  // 9:21
  ASSERT_FLOAT_EQ(frame.width, 1080);
  ASSERT_FLOAT_EQ(frame.height, 2520);
  struct Case {
    Anchor anchor;
    Rect want;
  };
  const Rect laidOut{100, 200, 300, 150};
  // For y 200, the top anchor adds the inset of 100 and gives 300. The middle one also adds half
  // of the spare 2360 - 1920 = 440 and gives 520. The bottom one gives 200 + 2460 - 1920 = 740.
  // Fill ignores the insets and scales by 2520 / 1920 = 1.3125, so y is 262.5 and the height
  // 196.875.
  const Case cases[] = {
      {Anchor::kTop, {100, 300, 300, 150}},                      // under the notch
      {Anchor::kMiddle, {100, 200 + 100 + (2360 - 1920) / 2.0f, 300, 150}},
      {Anchor::kBottom, {100, 200 + 2520 - 60 - 1920, 300, 150}},  // over the gesture bar
      {Anchor::kFill, {100, 200 * 2520 / 1920.0f, 300, 150 * 2520 / 1920.0f}},
  };
  for (const Case& c : cases) {
    Rect r = frame.Place(laidOut, c.anchor);
    EXPECT_NEAR(r.x, c.want.x, 1e-3);
    EXPECT_NEAR(r.y, c.want.y, 1e-3) << static_cast<int>(c.anchor);
    EXPECT_NEAR(r.w, c.want.w, 1e-3);
    EXPECT_NEAR(r.h, c.want.h, 1e-3);
  }
  // A wider frame (3:4) centres the layout across it.
  EXPECT_FLOAT_EQ(FitScreen(1440, 1920).frame.Place(laidOut, Anchor::kTop).x, 100 + 180);

  auto& panel = world.CreateObject("Panel").AddComponent<Image>();
  panel.rect = {0, 0, 1080, 1920};
  auto& card = world.CreateObject("Card", &panel.Object()).AddComponent<Image>();
  card.rect = {100, 100, 200, 200};
  auto& top = world.CreateObject("Top").AddComponent<Image>();
  top.rect = {0, 0, 100, 100};
  top.anchor = Anchor::kTop;
  // The panel spans the whole layout and would otherwise take the taps meant for the button at the
  // end of the test.
  for (Image* i : {&panel, &card, &top}) i->blocksPointer = false;
  auto& under = world.CreateObject("Under", &top.Object()).AddComponent<Label>();
  EXPECT_EQ(AnchorOf(panel), Anchor::kFill);    // it covers the layout
  EXPECT_EQ(AnchorOf(card), Anchor::kMiddle);   // a filling parent passes nothing on
  EXPECT_EQ(AnchorOf(under), Anchor::kTop);     // from its parent

  // The button, in the middle of the tall frame, is hit where it stands, not where it is laid out.
  world.GetSystem<UiSystem>().SetFrame(frame);
  Rect at = world.GetSystem<UiSystem>().Placed(*button);
  // The laid-out button ends at y 200, so a placed top beyond that means the two rectangles do not
  // overlap and the first tap must miss.
  EXPECT_GT(at.y, button->rect.y + 100);
  Pointer(true, button->rect.CenterX(), button->rect.CenterY());
  Pointer(false, button->rect.CenterX(), button->rect.CenterY());
  EXPECT_EQ(counter->hits, 0);
  Pointer(true, at.CenterX(), at.CenterY());
  Pointer(false, at.CenterX(), at.CenterY());
  EXPECT_EQ(counter->hits, 1);
}

// Values outside the range are clamped, not refused: 150 becomes 100 and -1 becomes 0. Fraction is
// the position within the range, so 33 in 0 to 100 reads 0.33.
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
