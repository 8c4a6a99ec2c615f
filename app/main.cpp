// helix: the game in a window. Without a script it plays until the player quits; with
// `--script FILE` the script language drives it, every frame drawn as it runs, and
// `--screenshot OUT.png` keeps the last frame.
#include <SDL_main.h>  // on Android, SDL's Java side starts the game through this main

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/Options.h"
#include "engine/app/GameHost.h"
#include "engine/app/sdl/GameWindow.h"
#include "engine/app/sdl/SdlSession.h"
#include "engine/app/sdl/WindowMode.h"
#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/core/Random.h"
#include "engine/core/Startup.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/gl/ProgramCache.h"
#include "engine/scene/World.h"
#include "localisation/Languages.h"
#include "scenes/Game.h"
#include "game/PrefKeys.h"
#ifdef __ANDROID__
#include "app/AndroidApp.h"
#else
#include "app/Restart.h"
#include "app/Stats.h"
#include "automation/ScriptPlayer.h"
#endif

namespace {

constexpr int kExitOk = 0;
constexpr int kExitCannotStart = 1;
constexpr int kExitBadCommand = 2;

std::string NoSuchScene(const std::string& name) {
#ifdef __ANDROID__
  return "no scene named " + name;
#else
  return "no scene named " + sim::Quote(name);
#endif
}

// `startAgain` becomes true when the game ended asking to be started again (a new language).
int Run(int argc, char** argv, bool& startAgain) {
  helix::app::Options options;
  std::string error;
  if (!helix::app::ParseOptions(argc, argv, options, error)) {
    std::cerr << "helix: " << error << "\n" << helix::app::kUsage;
    return kExitBadCommand;
  }
  if (options.help) {
    std::cout << helix::app::kUsage;
    return 0;
  }
  bool scripted = !options.script.empty();
#ifdef __ANDROID__
  if (scripted) {
    std::cerr << "helix: the phone plays no scripts\n";
    return kExitBadCommand;
  }
#else
  sim::ParsedScript script;
  if (scripted) {
    std::string text;
    if (!sim::ReadScriptFile(options.script, text, error)) {
      std::cerr << "helix: " << error << "\n";
      return kExitBadCommand;
    }
    script = sim::ParseScript(text);
    if (!script.ok()) {
      std::cerr << "helix: " << script.error << "\n";
      return kExitBadCommand;
    }
  }
  // Said before the run rather than after it: a pipe or a device in the screenshot's place would
  // hold the game at the end waiting for a reader, or take a picture nobody keeps.
  if (!options.screenshot.empty()) {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(options.screenshot, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
      std::cerr << "helix: cannot write the screenshot "
                << sim::Quote(options.screenshot, sim::kQuotedPathBytes)
                << ": it is not a regular file\n";
      return kExitBadCommand;
    }
  }
#endif

  engine::SdlSession sdl;
  if (!sdl.Ok()) {
    std::cerr << "helix: cannot start the display: " << sdl.Error() << "\n";
    return kExitCannotStart;
  }

  // The user's data folder holds the preference store and the log.
#ifdef __ANDROID__
  // The app's own folder; the resources are the packed assets; the game fills the screen.
  helix::app::AndroidApp android;
  std::filesystem::path data = helix::app::AndroidApp::DataFolder();
  std::filesystem::path defaultPrefs = data.empty() ? data : data / "prefs.sqlite";
  if (options.resources.empty()) options.resources = helix::app::AndroidApp::kResourceFolder;
  options.platform = engine::RuntimePlatform::kAndroid;
  if (!options.fullScreen) options.fullScreen = true;
#else
  std::filesystem::path defaultPrefs = engine::DefaultPrefsPath("helix");
#endif
  engine::GameHostOptions run;
  run.scene = options.scene;
  run.resources = options.resources;
  run.platform = options.platform;
  // The plain lines go to the log file (and the terminal with --verbose), the errors always to
  // the terminal too: a start-up failure must say why even where there is no log file to look in.
  run.echo = options.verbose ? engine::LogEcho::kAll : engine::LogEcho::kErrors;
  run.lang = options.lang.value_or(engine::Platform::LanguageFromEnvironment());
  // A script replays the same way every time, as it does in helix-sim.
  run.seed = options.seed.value_or(scripted ? 1 : engine::Random::ClockSeed());
  run.prefsFile = options.prefsFile.value_or(scripted ? std::string() : defaultPrefs.string());
  if (!defaultPrefs.empty()) run.logFile = defaultPrefs.parent_path() / "helix.log";
  run.reduceMotion = options.reduceMotion;

  engine::GameWindowOptions windowOptions;
  windowOptions.window.width = options.width;
  windowOptions.window.height = options.height;
  windowOptions.window.vsync = options.vsync && !scripted;
  windowOptions.window.fullScreen = engine::StartsFullScreen(
      {.playerFullScreen = options.fullScreen, .sizeGiven = options.width > 0, .scripted = scripted});
  windowOptions.playerFullScreen = options.fullScreen;
  windowOptions.followGameFullScreen = options.platform == engine::RuntimePlatform::kAndroid;
  windowOptions.pace = options.vsync && !scripted;
  windowOptions.openUrls = !scripted;
  // A later start takes its linked programs from here instead of compiling them. Scripted runs
  // (tests, screenshots) compile, as a first start does, and leave the player's cache alone.
#ifdef __ANDROID__
  if (!data.empty()) windowOptions.programCache = data / "programs";
  windowOptions.safeArea = &helix::app::AndroidApp::SafeArea;
#else
  if (!scripted) windowOptions.programCache = engine::ProgramCache::DefaultFolder("helix");
#endif

  std::unique_ptr<engine::GameWindow> window;
  bool windowFailed = false;
  run.prepareWorld = [&](engine::World& world) {
#ifdef __ANDROID__
    android.Prepare(world);
    if (auto fonts = helix::app::AndroidApp::UnpackFonts(world); !fonts.empty())
      windowOptions.fontFolders = {fonts};
#endif
    world.GetSystem<engine::AudioSystem>().SetBackend(engine::MakeAudioBackend(world));
    window = engine::GameWindow::Open(windowOptions, world.GetLog());
    windowFailed = !window || !window->Attach(world);
  };

  int status = kExitOk;
  engine::GameHost host(helix::Game(), std::move(run));
  bool started = host.Start();
  if (!started || windowFailed) {
    if (!started) std::cerr << "helix: " << NoSuchScene(host.StartScene()) << "\n";
    if (windowFailed) std::cerr << "helix: the game window could not be opened\n";
    if (window) window->Detach();
    return kExitCannotStart;
  }
  window->Attach(host);
  // The rules put a language picked on the menu before the device's: a --lang that asks for
  // another would otherwise be passed over without a word.
  if (options.lang)
    if (const helix::LanguageInfo* picked = helix::PickShownInstead(
            host.GetWorld().Prefs().GetInt(helix::prefs::kLanguageStats, 0), *options.lang))
      std::cerr << "helix: --lang " << *options.lang << " is set aside: " << picked->english
                << " was picked on the menu, and a pick comes first (the menu's language panel"
                << " changes it)\n";
  if (scripted) {
#ifndef __ANDROID__
    long long framesShown = 0;
    sim::PlayerOptions play;
    play.program = "helix";
    play.afterFrame = [&](engine::World& world) {
      ++framesShown;
      bool open = window->Show();
      if (!open || (options.frames > 0 && framesShown >= options.frames)) world.GetPlatform().Quit();
    };
    sim::ScriptPlayer player(host, std::move(play), std::cout, std::cerr);
    status = player.Run(script.steps);
#endif
  } else {
    for (long long n = 0; window->Step();)
      if (options.frames > 0 && ++n >= options.frames) break;
    // However play ended (the window closed, the game quit, SIGTERM through SDL's quit event,
    // the frame limit), what the game wrote in memory is saved.
    host.End();
    // A scripted run ends with its script, restart or not; played, the game starts again once
    // this one has ended in good order (see main).
    startAgain = host.GetWorld().GetPlatform().RestartRequested();
  }
#ifndef __ANDROID__
  if (!options.screenshot.empty() && !window->Screenshot(options.screenshot)) {
    std::cerr << "helix: cannot write the screenshot "
              << sim::Quote(options.screenshot, sim::kQuotedPathBytes) << "\n";
    if (status == kExitOk) status = kExitCannotStart;
  }
  if (options.stats) std::cout << helix::app::StatsLine(*window) << "\n";
#endif
  // The renderer goes while the world it draws is still there.
  window->Detach();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  engine::startup::Record();
  bool startAgain = false;
  int status = Run(argc, argv, startAgain);
#ifndef __ANDROID__
  // Everything of the run is gone by now (the store saved and closed, the window and the sound
  // device given back): the same program starts in its place, with the same options.
  if (startAgain) {
    std::cerr << "helix: starting again\n";
    helix::app::StartAgain(argv);
    std::cerr << "helix: cannot start again (" << std::strerror(errno)
              << "); start the game yourself to see the new language\n";
  }
#endif
  return status;
}
