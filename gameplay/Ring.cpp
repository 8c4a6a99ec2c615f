/*
 * Joins each started ring to its world's RingPass, whose frame step calls Pass for rings above the
 * ball.
 */
#include "gameplay/Ring.h"

#include "engine/scene/World.h"
#include "gameplay/AudioManager.h"
#include "gameplay/GameManager3.h"
#include "gameplay/RingPass.h"

namespace helix {

// A copy joins a tracker of its own world when it starts.
Ring::Ring(const Ring& other) : ComponentOf(other), player(other.player) {}

Ring::~Ring() {
  // The handle is empty if the ring never started or the tracker went first.
  if (RingPass* tracker = tracker_.Get()) tracker->Forget(*this);
}

void Ring::OnStart() {
  // Set before Add, which ignores a ring without a player.
  player = GetWorld().FindWithTag("Player");
  RingPass& tracker = RingPass::For(GetWorld());
  tracker_ = tracker;
  tracker.Add(*this);
}

void Ring::Pass() {
  engine::World& world = GetWorld();
  if (AudioManager* audio = world.FindFirst<AudioManager>()) audio->Play("whoosh");
  if (GameManager3* level = GameManager3::instance.Get()) {
    ++level->numberOfPassedRings;
    ++level->score;
  }
  world.Remove(Object());
}

}  // namespace helix
