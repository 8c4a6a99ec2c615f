// The autoplay bot: it reads the tower the way a player looks at it and drags like one.
//
// Each frame it finds the ring right below the ball, works out which 30-degree slot of that ring
// lies under the ball, picks the nearest slot it wants there (a gap to win; an unsafe segment to
// lose, or a gap while the ring below has none), and drags toward it at a human speed. Once a
// level is complete it lifts its finger and taps to go on.
#include <algorithm>
#include <cmath>
#include <optional>

#include "automation/ScriptPlayer.h"
#include "engine/core/LaunchResets.h"
#include "engine/render/Renderables.h"
#include "engine/scene/World.h"
#include "gameplay/GameManager3.h"
#include "gameplay/Ring.h"
#include "gameplay/Rotator.h"

namespace sim {

namespace {

constexpr int kSlots = 12;
constexpr float kSlotDegrees = 30;
constexpr float kMaxPixelsPerFrame = 45;  // about 2,700 px a second: a brisk swipe
constexpr float kAimDegrees = 4;          // close enough: stop dragging

float Yaw(engine::Vec3 v) { return std::atan2(v.x, v.z) / engine::kDegToRad; }

float Wrap(float degrees) {
  degrees = std::fmod(degrees, 360.0f);
  if (degrees > 180) degrees -= 360;
  if (degrees < -180) degrees += 360;
  return degrees;
}

enum class Slot { kGap, kSafe, kUnsafe, kLast };

struct Target {
  const engine::GameObject* ring;
  Slot slots[kSlots];
};

// The ring whose origin is nearest below the ball, with what fills each of its slots.
std::optional<Target> RingBelow(engine::World& world, const engine::GameObject& ball) {
  Target best{};
  bool found = false;
  float ballY = ball.Position().y;
  for (helix::Ring* ring : world.FindAll<helix::Ring>()) {
    const engine::GameObject& o = ring->Object();
    float y = o.Position().y;
    if (y >= ballY || (found && y <= best.ring->Position().y)) continue;
    best.ring = &o;
    found = true;
  }
  if (!found) return std::nullopt;
  for (Slot& s : best.slots) s = Slot::kGap;
  for (const engine::GameObject* seg : best.ring->Children()) {
    auto* renderer = seg->GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->sharedMaterial || !seg->ActiveInHierarchy()) continue;
    float yaw = Yaw(seg->LocalRotation() * engine::Vec3{0, 0, 1});
    int index = static_cast<int>(std::lround(yaw / kSlotDegrees));
    index = ((index % kSlots) + kSlots) % kSlots;
    const std::string& name = renderer->sharedMaterial->name;
    best.slots[index] = name == "Unsafe" ? Slot::kUnsafe : name == "LastRing" ? Slot::kLast : Slot::kSafe;
  }
  return best;
}

struct BotState {
  bool tapPending = false;
};
BotState gState;
// A new launch of the game finds the bot's finger up.
[[maybe_unused]] const bool kResetsAtLaunch =
    engine::RegisterLaunchReset("the autoplay bot", [] { gState = {}; });

}  // namespace

bool BotAvailable() { return true; }

bool DriveBot(BotMode mode, engine::World& world, engine::InputFrame& input) {
  if (mode == BotMode::kOff) return true;
  if (helix::GameManager3::gameOver) return true;
  if (helix::GameManager3::levelCompleted) {
    // Lift the finger for a frame, then tap: a new press moves on to the next level. The tap lands
    // on the panel's shade above its card, clear of the card's own buttons.
    input.moveX = 0;
    input.pointerX = 540;
    input.pointerY = 400;
    input.pointerDown = gState.tapPending;
    gState.tapPending = !gState.tapPending;
    return true;
  }
  gState.tapPending = false;
  const engine::GameObject* ball = world.FindWithTag("Player");
  const helix::Rotator* rotator = world.FindFirst<helix::Rotator>();
  if (!ball || !rotator) return true;
  std::optional<Target> below = RingBelow(world, *ball);
  if (!below) return true;

  Slot wanted = Slot::kGap;
  if (mode == BotMode::kLose) {
    for (Slot s : below->slots)
      if (s == Slot::kUnsafe) wanted = Slot::kUnsafe;
  }
  // Where the ball stands in the ring's own frame, and the nearest wanted slot from there.
  engine::Vec3 local = below->ring->Rotation().Inverse() * (ball->Position() - below->ring->Position());
  float ballYaw = Yaw(local);
  float bestTurn = 1e9f;
  for (int i = 0; i < kSlots; ++i) {
    if (below->slots[i] != wanted) continue;
    // Turning the tower by +a degrees moves the ball's spot in the ring's frame by −a degrees.
    float turn = Wrap(ballYaw - static_cast<float>(i) * kSlotDegrees);
    if (std::fabs(turn) < std::fabs(bestTurn)) bestTurn = turn;
  }
  if (bestTurn > 1e8f || std::fabs(bestTurn) < kAimDegrees) {
    input.pointerDown = false;
    input.moveX = 0;
    return true;
  }
  // The rotator turns by −(Δx × 0.1 × speed × dt); solve for the Δx that turns by bestTurn.
  float perPixel = engine::kPointerDeltaPerPixel * rotator->rotationSpeed * (1.0f / 60.0f);
  float pixels = perPixel > 0 ? -bestTurn / perPixel : 0;
  pixels = std::clamp(pixels, -kMaxPixelsPerFrame, kMaxPixelsPerFrame);
  input.pointerDown = true;
  input.moveX = pixels;
  input.pointerX = std::clamp(input.pointerX + pixels, 80.0f, 1000.0f);
  input.pointerY = 1500;  // low on the screen, clear of the HUD
  return true;
}

}  // namespace sim
