// The window layer's own logic, without a display: the letterbox, the pointer's frames, and SDL
// events as the game's input and requests.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/app/sdl/FrameStats.h"
#include "engine/app/sdl/Letterbox.h"
#include "engine/app/sdl/PointerTracker.h"
#include "engine/app/sdl/SdlEvents.h"
#include "engine/app/sdl/WindowMode.h"

namespace engine {
namespace {

TEST(LetterboxTest, TheFrameTakesTheScreensShapeWithinItsRangeAndMapsPointsBack) {
  struct Case {
    int w, h;
    Insets safe;
    FrameViewport want;   // GL's: from the bottom
    float width, height;  // the frame in reference pixels
    float safeTop;
  };
  const Case cases[] = {
      {540, 960, {}, {0, 0, 540, 960}, 1080, 1920, 0},       // the layout's own shape
      {720, 960, {}, {0, 0, 720, 960}, 1440, 1920, 0},       // 3:4, the widest: wider, whole
      {540, 1260, {}, {0, 0, 540, 1260}, 1080, 2520, 0},     // 9:21, the tallest: taller, whole
      {900, 960, {}, {90, 0, 720, 960}, 1440, 1920, 0},      // wider than 3:4: bars left and right
      {540, 1400, {}, {0, 70, 540, 1260}, 1080, 2520, 0},    // taller than 9:21: bars above and below
      {1600, 900, {}, {547, 0, 506, 900}, 1080, 1920.95f, 0},  // landscape: the layout's own shape
      // A notch and a gesture bar: the layout whole between them.
      {1080, 2340, {0, 110, 0, 60}, {0, 0, 1080, 2340}, 1080, 2340, 110},
      {1080, 1920, {0, 100, 0, 60}, {0, 0, 1080, 1920}, 1178.18f, 2094.55f, 109.09f},
  };
  for (const Case& c : cases) {
    Letterbox box = Letterbox::Fit(c.w, c.h, c.safe);
    std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
    EXPECT_EQ(box.viewport.x, c.want.x) << at;
    EXPECT_EQ(box.viewport.y, c.want.y) << at;
    EXPECT_EQ(box.viewport.width, c.want.width) << at;
    EXPECT_EQ(box.viewport.height, c.want.height) << at;
    EXPECT_NEAR(box.frame.width, c.width, 0.01) << at;
    EXPECT_NEAR(box.frame.height, c.height, 0.01) << at;
    EXPECT_NEAR(box.frame.safe.top, c.safeTop, 0.01) << at;
    // Never stretched.
    EXPECT_NEAR(static_cast<float>(box.viewport.width) / box.frame.width, box.scale, 1e-3) << at;
    EXPECT_NEAR(static_cast<float>(box.viewport.height) / box.frame.height, box.scale, 1e-3) << at;
    float x = 0, y = 0;
    box.ToReference(static_cast<float>(c.want.x) + static_cast<float>(c.want.width) / 2,
                    static_cast<float>(c.h - c.want.y) - static_cast<float>(c.want.height) / 2, x, y);
    EXPECT_NEAR(x, box.frame.width / 2, 0.01) << at;
    EXPECT_NEAR(y, box.frame.height / 2, 0.01) << at;
    // The frame's top-left corner, wherever the bars put it.
    box.ToReference(static_cast<float>(c.want.x), static_cast<float>(c.h - c.want.y - c.want.height), x, y);
    EXPECT_NEAR(x, 0, 1e-3) << at;
    EXPECT_NEAR(y, 0, 1e-3) << at;
  }
  int w = 0, h = 0;
  FitPortrait(1080, 1920, 1920, 1000, w, h);  // a landscape desktop
  EXPECT_EQ(h, 1000);
  EXPECT_EQ(w, 563);
}

TEST(PointerTrackerTest, ATapInsideOneFrameStillPressesAndReleases) {
  PointerTracker p;
  p.Press(100, 200);
  p.Release(100, 200);
  InputFrame first = p.TakeFrame({});
  EXPECT_TRUE(first.pointerDown);
  EXPECT_FLOAT_EQ(first.pointerX, 100);
  EXPECT_FLOAT_EQ(first.pointerY, 200);
  EXPECT_FALSE(p.TakeFrame({}).pointerDown);
  // Two quick taps come out as four frames: down, up, down, up.
  p.Press(1, 1);
  p.Release(1, 1);
  p.Press(2, 2);
  p.Release(2, 2);
  std::vector<bool> downs;
  for (int i = 0; i < 5; ++i) downs.push_back(p.TakeFrame({}).pointerDown);
  EXPECT_EQ(downs, (std::vector<bool>{true, false, true, false, false}));
}

TEST(PointerTrackerTest, MovesAddUpAndTheBackKeyComesOncePerFrame) {
  PointerTracker p;
  p.Press(500, 900);
  p.Move(520, 900, 20);
  p.Move(560, 905, 40);
  p.Back();
  p.Back();
  InputFrame f = p.TakeFrame({0, -1, 0});
  EXPECT_TRUE(f.pointerDown);
  EXPECT_FLOAT_EQ(f.moveX, 60);
  EXPECT_FLOAT_EQ(f.pointerX, 560);
  EXPECT_TRUE(f.backReleased);
  EXPECT_FLOAT_EQ(f.tilt.y, -1);
  InputFrame g = p.TakeFrame({});
  EXPECT_TRUE(g.backReleased);
  EXPECT_FLOAT_EQ(g.moveX, 0);
  EXPECT_TRUE(g.pointerDown);
  p.Cancel();
  EXPECT_FALSE(p.TakeFrame({}).pointerDown);
  EXPECT_FALSE(p.TakeFrame({}).backReleased);
}

TEST(PointerTrackerTest, OnlyTravelWithThePointerHeldCounts) {
  // A hover, then a click on the spot: the click's frame carries no travel.
  PointerTracker p;
  p.Move(700, 900, 200);
  p.Press(700, 900);
  p.Release(700, 900);
  InputFrame click = p.TakeFrame({});
  EXPECT_TRUE(click.pointerDown);
  EXPECT_FLOAT_EQ(click.moveX, 0);
  EXPECT_FLOAT_EQ(click.pointerX, 700);
  EXPECT_FLOAT_EQ(p.TakeFrame({}).moveX, 0);
  // Travel after the release, before the next press, does not count either; the drag does.
  p.Press(100, 900);
  p.Move(160, 900, 60);
  p.Release(160, 900);
  p.Move(400, 900, 240);
  p.Press(400, 900);
  p.Move(430, 900, 30);
  std::vector<float> moves;
  for (int i = 0; i < 3; ++i) moves.push_back(p.TakeFrame({}).moveX);
  EXPECT_EQ(moves, (std::vector<float>{60, 0, 30}));
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Key(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.keysym.sym = key;
  return e;
}

TEST(SdlEventsTest, MouseAndFingersBecomeThePointerInReferencePixels) {
  SdlEvents events;
  Letterbox box = Letterbox::Fit(1260, 960);  // landscape: bars of 360 pixels left and right
  events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 450, 480), box, 1, false);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 500;
  motion.motion.y = 480;
  motion.motion.xrel = 50;
  events.Handle(motion, box, 1, false);
  InputFrame f = events.TakeInput();
  EXPECT_TRUE(f.pointerDown);
  EXPECT_FLOAT_EQ(f.pointerX, 280);  // (500 - 360) * 2
  EXPECT_FLOAT_EQ(f.pointerY, 960);
  EXPECT_FLOAT_EQ(f.moveX, 100);
  // The mouse events a touch screen adds for each touch are not a second pointer.
  events.Handle(Mouse(SDL_MOUSEBUTTONUP, 500, 480, SDL_TOUCH_MOUSEID), box, 1, false);
  EXPECT_TRUE(events.TakeInput().pointerDown);
  events.Handle(Mouse(SDL_MOUSEBUTTONUP, 500, 480), box, 1, false);
  EXPECT_FALSE(events.TakeInput().pointerDown);

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  events.Handle(finger, box, 1, false);
  finger.type = SDL_FINGERMOTION;
  finger.tfinger.x = 0.6f;
  finger.tfinger.dx = 0.1f;
  events.Handle(finger, box, 1, false);
  SDL_Event other = finger;
  other.tfinger.fingerId = 8;  // a second finger does not steer
  other.tfinger.dx = 0.3f;
  events.Handle(other, box, 1, false);
  f = events.TakeInput();
  EXPECT_TRUE(f.pointerDown);
  EXPECT_NEAR(f.pointerX, 792, 0.01);  // (0.6 * 1260 - 360) * 2
  EXPECT_NEAR(f.pointerY, 480, 0.01);
  EXPECT_NEAR(f.moveX, 252, 0.01);  // 0.1 * 1260 * 2
  finger.type = SDL_FINGERUP;
  events.Handle(finger, box, 1, false);
  EXPECT_FALSE(events.TakeInput().pointerDown);
}

TEST(SdlEventsTest, OnlyAMouseHoversAndItStopsWhenItLeavesTheWindow) {
  SdlEvents events;
  Letterbox box = Letterbox::Fit(540, 960);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 100;
  motion.motion.y = 200;
  EXPECT_FALSE(events.TakeInput().hovering);  // no mouse has come yet
  events.Handle(motion, box, 1, false);
  EXPECT_TRUE(events.TakeInput().hovering);
  SDL_Event leave{};
  leave.type = SDL_WINDOWEVENT;
  leave.window.event = SDL_WINDOWEVENT_LEAVE;
  events.Handle(leave, box, 1, false);
  EXPECT_FALSE(events.TakeInput().hovering);
  // The mouse moves a touch screen adds are no hover, and a finger ends one.
  motion.motion.which = SDL_TOUCH_MOUSEID;
  events.Handle(motion, box, 1, false);
  EXPECT_FALSE(events.TakeInput().hovering);
  motion.motion.which = 0;
  events.Handle(motion, box, 1, false);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 3;
  events.Handle(finger, box, 1, false);
  EXPECT_FALSE(events.TakeInput().hovering);
}

TEST(SdlEventsTest, KeysAndWindowEventsBecomeRequests) {
  SdlEvents events;
  Letterbox box = Letterbox::Fit(540, 960);
  // Escape and the mouse's back button are the back key where the platform has one.
  SDL_Event thumb{};
  thumb.type = SDL_MOUSEBUTTONUP;
  thumb.button.button = SDL_BUTTON_X1;
  for (const SDL_Event& back : {Key(SDLK_ESCAPE), thumb}) {
    events.Handle(back, box, 1, false);
    EXPECT_FALSE(events.TakeInput().backReleased);
    events.Handle(back, box, 1, true);
    EXPECT_TRUE(events.TakeInput().backReleased);
  }
  events.Handle(Key(SDLK_AC_BACK), box, 1, false);
  EXPECT_TRUE(events.TakeInput().backReleased);

  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  events.Handle(e, box, 1, false);
  SdlEvents::Requests r = events.TakeRequests();
  EXPECT_TRUE(r.background);
  EXPECT_EQ(r.pauseChanges, 1);
  EXPECT_TRUE(events.InBackground());
  e.type = SDL_APP_DIDENTERFOREGROUND;
  events.Handle(e, box, 1, false);
  r = events.TakeRequests();
  EXPECT_FALSE(r.background);
  EXPECT_EQ(r.pauseChanges, 1);
  events.Handle(Key(SDLK_F11), box, 1, false);
  e.type = SDL_QUIT;
  events.Handle(e, box, 1, false);
  r = events.TakeRequests();
  EXPECT_TRUE(r.toggleFullScreen);
  EXPECT_TRUE(r.quit);
  EXPECT_EQ(r.pauseChanges, 0);
}

TEST(WindowModeTest, TheWindowOpensInTheModeThePlayerAskedFor) {
  struct Case {
    const char* options;
    WindowModeChoice choice;
    bool full;
  };
  const Case cases[] = {
      {"(none)", {std::nullopt, false, false}, true},
      {"--windowed", {false, false, false}, false},
      {"--fullscreen", {true, false, false}, true},
      {"--size 540x960", {std::nullopt, true, false}, false},
      {"--size 540x960 --fullscreen", {true, true, false}, true},
      {"--script x.sim", {std::nullopt, false, true}, false},
      {"--script x.sim --fullscreen", {true, false, true}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(StartsFullScreen(c.choice), c.full) << c.options;
}

TEST(SdlEventsTest, ArrowKeysHeldStandForTheDeviceTilt) {
  SdlEvents events;
  Letterbox box = Letterbox::Fit(540, 960);
  auto press = [&](SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    events.Handle(e, box, 1, false);
  };
  struct Step {
    SDL_Keycode key;
    bool down;
    Vec3 tilt;
  } steps[] = {
      {SDLK_RIGHT, true, {1, 0, -1}},  {SDLK_UP, true, {1, 1, -1}},   {SDLK_LEFT, true, {0, 1, -1}},
      {SDLK_RIGHT, false, {-1, 1, -1}}, {SDLK_UP, false, {-1, 0, -1}}, {SDLK_LEFT, false, {0, 0, 0}},
  };
  for (const Step& s : steps) {
    press(s.key, s.down);
    Vec3 tilt = events.TakeInput().tilt;
    EXPECT_FLOAT_EQ(tilt.x, s.tilt.x) << SDL_GetKeyName(s.key) << (s.down ? " down" : " up");
    EXPECT_FLOAT_EQ(tilt.y, s.tilt.y) << SDL_GetKeyName(s.key) << (s.down ? " down" : " up");
    EXPECT_FLOAT_EQ(tilt.z, s.tilt.z) << SDL_GetKeyName(s.key) << (s.down ? " down" : " up");
  }
  // A script drives the game: the player's keys are not passed on.
  events.Pump(box, 1, false, false);
  press(SDLK_RIGHT, true);
  EXPECT_FLOAT_EQ(events.TakeInput().tilt.x, 0);
}

TEST(FrameStatsTest, PercentilesAndDrawCalls) {
  FrameStats stats;
  EXPECT_EQ(stats.Median(), 0);
  for (int i = 1; i <= 100; ++i) stats.Add(i, i % 2 ? 4 : 6);
  EXPECT_EQ(stats.Median(), 50);
  EXPECT_EQ(stats.Percentile(99), 99);
  EXPECT_EQ(stats.Percentile(100), 100);
  EXPECT_EQ(stats.MaxDrawCalls(), 6);
  EXPECT_DOUBLE_EQ(stats.MeanDrawCalls(), 5);
  // A long session keeps only the latest frames' times.
  for (std::size_t i = 0; i < FrameStats::kKept; ++i) stats.Add(1000, 1);
  EXPECT_EQ(stats.Count(), FrameStats::kKept + 100);
  EXPECT_EQ(stats.Median(), 1000);
}

}  // namespace
}  // namespace engine
