// helix-dev: the developers' build of the window game. It is helix with the script language on
// top: `--script FILE` plays the script in the window (each frame drawn as it runs, the dumps on
// standard output) and `--screenshot OUT.png` keeps the last frame. Window tests, screenshots and
// the window benchmark run it; players run helix.
#include <iostream>
#include <utility>

#include "app/WindowGame.h"
#include "automation/ScriptPlayer.h"
#include "engine/app/sdl/GameWindow.h"
#include "engine/scene/World.h"

namespace {

class WindowScript final : public helix::app::ScriptedPlay {
 public:
  bool Load(const std::string& file, std::string& error) override {
    std::string text;
    if (!sim::ReadScriptFile(file, text, error)) return false;
    script_ = sim::ParseScript(text);
    error = script_.error;
    return script_.ok();
  }

  int Play(engine::GameHost& host, engine::GameWindow& window, const helix::app::Options& options) override {
    long long framesShown = 0;
    sim::PlayerOptions play;
    play.program = helix::app::ProgramName(helix::app::Program::kDeveloper);
    play.afterFrame = [&](engine::World& world) {
      ++framesShown;
      bool open = window.Show();
      if (!open || (options.frames > 0 && framesShown >= options.frames)) world.GetPlatform().Quit();
    };
    sim::ScriptPlayer player(host, std::move(play), std::cout, std::cerr);
    return player.Run(script_.steps);
  }

 private:
  sim::ParsedScript script_;
};

}  // namespace

int main(int argc, char** argv) {
  WindowScript script;
  return helix::app::RunWindowGame(argc, argv, &script);
}
