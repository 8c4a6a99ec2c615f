#include "auxiliary/Acceleration.h"

#include "engine/scene/World.h"
#include "game/Panels.h"

namespace helix {

void Acceleration::OnFrame() {
  engine::GameObject& self = Object();
  engine::Vec3 p = self.Position();
  // The mover keeps to the board's plane, except while it sits exactly on the line y = 0.
  if (p.y != 0) self.SetPosition({p.x, p.y, 0});

  engine::Vec3 tilt = GetWorld().GetInput().Tilt();
  engine::Vec3 d{tilt.x, tilt.y, 0};
  if (d.x * d.x + d.y * d.y > 1) d = d.Normalized();
  d = d * GetWorld().GetTime().DeltaTime();
  self.Translate(d * speed, engine::Space::kWorld);
  self.RotateEuler(d * speed * 10, engine::Space::kWorld);
}

void Acceleration::OnContactBegin(engine::GameObject& other) {
  if (!other.CompareTag("finish")) return;
  GetWorld().GetLog().Info("GameOver");
  Show(GameClear, true);
  GetWorld().GetTime().SetScale(0);
}

}  // namespace helix
