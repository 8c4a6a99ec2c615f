#include "scenes/SoundFeel.h"

#include <algorithm>
#include <cmath>

#include "gameplay/AudioManager.h"
#include "gameplay/GameManager3.h"

namespace helix {

namespace {

int PassedRings() {
  GameManager3* level = GameManager3::instance.Get();
  return level ? level->numberOfPassedRings : 0;
}

// A fixed, repeating pattern rather than the world's random numbers: drawing from those would
// change which rings the next tower is built from.
float Wobble(std::uint32_t n) {
  return std::sin(static_cast<float>(n) * 2.39996f);
}

void SetPitch(std::string_view name, float pitch) {
  AudioManager* registry = AudioManager::instance.Get();
  if (!registry) return;
  for (Sound& s : registry->sounds) {
    if (s.name != name) continue;
    if (engine::AudioSource* source = s.source.Get()) source->pitch = pitch;
    return;  // the registry plays the first entry of a name, so only that one matters
  }
}

}  // namespace

void SoundFeel::OnStart() {
  passedAtContact_ = PassedRings();
  Tune();
}

void SoundFeel::OnFrame() {
  int rings = std::max(0, PassedRings() - passedAtContact_);
  if (rings != ringsThisFall_) {
    ringsThisFall_ = rings;
    Tune();
  }
}

void SoundFeel::OnContactBegin(engine::GameObject& /*other*/) {
  // The bounce of this contact has been played by now, at the pitch set before it.
  passedAtContact_ = PassedRings();
  ringsThisFall_ = 0;
  ++plays_;
  Tune();
}

void SoundFeel::Tune() {
  float rise = std::min(maxRise, risePerRing * static_cast<float>(ringsThisFall_));
  SetPitch("bounce", 1.0f + rise + wobble * Wobble(plays_));
  SetPitch("whoosh", 1.0f + rise * 0.5f + wobble * Wobble(plays_ + 7));
}

}  // namespace helix
