#pragma once
// The interface's motion, on unscaled time: panels come onto the screen and leave it, buttons
// spring under the finger, numbers count up, labels punch when their text changes, confetti flies.
// Everything here is drawn only (see Motion.h): what the rules show is shown, and takes taps, the
// moment they show it; a panel the rules hide is gone for hit testing at once and only drawn on
// its way out.
//
// With motion reduced (the player's system preference) every tween is a cut, buttons and labels
// keep still and bursts are thinner.
#include <cstdint>
#include <vector>

#include "engine/scene/ComponentIndex.h"
#include "engine/scene/Handle.h"
#include "engine/scene/System.h"
#include "engine/ui/Motion.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widgets.h"

namespace engine {

/// How a panel comes and goes.
enum class MotionStyle {
  kCut,   ///< at once
  kFade,  ///< fades in or out where it stands
  kPop,   ///< grows from a little smaller with a slight overshoot, fading in; shrinks away
  kRise,  ///< slides up into place, fading in; sinks away
  kDrop,  ///< falls into place from above with a bounce
  kSlam,  ///< lands from larger with a shake
};

/// How a panel (or a card) comes onto the screen every time its object is shown, and how it
/// leaves when its object is hidden. The object takes a Motion for it.
class Entrance : public ComponentOf<Entrance> {
 public:
  MotionStyle style = MotionStyle::kPop;
  float delay = 0;
  float duration = 0.34f;
  MotionStyle exitStyle = MotionStyle::kFade;
  float exitDuration = 0.16f;
  /// The object's own image is a shade over the whole frame: it fades while what stands on it
  /// moves.
  bool overShade = false;

  void OnCreate() override;

 private:
  friend class MotionSystem;
  float age_ = 0;
  bool entering_ = false, leaving_ = false;
};

/// A label whose number counts up from 0 each time it is shown (and from the number shown to a
/// new one when its text changes): drawn only, its text is the rules' all along.
class CountUp : public ComponentOf<CountUp> {
 public:
  float delay = 0.2f;
  float duration = 0.7f;

  void OnCreate() override;

 private:
  friend class MotionSystem;
  long long seenFrame_ = -2;
  unsigned revision_ = 0;
  long long from_ = 0, to_ = 0, shown_ = 0;
  float age_ = 0;
  bool counting_ = false;
};

/// A label that swells for a moment whenever its text changes while it is shown.
class Punch : public ComponentOf<Punch> {
 public:
  float amount = 0.28f;  ///< the swell at its peak, as a share of the size
  float duration = 0.32f;

  void OnCreate() override;

 private:
  friend class MotionSystem;
  long long seenFrame_ = -2;
  unsigned revision_ = 0;
  float age_ = 0;
  bool punching_ = false;
};

/// A burst of paper pieces drawn over the frame; it bursts each time its object is shown.
class Confetti : public ComponentOf<Confetti, Widget> {
 public:
  struct Piece {
    float x = 0, y = 0, vx = 0, vy = 0;
    float w = 0, h = 0;
    float phase = 0, flutter = 0;  ///< a piece turns over as it falls: its drawn width swings
    float age = 0, life = 0;
    Color color;
  };

  Confetti() { blocksPointer = false; }
  /// The pieces' colours, taken in turn.
  std::vector<Color> colors{{1, 0.8f, 0.2f, 1}};
  int count = 64;
  /// Where the burst starts, in reference pixels, and how fast the pieces leave it.
  float originX = kReferenceWidth * 0.5f, originY = kReferenceHeight * 0.4f;
  float speed = 1500;
  float lifetime = 1.9f;
  /// Seeds the pieces' scatter (the same burst every time, headless and windowed alike).
  std::uint32_t seed = 1;

  /// The pieces in flight; valid until the next frame.
  const std::vector<Piece>& Pieces() const { return pieces_; }
  void OnCreate() override;

 private:
  friend class MotionSystem;
  std::vector<Piece> pieces_;
  long long seenFrame_ = -2;
  std::uint32_t bursts_ = 0;
};

class MotionSystem final : public System {
 public:
  static constexpr SystemPhase kPhase = SystemPhase::kMotion;
  /// Made by World::GetSystem; lives as long as the world.
  explicit MotionSystem(World& world) : world_(world) {}

  /// Motion reduced: tweens cut, nothing springs or swells, bursts are thinner.
  void SetReduced(bool reduced) { reduced_ = reduced; }
  bool Reduced() const { return reduced_; }
  /// How much of a burst of pieces or particles to make: 1, or less with motion reduced.
  float BurstShare() const { return reduced_ ? 0.3f : 1.0f; }
  /// True while anything moves (a panel on its way, a spring, a count, a punch, a burst).
  bool Busy() const;

  /// Frame step 6: starts and advances every motion by the frame's unscaled time.
  void OnFrameEnd(World& world) override;
  void OnSceneUnload(World& world) override;

  /// Adds to `order` (the interface's draw order, back to front) the widgets of the panels that
  /// are on their way out: hidden already, drawn until their exit ends.
  void AddLeaving(std::vector<Widget*>& order) const;

 private:
  struct Spring {
    Handle<Button> button;
    float age = 0;
    float from = 1;
    bool held = true;
  };

  void StepEntrances(float dt);
  void StepSprings(float dt);
  void StepCounts(float dt);
  void StepPunches(float dt);
  void StepConfetti(float dt);
  void Enter(Entrance& entrance);
  Pose PoseOf(const Entrance& entrance) const;

  World& world_;
  bool reduced_ = false;
  ComponentIndex<Entrance> entrances_;
  ComponentIndex<CountUp> counts_;
  ComponentIndex<Punch> punches_;
  ComponentIndex<Confetti> confetti_;
  std::vector<Handle<Entrance>> shown_;    // shown at the end of the last frame
  std::vector<Handle<Entrance>> leaving_;  // hidden, still drawn
  std::vector<Spring> springs_;
  bool busy_ = false;
};

}  // namespace engine
