// The monkey: seeded random play across every scene it reaches, to shake out crashes, hangs and
// states the scripted tests never visit.
//
// Each step is one the script language has, chosen at random: taps anywhere, drags from a nudge
// to absurd distances, the back key, a trip to the background and back, platform and language
// changes, autoplay, the games-services client's answers, and presses of whichever buttons are
// shown and can be pressed. A button that quits the game is pressed like any other; the monkey
// then relaunches the game (as a player starting it again would) and goes on. Now and then it
// also ends the game and starts it in another of its scenes, as a player can with --scene: the
// stage map and the tilt scene are reached no other way, and from there their buttons lead on.
// Every step goes to the engine log as "monkey: STEP", written so that the lines after
// "monkey: " replay as a script.
#include <array>
#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/LocalGamesServices.h"
#include "game/SceneNames.h"
#include "services/GamesClient.h"
#include "tools/sim/Runner.h"

namespace sim {

namespace {

// System languages a phone may report: the game's thirty and a few it has no table for.
constexpr std::array<const char*, 36> kLanguages = {
    "en", "ja", "ko", "ar", "cs", "da", "de", "el", "es", "fi", "fr", "he",
    "hi", "hr", "hu", "id", "it", "nl", "no", "pl", "pt", "ro", "ru", "sk",
    "sv", "th", "tr", "vi", "zh-CN", "zh-TW", "zh", "sr", "xx", "en-US", "pt-BR", "C"};
// Drag distances in reference pixels: a nudge, a swipe, and what no finger could do.
constexpr std::array<float, 9> kDragDistances = {3, 40, 300, 1200, 5000, 1e5f, 1e8f, 1e12f, 3e38f};

class Monkey {
 public:
  Monkey(std::uint64_t seed, bool servicesStep) : rng_(seed), servicesStep_(servicesStep) {}

  std::uint64_t Below(std::uint64_t n) { return n == 0 ? 0 : rng_() % n; }

  // Once in a while (about every 150 steps), the scene to start the game again in.
  std::string Relaunch(const std::vector<std::string>& scenes) {
    if (Below(150) != 0 || scenes.size() < 2) return {};
    return scenes[static_cast<std::size_t>(Below(scenes.size()))];
  }
  float Between(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(static_cast<double>(rng_() >> 11) * 0x1.0p-53);
  }

  Step Next(const std::vector<std::string>& pressable) {
    Step s;
    // Weights: presses lead the monkey through the screens; the rest shakes each screen.
    std::uint64_t roll = Below(100);
    if (roll < 35 && !pressable.empty()) {
      s.kind = StepKind::kPress;
      s.word = pressable[static_cast<std::size_t>(Below(pressable.size()))];
    } else if (roll < 55) {
      s.kind = StepKind::kTap;
      s.x = static_cast<float>(Below(1080));
      s.y = static_cast<float>(Below(1920));
    } else if (roll < 70) {
      s.kind = StepKind::kDrag;
      float distance = kDragDistances[static_cast<std::size_t>(Below(kDragDistances.size()))];
      s.x = Below(2) == 0 ? distance : -distance;
      s.count = 1 + static_cast<int>(Below(40));
    } else if (roll < 80) {
      s.kind = StepKind::kFrames;
      s.count = 1 + static_cast<int>(Below(90));
    } else if (roll < 85) {
      s.kind = StepKind::kBack;
    } else if (roll < 89) {
      s.kind = background_ ? StepKind::kForeground : StepKind::kBackground;
      background_ = !background_;
    } else if (roll < 92) {
      s.kind = StepKind::kPlatform;
      s.word = Below(2) == 0 ? "android" : "desktop";
    } else if (roll < 95) {
      s.kind = StepKind::kLang;
      s.word = kLanguages[static_cast<std::size_t>(Below(kLanguages.size()))];
    } else if (roll < 97) {
      s.kind = StepKind::kBot;
      s.word = std::array<const char*, 3>{"win", "lose", "off"}[static_cast<std::size_t>(Below(3))];
    } else if (roll < 98 && servicesStep_) {
      s.kind = StepKind::kServices;
      s.word = std::array<const char*, 3>{"ok", "fail", "cancel"}[static_cast<std::size_t>(Below(3))];
    } else {
      s.kind = StepKind::kTilt;
      s.x = Between(-1, 1);
      s.y = Between(-1, 1);
      s.z = Between(-1, 1);
    }
    return s;
  }

 private:
  std::mt19937_64 rng_;
  bool servicesStep_;  // the games-services client of the run is the local one, which can be told
  bool background_ = false;
};

std::string Text(const Step& s) {
  std::ostringstream out;
  switch (s.kind) {
    case StepKind::kFrames: out << "frames " << s.count; break;
    case StepKind::kPress: out << "press " << s.word; break;
    case StepKind::kCall: out << "call " << s.word; break;
    case StepKind::kTap: out << "tap " << s.x << " " << s.y; break;
    case StepKind::kDrag: out << "drag " << s.x << " " << s.count; break;
    case StepKind::kBack: out << "back"; break;
    case StepKind::kBackground: out << "background"; break;
    case StepKind::kForeground: out << "foreground"; break;
    case StepKind::kTilt: out << "tilt " << s.x << " " << s.y << " " << s.z; break;
    case StepKind::kLang: out << "lang " << s.word; break;
    case StepKind::kPlatform: out << "platform " << s.word; break;
    case StepKind::kBot: out << "bot " << s.word; break;
    case StepKind::kServices: out << "services " << s.word; break;
    case StepKind::kPages: out << "pages " << s.word; break;
    case StepKind::kRecord: out << "record " << s.word; break;
    case StepKind::kReplay: out << "replay " << s.word; break;
    case StepKind::kDump: out << "dump"; break;
  }
  return out.str();
}

}  // namespace

int Runner::RunMonkey(std::uint64_t monkeySeed, long long frames) {
  Monkey monkey(monkeySeed,
                dynamic_cast<engine::LocalGamesServices*>(&helix::GamesClient(GetWorld())) != nullptr);
  long long done = 0;
  long long steps = 0;
  int relaunches = 0;
  std::set<std::string> scenes;
  std::set<std::string> pressed;
  std::vector<std::string> startScenes;
  for (std::string_view name : {helix::kMainScene, helix::kGameScene, helix::kStageScene, helix::kTiltScene})
    if (GetWorld().HasScene(std::string(name))) startScenes.emplace_back(name);
  GetWorld().GetLog().Info("monkey: seed " + std::to_string(monkeySeed) + ", " +
                        std::to_string(frames) + " frames");
  while (done < frames) {
    // Stopped from outside (SIGTERM, Ctrl-C): end the way a quit does.
    if (Stopping() && !GetWorld().GetPlatform().QuitRequested()) break;
    scenes.insert(GetWorld().SceneName());
    if (std::string scene = monkey.Relaunch(startScenes); !scene.empty()) {
      ++relaunches;
      if (!Relaunch(scene)) return kExitFailure;
      GetWorld().GetLog().Info("monkey: the game ended and was started in " + scene +
                               ", as with --scene " + scene);
      scenes.insert(GetWorld().SceneName());
    }
    Step step = monkey.Next(PressableOperations());
    step.line = static_cast<int>(steps + 1);
    GetWorld().GetLog().Info("monkey: " + Text(step));
    long long before = GetWorld().FrameNumber();
    // Every step was chosen to be possible, so a refusal is a fault of the runner or the game.
    if (!Execute(step)) return kExitBadScript;
    if (step.kind == StepKind::kPress) pressed.insert(step.word);
    done += GetWorld().FrameNumber() - before;
    ++steps;
    if (GetWorld().GetPlatform().QuitRequested()) {
      ++relaunches;
      long long frame = GetWorld().FrameNumber();
      out_ << Dump().Dump() << "\n";
      if (!Relaunch()) return kExitFailure;
      GetWorld().GetLog().Info("monkey: the game quit at frame " + std::to_string(frame) +
                            "; started it again");
    }
    if (steps % kMonkeyDumpSteps == 0) out_ << Dump().Dump() << "\n";
  }
  scenes.insert(GetWorld().SceneName());
  std::string visited, buttons;
  for (const std::string& s : scenes) visited += (visited.empty() ? "" : ",") + s;
  for (const std::string& p : pressed) buttons += (buttons.empty() ? "" : ",") + p;
  GetWorld().GetLog().Info("monkey: done: " + std::to_string(steps) + " steps, " +
                        std::to_string(done) + " frames, " + std::to_string(relaunches) +
                        " relaunches; scenes " + visited + "; pressed " + buttons);
  Finish();
  out_ << Dump().Dump() << "\n";
  out_.flush();
  return kExitOk;
}

}  // namespace sim
