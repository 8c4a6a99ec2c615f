/*
 * Turns each contact into a bounce, then sets GameManager3's shared flags by the touched
 * material's name; that controller acts on them in its OnFrame.
 */
#include "gameplay/Player.h"

#include "engine/physics/Physics.h"
#include "engine/render/Renderables.h"
#include "engine/scene/World.h"
#include "gameplay/AudioManager.h"
#include "gameplay/GameManager3.h"

namespace helix {

void Player::OnStart() { audioManager = GetWorld().FindFirst<AudioManager>(); }

void Player::OnContactBegin(engine::GameObject& other) {
  AudioManager* audio = audioManager.Get();
  if (audio) audio->Play("bounce");
  if (engine::RigidBody* body = playerRB.Get()) {
    engine::Vec3 v = body->Velocity();
    // Replaces the vertical speed instead of adding to it, so the bounce ignores how fast the ball
    // fell.
    body->SetVelocity({v.x, bounceForce, v.z});
  }
  auto* renderer = other.GetComponent<engine::MeshRenderer>();
  const engine::Material* material = renderer ? renderer->GetMaterial() : nullptr;
  if (!material) return;
  const std::string& label = material->name;
  if (label == kUnsafeLabel) {
    GameManager3::gameOver = true;
    if (audio) audio->Play("game over");
  } else if (label == kLastRingLabel) {
    // Later bounces on the last ring must not replay the win sound.
    if (GameManager3::levelCompleted) return;
    GameManager3::levelCompleted = true;
    if (audio) audio->Play("win level");
  }
}

}  // namespace helix
