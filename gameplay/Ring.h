#pragma once
// Ring pass detection: once the ball is below a ring, the ring counts as passed, scores and goes.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace helix {

class RingPass;

class Ring : public engine::ComponentOf<Ring> {
 public:
  Ring() = default;
  Ring(const Ring& other);
  /// Leaves the world's ring pass tracker.
  ~Ring() override;

  /// The ball, found at start by the tag "Player".
  engine::ObjectRef player;

  /// Finds the ball and joins the world's ring pass tracker, which runs the pass test of every
  /// ring each frame (RingPass).
  void OnStart() override;

  /// The pass test: the ring's origin strictly above `ball`'s.
  bool IsAbove(const engine::GameObject& ball) const { return Object().Position().y > ball.Position().y; }
  /// A pass: "whoosh", one more passed ring and point for the level, and the ring goes at the end
  /// of the frame.
  void Pass();

 private:
  friend class RingPass;
  engine::Handle<RingPass> tracker_;
};

}  // namespace helix
