/*
 * Asks RunSystem for the ghost's height at start and on every frame, and takes the other two
 * coordinates from the player's ball.
 */
#include "runs/GhostBall.h"

#include "engine/render/Renderables.h"
#include "engine/scene/World.h"
#include "runs/RunSystem.h"

namespace helix {

void GhostBall::OnStart() { Place(); }

void GhostBall::OnFrame() { Place(); }

void GhostBall::Place() {
  auto* renderer = Object().GetComponent<engine::MeshRenderer>();
  std::optional<float> height = RunSystem::Of(GetWorld()).GhostHeight();
  const engine::GameObject* player = ball.Get();
  // Without a height or a ball, the ghost is hidden and keeps its last position.
  bool shown = height && player;
  if (renderer) renderer->SetEnabled(shown);
  if (!shown) return;
  engine::Vec3 p = player->Position();
  Object().SetPosition({p.x + sideOffset, *height, p.z});
}

}  // namespace helix
