#pragma once
// The level controller: one attempt at one level, and the shared flags through which the play
// loop reports how the attempt ends.
#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Label;
class Slider;
}  // namespace engine

namespace helix {

class GameManager3 : public engine::ComponentOf<GameManager3> {
 public:
  // Shared state: one copy for the whole process, surviving scene loads.
  /// The level controller of the loaded play scene; set at creation, never cleared.
  static engine::Handle<GameManager3> instance;
  /// The attempt ended on an unsafe segment.
  static bool gameOver;
  /// The ball touched the last ring.
  static bool levelCompleted;
  /// The level being played, counted from 1; loaded at creation.
  static std::int32_t currentLevelIndex;

  // Scene references.
  engine::Handle<engine::GameObject> levelCompletedPanel;
  engine::Handle<engine::Slider> gameProgressSlider;
  engine::Handle<engine::Label> currentLevelText;
  engine::Handle<engine::Label> nextLevelText;
  engine::Handle<engine::Label> scoreText;

  // State of the attempt.
  std::int32_t numberOfPassedRings = 0;
  std::int32_t score = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  /// Resets the shared state (tests start each case from a fresh process's state).
  static void ResetShared();
};

/// Progress in whole percent: passed × 100 ÷ total in 32-bit integer arithmetic, 0 when total is 0.
std::int32_t ProgressPercent(std::int32_t passed, std::int32_t total);

/// The level after `level`: level + 1, staying at the top of the 32-bit range instead of
/// overflowing. The next-level label and the stored next level both come from it.
std::int32_t NextLevelIndex(std::int32_t level);

}  // namespace helix
