#pragma once
// The game in a window, as `helix` and `helix-dev` both run it: the command line, the host with
// its window, the player's loop, the screenshot and figures at the end, and the new start after a
// change of language. What helix-dev adds (a script played in place of the player) comes in
// through ScriptedPlay, so that nothing of the scripted play is linked into helix.
#include <string>

#include "app/Options.h"

namespace engine {
class GameHost;
class GameWindow;
}  // namespace engine

namespace helix::app {

/// A script played in place of the player (helix-dev's --script).
class ScriptedPlay {
 public:
  virtual ~ScriptedPlay() = default;
  /// Reads and checks the script in `file` before anything opens; false with the message (not
  /// yet carrying the program's name) in `error`.
  virtual bool Load(const std::string& file, std::string& error) = 0;
  /// Plays the loaded script on the started game, each frame shown in `window` and the run ended
  /// by its `--frames`; returns the exit status.
  virtual int Play(engine::GameHost& host, engine::GameWindow& window, const Options& options) = 0;
};

/// The whole program: helix when `scripted` is null, else helix-dev, which plays through it the
/// script its command line gives. Parses the command line as that program takes it, plays, and
/// starts the game again when it asked to be (a new language). Returns the exit status: 0 done,
/// 1 the game could not start, 2 a bad command line or script.
int RunWindowGame(int argc, char** argv, ScriptedPlay* scripted);

}  // namespace helix::app
