#pragma once
// Effects that dress the play and carry no game rules: a passed ring breaking apart, the ball's
// splash marks on the segments it lands on, and its trail in a fast fall. They only watch what
// the rules do (a ring removed, a contact, a speed) and draw; nothing they make can be touched.
#include <cstddef>
#include <deque>
#include <vector>

#include "engine/render/Renderables.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine {
class RigidBody;
}

namespace helix {

/// Leaves, in the place of every ring the rules remove from the tower, a few pieces of it that
/// fly outward and fade. It looks after each frame's steps, while a removed ring still stands.
class RingShatter : public engine::ComponentOf<RingShatter> {
 public:
  /// The tower whose rings are watched (its direct children carrying a ring).
  engine::ObjectRef tower;
  /// Seconds a piece lives, outward speed (units a second); each segment flies as one piece.
  float lifetime = 0.5f;
  float speed = 7;
  /// What a piece is copied from: a root with a renderer and its flight.
  engine::ObjectRef pieceTemplate;
  /// Pieces made so far (for tests and the curious).
  int PiecesMade() const { return piecesMade_; }

  void OnAfterFrame() override;

 private:
  void Shatter(const engine::GameObject& ring);
  int piecesMade_ = 0;
  engine::World::JournalCursor cursor_ = 0;
};

/// One piece of a shattered ring: flies on its velocity under gravity, tumbles, fades over its
/// life and then removes itself.
class ShardFlight : public engine::ComponentOf<ShardFlight> {
 public:
  engine::Vec3 velocity;
  engine::Vec3 spinAxis{1, 0, 0};
  float spinDegrees = 360;  ///< a second
  float gravity = 18;
  float lifetime = 0.5f;
  float Age() const { return age_; }

  void OnFrame() override;

 private:
  float age_ = 0;
};

/// A splash of the ball's colour left on the segment the ball bounces on: it turns and goes with
/// that segment, holds a few seconds and fades away. At most `maxMarks` stand at once.
class SplashMarks : public engine::ComponentOf<SplashMarks> {
 public:
  float radius = 0.34f;      ///< of the mark, in world units (read when the template is made)
  float ballRadius = 0.32f;  ///< the mark lies this far below the ball's centre
  float holdSeconds = 2.5f;
  float fadeSeconds = 1.5f;
  std::size_t maxMarks = 8;
  /// What a mark is copied from: a flat disc with a renderer in the ball's colour.
  engine::ObjectRef markTemplate;

  void OnContactBegin(engine::GameObject& other) override;
  void OnFrame() override;

 private:
  struct Mark {
    engine::ObjectRef object;
    float age = 0;
  };
  std::deque<Mark> marks_;
};

/// The ball's trail in a fast fall: one ribbon through where the ball was over the last few
/// frames, narrowing and fading towards its tail. It grows in as the fall gets fast and fades out
/// as it slows; frozen with the world, it stays as it was.
class FallTrail : public engine::ComponentOf<FallTrail> {
 public:
  /// The falling body (the ball's).
  engine::Handle<engine::RigidBody> body;
  /// The ribbon it draws with.
  engine::Handle<engine::Ribbon> ribbon;
  /// Downward speed (units a second) from which the trail shows.
  float minFallSpeed = 9;
  /// Frames of the ball's path the ribbon runs through, and its width at the ball.
  int length = 12;
  float width = 0.5f;
  engine::Color color{1.0f, 0.52f, 0.16f, 1};

  void OnFrame() override;

 private:
  std::deque<engine::Vec3> path_;
  float strength_ = 0;
};

/// Places the shatter watcher for `tower`, and the splash marks and the trail on `ball`.
void AddPlayEffects(engine::World& world, engine::GameObject& tower, engine::GameObject& ball,
                    engine::Color ballColor);

}  // namespace helix
