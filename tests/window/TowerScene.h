#pragma once
// A known scene for the renderer's tests and the windowed benchmark, laid out like the play
// scene: a camera above and behind a ball, a light, a column with rings of wedge segments in
// three materials (safe, striped unsafe, checked last ring), a particle burst and a small HUD.
#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"

namespace testing_support {

struct TowerSceneOptions {
  int rings = 8;          ///< rings before the last ring
  bool hud = true;        ///< score label, pause button, progress bar
  bool particles = true;  ///< a burst above the ball
};

/// Colours the scene uses, for checks.
namespace tower_colors {
inline constexpr engine::Color kSafe{0.24f, 0.70f, 0.96f, 1};
inline constexpr engine::Color kUnsafe{0.95f, 0.25f, 0.32f, 1};
inline constexpr engine::Color kLast{1.0f, 0.78f, 0.20f, 1};
inline constexpr engine::Color kBall{1.0f, 0.45f, 0.62f, 1};
inline constexpr engine::Color kColumn{0.97f, 0.96f, 0.93f, 1};
inline constexpr engine::Color kSkyTop{0.42f, 0.72f, 0.98f, 1};
inline constexpr engine::Color kSkyBottom{0.98f, 0.82f, 0.90f, 1};
inline constexpr engine::Color kButton{1.0f, 0.55f, 0.15f, 1};
}  // namespace tower_colors

/// Builds the scene into `world` (objects "Camera", "Sun", "Tower", "Ball", "Burst", "Hud",
/// "ScoreText", "PauseButton", "Progress").
void BuildTowerScene(engine::World& world, const TowerSceneOptions& options = {});

}  // namespace testing_support
