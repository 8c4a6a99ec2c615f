// The window game's run, shared by helix and helix-dev (see WindowGame.h).
#include "app/WindowGame.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/app/GameHost.h"
#include "engine/app/sdl/GameWindow.h"
#include "engine/app/sdl/SdlSession.h"
#include "engine/app/sdl/WindowMode.h"
#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/core/Quote.h"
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
#endif

namespace helix::app {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitCannotStart = 1;
constexpr int kExitBadCommand = 2;

// `startAgain` becomes true when the game ended asking to be started again (a new language).
int Run(int argc, char** argv, Program program, ScriptedPlay* scripted, bool& startAgain) {
  const std::string name = ProgramName(program);
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, program, options, error)) {
    std::cerr << name << ": " << error << "\n" << Usage(program);
    return kExitBadCommand;
  }
  if (options.help) {
    std::cout << Usage(program);
    return 0;
  }
  // Only helix-dev takes a --script (ParseOptions refuses it to helix).
  bool scriptedRun = !options.script.empty();
  if (scriptedRun && !scripted->Load(options.script, error)) {
    std::cerr << name << ": " << error << "\n";
    return kExitBadCommand;
  }
  // Said before the run rather than after it: a pipe or a device in the screenshot's place would
  // hold the game at the end waiting for a reader, or take a picture nobody keeps.
  if (!options.screenshot.empty()) {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(options.screenshot, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
      std::cerr << name << ": cannot write the screenshot "
                << engine::Quote(options.screenshot, engine::kQuotedPathBytes)
                << ": it is not a regular file\n";
      return kExitBadCommand;
    }
  }

  engine::SdlSession sdl;
  if (!sdl.Ok()) {
    std::cerr << name << ": cannot start the display: " << sdl.Error() << "\n";
    return kExitCannotStart;
  }

  // The user's data folder holds the preference store and the log.
#ifdef __ANDROID__
  // The app's own folder; the resources are the packed assets; the game fills the screen.
  AndroidApp android;
  std::filesystem::path data = AndroidApp::DataFolder();
  std::filesystem::path defaultPrefs = data.empty() ? data : data / "prefs.sqlite";
  if (options.resources.empty()) options.resources = AndroidApp::kResourceFolder;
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
  run.seed = options.seed.value_or(scriptedRun ? 1 : engine::Random::ClockSeed());
  run.prefsFile = options.prefsFile.value_or(scriptedRun ? std::string() : defaultPrefs.string());
  if (!defaultPrefs.empty()) run.logFile = defaultPrefs.parent_path() / "helix.log";
  run.reduceMotion = options.reduceMotion;

  engine::GameWindowOptions windowOptions;
  windowOptions.window.width = options.width;
  windowOptions.window.height = options.height;
  windowOptions.window.vsync = options.vsync && !scriptedRun;
  windowOptions.window.fullScreen = engine::StartsFullScreen(
      {.playerFullScreen = options.fullScreen, .sizeGiven = options.width > 0, .scripted = scriptedRun});
  windowOptions.playerFullScreen = options.fullScreen;
  windowOptions.followGameFullScreen = options.platform == engine::RuntimePlatform::kAndroid;
  windowOptions.pace = options.vsync && !scriptedRun;
  windowOptions.openUrls = !scriptedRun;
  // A later start takes its linked programs from here instead of compiling them. Scripted runs
  // (tests, screenshots) compile, as a first start does, and leave the player's cache alone.
#ifdef __ANDROID__
  if (!data.empty()) windowOptions.programCache = data / "programs";
  windowOptions.safeArea = &AndroidApp::SafeArea;
#else
  if (!scriptedRun) windowOptions.programCache = engine::ProgramCache::DefaultFolder("helix");
#endif

  std::unique_ptr<engine::GameWindow> window;
  bool windowFailed = false;
  run.prepareWorld = [&](engine::World& world) {
#ifdef __ANDROID__
    android.Prepare(world);
    if (auto fonts = AndroidApp::UnpackFonts(world); !fonts.empty()) windowOptions.fontFolders = {fonts};
#endif
    world.GetSystem<engine::AudioSystem>().SetBackend(engine::MakeAudioBackend(world));
    windowOptions.textLanguage = world.GetPlatform().SystemLanguage();
    window = engine::GameWindow::Open(windowOptions, world.GetLog());
    windowFailed = !window || !window->Attach(world);
  };

  int status = kExitOk;
  engine::GameHost host(helix::Game(), std::move(run));
  bool started = host.Start();
  if (!started || windowFailed) {
    if (!started) std::cerr << name << ": no scene named " << engine::Quote(host.StartScene()) << "\n";
    if (windowFailed) std::cerr << name << ": the game window could not be opened\n";
    if (window) window->Detach();
    return kExitCannotStart;
  }
  window->Attach(host);
  // The rules put a language picked on the menu before the device's: a --lang that asks for
  // another would otherwise be passed over without a word.
  if (options.lang)
    if (const LanguageInfo* picked =
            PickShownInstead(host.GetWorld().Prefs().GetInt(prefs::kLanguageStats, 0), *options.lang))
      std::cerr << name << ": --lang " << *options.lang << " is set aside: " << picked->english
                << " was picked on the menu, and a pick comes first (the menu's language panel"
                << " changes it)\n";
  if (scriptedRun) {
    status = scripted->Play(host, *window, options);
  } else {
    for (long long n = 0; window->Step();)
      if (options.frames > 0 && ++n >= options.frames) break;
    // However play ended (the window closed, the game quit, SIGTERM through SDL's quit event,
    // the frame limit), what the game wrote in memory is saved.
    host.End();
    // A scripted run ends with its script, restart or not; played, the game starts again once
    // this one has ended in good order (see RunWindowGame).
    startAgain = host.GetWorld().GetPlatform().RestartRequested();
  }
  if (!options.screenshot.empty() && !window->Screenshot(options.screenshot)) {
    std::cerr << name << ": cannot write the screenshot "
              << engine::Quote(options.screenshot, engine::kQuotedPathBytes) << "\n";
    if (status == kExitOk) status = kExitCannotStart;
  }
#ifndef __ANDROID__
  if (options.stats) std::cout << StatsLine(*window) << "\n";
#endif
  // The renderer goes while the world it draws is still there.
  window->Detach();
  return status;
}

}  // namespace

int RunWindowGame(int argc, char** argv, ScriptedPlay* scripted) {
  engine::startup::Record();
  const Program program = scripted ? Program::kDeveloper : Program::kPlayer;
  bool startAgain = false;
  int status = Run(argc, argv, program, scripted, startAgain);
#ifndef __ANDROID__
  // Everything of the run is gone by now (the store saved and closed, the window and the sound
  // device given back): the same program starts in its place, with the same options.
  if (startAgain) {
    std::cerr << ProgramName(program) << ": starting again\n";
    StartAgain(argv);
    std::cerr << ProgramName(program) << ": cannot start again (" << std::strerror(errno)
              << "); start the game yourself to see the new language\n";
  }
#endif
  return status;
}

}  // namespace helix::app
