#pragma once
// Engine systems (physics, UI hit testing, ...) hook into the frame through this interface.
// A system is owned by the world and lives until the world goes.

namespace engine {

class World;
class GameObject;

class System {
 public:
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
