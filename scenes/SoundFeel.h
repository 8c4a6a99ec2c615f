#pragma once
// A little life in the sound effects, without touching the registry's rules: the bounce after a
// fall through several rings comes out higher the more rings the fall passed, and each bounce and
// whoosh varies its pitch a touch, so repeats do not sound canned.
#include <cstdint>

#include "engine/scene/Component.h"

namespace helix {

/// On the ball. Before each contact it sets the pitch of the registry's "bounce" and "whoosh"
/// voices from the rings passed since the last contact; the registry plays them as always.
class SoundFeel : public engine::ComponentOf<SoundFeel> {
 public:
  /// Pitch added per ring passed in the current fall, up to `maxRise`.
  float risePerRing = 0.07f;
  float maxRise = 0.6f;
  /// Half the width of the small, repeating pitch wobble between one play and the next.
  float wobble = 0.03f;

  /// Rings passed since the ball last touched anything.
  int RingsThisFall() const { return ringsThisFall_; }

  void OnStart() override;
  void OnFrame() override;
  void OnContactBegin(engine::GameObject& other) override;

 private:
  void Tune();
  int passedAtContact_ = 0;
  int ringsThisFall_ = 0;
  std::uint32_t plays_ = 0;
};

}  // namespace helix
