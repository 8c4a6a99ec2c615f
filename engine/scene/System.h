#pragma once
// Engine systems (physics, UI hit testing, ...) hook into the frame through this interface.
// A system is owned by the world and lives until the world goes.
//
// Within each step of the frame the systems run in a fixed order, their phase, whatever order
// they were made in: the game host makes the engine's systems with the world, and a system made
// later (a test's world, where each is made on first use) takes its place by its phase all the
// same, from the next step on.

namespace engine {

class World;
class GameObject;

/// The systems' order within each step of the frame, first to last: the one place that says
/// which system hears of a step before which. A system type names its place as `kPhase`.
///
///   step 1, events:    ServiceScreens, UiSystem, GamesServices
///   step 3, physics:   PhysicsWorld
///   step 6, frame end: MotionSystem, AudioSystem
///   scene unload:      MotionSystem, PhysicsWorld
enum class SystemPhase : unsigned char {
  /// A screen over the whole application (a service's own) takes the back key before anything
  /// under it hears of it; a screen opened later in the frame waits for the next frame's key.
  kServiceScreens,
  /// The pointer reaches the widgets: taps become button operations.
  kInterface,
  /// Outside services' results reach the game (the games services' callbacks).
  kServiceResults,
  /// The interface's motion advances at the frame's end; it is dropped before a scene unloads.
  kMotion,
  /// The physics' fixed steps; its bodies are dropped before a scene unloads.
  kPhysics,
  /// Sound sources follow their objects at the frame's end.
  kSound,
  /// Systems with no step of their own (the ad layer).
  kServices,
  /// Any other system (tests' own), after the engine's.
  kOther,
};

class System {
 public:
  /// Where a system of this type runs within each step; a system type sets its own.
  static constexpr SystemPhase kPhase = SystemPhase::kOther;

  virtual ~System() = default;
  /// Frame step 1, after input and platform events are in.
  virtual void OnEvents(World& /*world*/) {}
  /// Frame step 3, once per fixed step of `seconds` scaled time.
  virtual void OnFixedStep(World& /*world*/, double /*seconds*/) {}
  /// Frame step 6, before removals take effect.
  virtual void OnFrameEnd(World& /*world*/) {}
  /// Before the objects of a scene are dropped for a load.
  virtual void OnSceneUnload(World& /*world*/) {}
};

}  // namespace engine
