/*
 * Counts levels and the attempts won or lost by watching the game after every frame, then words
 * the result for a person. Observe gathers the counts while the run goes on; Text adds the frame
 * number, scene and scores as they stand when it is called.
 */
#include "tools/sim/Summary.h"

#include "game/PrefKeys.h"
#include "gameplay/GameManager3.h"
#include "scenes/Scenes.h"

namespace sim {

void PlaySummary::Observe(engine::World& world) {
  const helix::GameManager3* level = helix::GameManager3::instance.Get();
  // Away from the game scene the remembered flags are cleared, so a flag already up on return
  // counts as a new end.
  if (world.SceneName() != helix::kGameScene || !level) {
    wasCompleted_ = wasOver_ = false;
    return;
  }
  // A set: a retried level counts once.
  levels_.insert(helix::GameManager3::currentLevelIndex);
  // The flags stand for many frames; an attempt ends once, when its flag rises.
  if (helix::GameManager3::levelCompleted && !wasCompleted_) ++completed_;
  // gameOver read as 0, 1, 1, 0, 1 over five frames adds two losses.
  if (helix::GameManager3::gameOver && !wasOver_) ++lost_;
  // Stored only after both comparisons, which need the previous frame's values.
  wasCompleted_ = helix::GameManager3::levelCompleted;
  wasOver_ = helix::GameManager3::gameOver;
}

std::string PlaySummary::Text(engine::World& world) const {
  auto plural = [](long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  // Whole seconds at 60 frames each: 150 frames give 2 s.
  long long frames = world.FrameNumber();
  std::string out = plural(frames, "frame", "frames") + " played headless (" +
                    std::to_string(frames / 60) + " s of play), last on the scene \"" +
                    world.SceneName() + "\".\n";
  if (levels_.empty()) {
    out += "No level played.\n";
  } else {
    // The set is ordered, so its ends are the lowest and highest level: 3 and 7 alone print "2 (3
    // to 7)".
    std::int32_t first = *levels_.begin(), last = *levels_.rbegin();
    out += "Levels played: " + std::to_string(levels_.size()) + " (" +
           (first == last ? "level " + std::to_string(first)
                          : std::to_string(first) + " to " + std::to_string(last)) +
           "), " + std::to_string(completed_) + " completed, " + std::to_string(lost_) + " lost.\n";
  }
  const engine::PrefStore& prefs = world.Prefs();
  const helix::GameManager3* level = helix::GameManager3::instance.Get();
  // During play the score comes from the live level, elsewhere from the preference store.
  if (world.SceneName() == helix::kGameScene && level) {
    out += "Score: " + std::to_string(level->score) + " on level " +
           std::to_string(helix::GameManager3::currentLevelIndex) + ".";
  } else {
    out += "Last game's score: " + std::to_string(prefs.GetInt(helix::prefs::kScore, 0)) + ".";
  }
  out += " Best score: " + std::to_string(prefs.GetInt(helix::prefs::kBestScore, 0)) + ".\n";
  return out;
}

}  // namespace sim
