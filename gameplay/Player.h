#pragma once
// The ball: every contact bounces it at a fixed upward speed; the kind of segment it touched
// decides whether the attempt goes on, ends, or completes the level.
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class RigidBody;  // engine/physics/Physics.h
}

namespace helix {

class AudioManager;

/// The kind labels of ring segments, as their own material copies report them.
inline constexpr std::string_view kSafeLabel = "Safe (Instance)";
inline constexpr std::string_view kUnsafeLabel = "Unsafe (Instance)";
inline constexpr std::string_view kLastRingLabel = "LastRing (Instance)";

class Player : public engine::ComponentOf<Player> {
 public:
  engine::Handle<engine::RigidBody> playerRB;
  /// Upward speed given to the ball on every contact, in world units per second.
  float bounceForce = 6;
  /// The sound registry found at start; may be absent.
  engine::Handle<AudioManager> audioManager;

  void OnStart() override;
  void OnContactBegin(engine::GameObject& other) override;
};

}  // namespace helix
