#include "gameplay/Ring.h"

#include "engine/scene/World.h"
#include "gameplay/AudioManager.h"
#include "gameplay/GameManager3.h"

namespace helix {

void Ring::OnStart() { player = GetWorld().FindWithTag("Player"); }

void Ring::OnFrame() {
  engine::GameObject* ball = player.Get();
  if (!ball || !(Object().Position().y > ball->Position().y)) return;
  engine::World& world = GetWorld();
  if (AudioManager* audio = world.FindFirst<AudioManager>()) audio->Play("whoosh");
  if (GameManager3* level = GameManager3::instance.Get()) {
    ++level->numberOfPassedRings;
    ++level->score;
  }
  world.Remove(Object());
}

}  // namespace helix
