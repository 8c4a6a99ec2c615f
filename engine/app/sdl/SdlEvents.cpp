/*
 * Turns SDL's event queue into one pointer, a tilt and a set of requests. Pump() drains the queue
 * through Handle(), which feeds presses, moves and releases to the pointer tracker and gathers
 * quit, full-screen and background changes in `requests_`. TakeInput() and TakeRequests() then
 * hand over what has gathered, so a frame pumps first and takes afterwards. Mouse and finger share
 * the tracker, and `finger_` and `mouseHeld_` decide which of them owns it.
 */
#include "engine/app/sdl/SdlEvents.h"

#include <SDL.h>

namespace engine {

// SDL's sensor subsystem must be running before this object is built; otherwise tilt comes from
// the arrow keys alone. The first accelerometer that opens is used.
SdlEvents::SdlEvents() {
  if (SDL_WasInit(SDL_INIT_SENSOR) == 0) return;
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      accelerometer_ = SDL_SensorOpen(i);
      if (accelerometer_) break;
    }
}

SdlEvents::~SdlEvents() {
  if (accelerometer_) SDL_SensorClose(accelerometer_);
}

// Only a real change counts: the "will enter" and "did enter" events of one switch add a single
// pause change. Leaving and returning between two TakeRequests() calls gives a count of 2 with
// `background` false.
void SdlEvents::SetBackground(bool background) {
  if (background == background_) return;
  background_ = background;
  requests_.background = background;
  ++requests_.pauseChanges;
  // Going away with a finger down must not leave the pointer held for ever.
  if (background) pointer_.Cancel();
  // Forgetting the finger makes its late motion or release be ignored, as no tracked finger
  // matches it any more.
  finger_ = -1;
  mouseHeld_ = false;
}

void SdlEvents::ToFrame(const Letterbox& box, float drawableX, float drawableY, float& x,
                        float& y) const {
  box.ToReference(drawableX, drawableY, x, y);
}

void SdlEvents::Pump(const Letterbox& box, float pixelRatio, bool backKey, bool takeInput) {
  takeInput_ = takeInput;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, box, pixelRatio, backKey);
}

// Works in two stages: the first switch handles application, window and key events even when a
// script drives the game, the second handles the player's pointer and is skipped then.
void SdlEvents::Handle(const SDL_Event& e, const Letterbox& box, float ratio, bool backKey) {
  float x = 0, y = 0;
  auto drawableW = static_cast<float>(box.drawableWidth);
  auto drawableH = static_cast<float>(box.drawableHeight);
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      requests_.quit = true;
      return;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      SetBackground(true);
      return;
    case SDL_RENDER_DEVICE_RESET:
      requests_.graphicsReset = true;
      return;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      SetBackground(false);
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          requests_.quit = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          SetBackground(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          SetBackground(false);
          break;
        case SDL_WINDOWEVENT_LEAVE:
          pointer_.Hover(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Keys and a button released outside a window that lost focus never reach it.
          left_ = right_ = up_ = down_ = false;
          // Only a mouse press is let go here; a finger's press goes on until its own release or a
          // move to the background.
          if (mouseHeld_) {
            pointer_.Cancel();
            mouseHeld_ = false;
          }
          break;
        default:
          break;
      }
      return;
    case SDL_KEYDOWN:
      if (takeInput_) SetArrow(e.key.keysym.sym, true);
      return;
    case SDL_KEYUP:
      // Releases are recorded even with input off, so an arrow held when a script takes over does
      // not stay down.
      SetArrow(e.key.keysym.sym, false);
      if (e.key.keysym.sym == SDLK_AC_BACK || (backKey && e.key.keysym.sym == SDLK_ESCAPE)) {
        if (takeInput_) pointer_.Back();
      } else if (e.key.keysym.sym == SDLK_F11 ||
                 (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
        requests_.toggleFullScreen = true;
      }
      return;
    default:
      break;
  }
  if (!takeInput_) return;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as mouse events; the finger events below handle those.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      ToFrame(box, static_cast<float>(e.button.x) * ratio, static_cast<float>(e.button.y) * ratio,
              x, y);
      pointer_.Press(x, y);
      mouseHeld_ = true;
      return;
    case SDL_MOUSEBUTTONUP:
      // The mouse's back button (the thumb button browsers go back with) is the back key, on
      // release as a phone's is.
      if (backKey && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_X1) {
        pointer_.Back();
        return;
      }
      // A release without a tracked press is dropped, such as one arriving after losing focus
      // already let the button go.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_)
        return;
      ToFrame(box, static_cast<float>(e.button.x) * ratio, static_cast<float>(e.button.y) * ratio,
              x, y);
      pointer_.Release(x, y);
      mouseHeld_ = false;
      return;
    case SDL_MOUSEMOTION:
      // While a finger owns the pointer, mouse motion must not pull it elsewhere.
      if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ >= 0) return;
      ToFrame(box, static_cast<float>(e.motion.x) * ratio, static_cast<float>(e.motion.y) * ratio,
              x, y);
      pointer_.Hover(true);
      // Travel is scaled like the position, from window points to drawable pixels to reference
      // pixels: 10 points at ratio 2 and scale 4 are 5.
      pointer_.Move(x, y, static_cast<float>(e.motion.xrel) * ratio / box.scale);
      return;
    case SDL_FINGERDOWN:
      // The first contact wins: further fingers, and a finger landing while the mouse button is
      // held, are ignored until the owner lets go. Touches that SDL makes out of mouse events are
      // skipped too.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || finger_ >= 0 || mouseHeld_) return;
      finger_ = e.tfinger.fingerId;
      pointer_.Hover(false);
      ToFrame(box, e.tfinger.x * drawableW, e.tfinger.y * drawableH, x, y);
      pointer_.Press(x, y);
      return;
    case SDL_FINGERMOTION:
      if (e.tfinger.fingerId != finger_) return;
      ToFrame(box, e.tfinger.x * drawableW, e.tfinger.y * drawableH, x, y);
      // SDL gives finger positions and travel as fractions of the window: 0.1 across a drawable
      // 1080 wide at scale 2 is 54 reference pixels.
      pointer_.Move(x, y, e.tfinger.dx * drawableW / box.scale);
      return;
    case SDL_FINGERUP:
      if (e.tfinger.fingerId != finger_) return;
      finger_ = -1;
      ToFrame(box, e.tfinger.x * drawableW, e.tfinger.y * drawableH, x, y);
      pointer_.Release(x, y);
      return;
    default:
      return;
  }
}

void SdlEvents::SetArrow(int key, bool held) {
  switch (key) {
    case SDLK_LEFT: left_ = held; break;
    case SDLK_RIGHT: right_ = held; break;
    case SDLK_UP: up_ = held; break;
    case SDLK_DOWN: down_ = held; break;
    default: break;
  }
}

// Held arrows take precedence over the sensor. Opposite arrows cancel out, so left and right
// together give an x of 0.
Vec3 SdlEvents::ReadTilt() {
  if (left_ || right_ || up_ || down_) {
    auto axis = [](bool minus, bool plus) { return (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f); };
    // The rest of the pull is straight down into the screen, as for a phone lying flat.
    return {axis(left_, right_), axis(down_, up_), -1};
  }
  if (!accelerometer_) return {};
  float data[3] = {0, 0, 0};
  if (SDL_SensorGetData(accelerometer_, data, 3) != 0) return {};
  // SDL reports the push that holds the device up (+1 g away from the ground); the game reads
  // the pull of gravity, as a phone's acceleration reading gives it: flat on its back is z = -1.
  return Vec3{data[0], data[1], data[2]} * (-1.0f / SDL_STANDARD_GRAVITY);
}

InputFrame SdlEvents::TakeInput() {
  return pointer_.TakeFrame(ReadTilt());
}

// The reset also puts `background` back to false, so read it only when `pauseChanges` is above 0;
// InBackground() keeps the lasting state.
SdlEvents::Requests SdlEvents::TakeRequests() {
  Requests out = requests_;
  requests_ = {};
  return out;
}

}  // namespace engine
