/*
 * Turns the command line into an Options value and holds the usage text, both varying with the
 * program that asks. ParseOptions walks the arguments once, left to right, writing straight into
 * the caller's Options, and stops at the first bad one with a message. Number does the strict
 * numeric parsing for seeds, frame counts and sizes.
 */
#include "app/Options.h"

#include <charconv>

#include "engine/core/Quote.h"

namespace helix::app {

const char* ProgramName(Program program) {
  return program == Program::kDeveloper ? "helix-dev" : "helix";
}

std::string Usage(Program program) {
  bool dev = program == Program::kDeveloper;
  // Lines the continuation up under the first option: 8 is "usage: " plus the space after the
  // name, so helix indents by 13 and helix-dev by 17.
  std::string indent(std::string(ProgramName(program)).size() + 8, ' ');
  std::string usage = std::string("usage: ") + ProgramName(program) +
                      " [--scene NAME] [--prefs FILE] [--resources DIR] [--seed N] [--lang CODE]\n" +
                      indent + "[--platform desktop|android] [--windowed | --fullscreen] [--size WxH]\n" +
                      indent + "[--frames N] [--no-vsync] [--stats] [--verbose] [--reduce-motion]\n";
  if (dev) usage += indent + "[--script FILE] [--screenshot OUT.png]\n";
  usage +=
      "Plays the game in a window until it is closed. --frames stops after that many frames;\n"
      "--stats prints frame times, draw calls, the first frame's time and peak memory as one\n"
      "JSON line. F11 or Alt+Enter switches full screen.\n"
      "The log is kept in the user data folder (helix.log beside the preferences); its plain\n"
      "lines reach standard error only with --verbose, its errors always.\n"
      "--lang sets the system language; a language picked on the menu is shown instead.\n"
      "--reduce-motion turns the interface's motion into cuts and keeps effects small.\n";
  if (dev) {
    usage +=
        "With --script the runner's script language drives the game instead (each frame drawn as\n"
        "it runs), with the runner's defaults: seed 1 and preferences in memory only unless given;\n"
        "its dump steps print on standard output. --screenshot writes the last frame as a PNG.\n"
        "The script language is the headless runner's (helix-sim); its --help lists the steps.\n";
  } else {
    usage +=
        "Scripted runs and screenshots (--script, --screenshot) are helix-dev's, the developers'\n"
        "build of the game, built beside helix.\n";
  }
  return usage;
}

namespace {

// Accepts the text only if from_chars consumes all of it: "12" passes, while "12x", "", " 12",
// "+12" and a value too large for T fail. A rejected "12x" has still stored 12 in `out`, so
// callers must not use it after a failure.
template <class T>
bool Number(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// On failure `o` keeps whatever the earlier arguments set, so it is usable only after true. A
// repeated option overwrites the earlier one, and --help does not end the walk: a bad argument
// after it still fails.
bool ParseOptions(int argc, char** argv, Program program, Options& o, std::string& error) {
  // Values are quoted back as helix-sim quotes them: escapes keep a terminal from obeying
  // control characters or broken UTF-8 in them.
  auto fail = [&error](std::string message) {
    error = std::move(message);
    return false;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& out) {
      // Takes the next argument whatever it looks like, so "--scene --stats" names a scene
      // "--stats". Advancing `i` keeps the loop from reading the value as an option.
      if (i + 1 >= argc) return fail(arg + " needs a value");
      out = argv[++i];
      return true;
    };
    std::string v;
    // Must come before the chain below, which accepts both options without asking which program is
    // running.
    if (program == Program::kPlayer && (arg == "--script" || arg == "--screenshot"))
      return fail(arg + " is a developer's option: helix-dev, the developers' build of the game " +
                  "(beside helix), has it");
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--windowed" || arg == "--fullscreen") {
      // Assigned only when one of the two is given, so an unset fullScreen still means the player
      // did not choose; the last one given wins.
      o.fullScreen = arg == "--fullscreen";
    } else if (arg == "--no-vsync") {
      o.vsync = false;
    } else if (arg == "--stats") {
      o.stats = true;
    } else if (arg == "--verbose") {
      o.verbose = true;
    } else if (arg == "--quiet") {
      // The plain log lines stay off the terminal already; kept for the scripts that still ask.
      o.verbose = false;
    } else if (arg == "--reduce-motion") {
      o.reduceMotion = true;
    } else if (arg == "--scene" || arg == "--prefs" || arg == "--resources" || arg == "--seed" ||
               arg == "--lang" || arg == "--platform" || arg == "--size" || arg == "--script" ||
               arg == "--screenshot" || arg == "--frames") {
      // The message is already in `error`, set by `value` through `fail`.
      if (!value(v)) return false;
      if (arg == "--scene") o.scene = v;
      if (arg == "--prefs") o.prefsFile = v;
      if (arg == "--resources") o.resources = v;
      if (arg == "--lang") o.lang = v;
      if (arg == "--script") o.script = v;
      if (arg == "--screenshot") o.screenshot = v;
      if (arg == "--seed") {
        // Parsed into a local first, because o.seed must stay unset unless a whole valid number
        // was read.
        std::uint64_t seed = 0;
        if (!Number(v, seed)) return fail("malformed seed " + engine::Quote(v));
        o.seed = seed;
      }
      // The count is signed, so "-5" parses and has to be refused by the second test; 0 passes and
      // means no limit.
      if (arg == "--frames" && (!Number(v, o.frames) || o.frames < 0))
        return fail("malformed frame count " + engine::Quote(v));
      if (arg == "--platform") {
        if (v == "android") {
          o.platform = engine::RuntimePlatform::kAndroid;
        } else if (v == "desktop") {
          o.platform = engine::RuntimePlatform::kDesktop;
        } else {
          return fail("platform must be desktop or android, not " + engine::Quote(v));
        }
      }
      if (arg == "--size") {
        // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2",
        // which Number refuses. "540x" fails on its empty height. A typed 0 is refused as well,
        // since 0 in Options stands for a size not given.
        auto x = v.find('x');
        if (x == std::string::npos || !Number(v.substr(0, x), o.width) ||
            !Number(v.substr(x + 1), o.height) || o.width <= 0 || o.height <= 0)
          return fail("size must be WIDTHxHEIGHT, as in 540x960, not " + engine::Quote(v));
      }
    } else {
      return fail("unknown option " + engine::Quote(arg));
    }
  }
  return true;
}

}  // namespace helix::app
