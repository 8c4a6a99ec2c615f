/*
 * Plays a parsed script against a game host and reports the state of its world as JSON. Run walks
 * the steps and Execute carries out one; steps that need time or input build an InputFrame from
 * Idle and pass it to RunFrame, the one place here where the host advances. Pointer position, tilt
 * and bot mode persist between steps, so what a step does can depend on those before it. A stop or
 * quit is checked before each frame and each step, and Run ends the host once on its way out.
 * DumpWorld fills in the engine's part before the game adds its own sections.
 */
#include "automation/ScriptPlayer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/scene/World.h"
#include "engine/services/LocalGamesServices.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "runs/RunCode.h"
#include "runs/RunSystem.h"
#include "services/GamesClient.h"

namespace sim {

namespace {
// Simulated time, not measured time: "frames 90" advances the game by 1.5 s however long the
// machine takes, which keeps a script repeatable.
constexpr double kFrameSeconds = 1.0 / 60.0;

// Installed as the platform's URL opener by "pages fail"; returning false reports the page as not
// opened.
bool RefusePage(const std::string&) { return false; }

// A run's text from a file: a regular file no longer than the longest run's text, its
// surrounding white space dropped.
bool ReadRunFile(const std::string& file, std::string& text, std::string& error) {
  // With an error code the filesystem calls report failure instead of throwing, so a missing file
  // simply counts as not regular.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "cannot read the run " + Quote(file) + ": it is not a file";
    return false;
  }
  // Four characters of text for every three bytes, one more group for a remainder, and 64
  // characters to spare. A limit of 300 bytes would allow (100 + 1) * 4 + 64 = 468.
  constexpr std::uintmax_t kMaxBytes = (helix::kMaxRunBytes / 3 + 1) * 4 + 64;
  // On failure file_size returns the largest uintmax_t, so a file that vanished after the check
  // above is turned away here as well.
  if (std::filesystem::file_size(file, ec) > kMaxBytes) {
    error = "cannot read the run " + Quote(file) + ": it is longer than any run";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // A failed open shows up in `in`. An empty file sets the fail bit on `bytes` instead, so it
  // passes and yields empty text, left for the run parser to judge.
  if (!in) {
    error = "cannot read the run " + Quote(file);
    return false;
  }
  text = bytes.str();
  std::size_t begin = text.find_first_not_of(" \t\r\n");
  std::size_t end = text.find_last_not_of(" \t\r\n");
  // Text of white space alone gives npos, for which substr would throw, hence the separate case.
  // For " ab\n" begin is 1 and end is 2, so two characters are kept.
  text = begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
  return true;
}
}  // namespace

// The streams are held by reference and must outlive the player.
ScriptPlayer::ScriptPlayer(engine::GameHost& host, PlayerOptions options, std::ostream& out,
                           std::ostream& err)
    : host_(host), options_(std::move(options)), out_(out), err_(err) {}

// A frame with no press and no movement: the pointer rests where the last frame left it and the
// tilt stays in force. Other inputs start from this, so they need to set only what differs.
engine::InputFrame ScriptPlayer::Idle() const {
  engine::InputFrame in;
  in.pointerX = pointerX_;
  in.pointerY = pointerY_;
  in.tilt = tilt_;
  return in;
}

bool ScriptPlayer::Stopping() const {
  return (options_.stopRequested && options_.stopRequested()) ||
         host_.GetWorld().GetPlatform().QuitRequested();
}

// Drops the lasting effects of earlier "bot" and "tilt" steps. The pointer position is kept.
void ScriptPlayer::Forget() {
  bot_ = BotMode::kOff;
  tilt_ = {};
}

void ScriptPlayer::RunFrame(engine::InputFrame input) {
  // A quit takes effect at the end of the frame that asked for it, as it does in the window.
  if (Stopping()) return;
  // The bot comes before the pointer is stored, so the position remembered is that of the input
  // the host receives.
  if (bot_ != BotMode::kOff) DriveBot(bot_, GetWorld(), input);
  pointerX_ = input.pointerX;
  pointerY_ = input.pointerY;
  host_.Frame(input, kFrameSeconds);
  if (options_.afterFrame) options_.afterFrame(GetWorld());
}

// Press and release need a frame each. The release repeats the position because a bot may have
// left the pointer elsewhere. The result is true even if a stop kept one of the frames from
// running.
bool ScriptPlayer::Tap(float x, float y) {
  engine::InputFrame press = Idle();
  press.pointerDown = true;
  press.pointerX = x;
  press.pointerY = y;
  RunFrame(press);
  engine::InputFrame release = Idle();
  release.pointerX = x;
  release.pointerY = y;
  RunFrame(release);
  return true;
}

// With `shownFirst`, a shown button beats an earlier hidden one: for hidden A and then shown B,
// true gives B and false gives A. If all are hidden the first is still returned, which lets
// FindPressable say "hidden" rather than "no button". Null means that none is bound.
engine::Button* ScriptPlayer::FirstBound(const std::string& operation, bool shownFirst) {
  // Creation order; a tap can only reach a shown button, so `press` looks for one of those first.
  engine::Button* first = nullptr;
  for (engine::GameObject* o : GetWorld().Objects()) {
    if (o->IsRemoved() || o->IsTemplate()) continue;
    for (const auto& c : o->Components()) {
      auto* b = dynamic_cast<engine::Button*>(c.get());
      if (!b || b->Operation() != operation) continue;
      if (!first) first = b;
      if (!shownFirst || o->ActiveInHierarchy()) return b;
    }
  }
  return first;
}

// Returns the button only if a tap at its centre would reach it; otherwise null, with the reason
// in `why`. `why` is left untouched on success.
engine::Button* ScriptPlayer::FindPressable(const std::string& operation, std::string& why) {
  engine::Button* found = FirstBound(operation, true);
  if (!found) {
    why = "no button is bound to " + Quote(operation);
    return nullptr;
  }
  if (!found->Object().ActiveInHierarchy()) {
    why = "the button bound to " + Quote(operation) + " is hidden";
    return nullptr;
  }
  if (!found->interactable || !found->Enabled()) {
    why = "the button bound to " + Quote(operation) + " is not interactable";
    return nullptr;
  }
  // Where the button stands on the screen, as the player sees it.
  const engine::UiSystem& ui = GetWorld().GetSystem<engine::UiSystem>();
  engine::Rect at = ui.Placed(*found);
  // Only the centre is tested, because that is where the "press" step taps. A button overlapped
  // elsewhere still counts as pressable.
  engine::Widget* top = ui.HitTest(at.CenterX(), at.CenterY());
  if (top != found) {
    why = "the button bound to " + Quote(operation) + " is covered by '" +
          (top ? top->Object().Name() : std::string("nothing")) + "'";
    return nullptr;
  }
  return found;
}

// Lists each operation once, in creation order, and agrees with what a "press" step would accept
// at this moment.
std::vector<std::string> ScriptPlayer::PressableOperations() {
  std::vector<std::string> out;
  for (engine::GameObject* o : GetWorld().Objects()) {
    if (o->IsRemoved() || o->IsTemplate() || !o->ActiveInHierarchy()) continue;
    for (const auto& c : o->Components()) {
      auto* b = dynamic_cast<engine::Button*>(c.get());
      if (!b || std::find(out.begin(), out.end(), b->Operation()) != out.end()) continue;
      std::string why;
      // FindPressable settles on the first shown button of the operation. If that one is covered,
      // a second button with the same operation does not get it listed, just as "press" would
      // fail.
      if (FindPressable(b->Operation(), why) == b) out.push_back(b->Operation());
    }
  }
  return out;
}

// False means the step could not be carried out, after a message with its script line went to the
// error stream. A step cut short by a stop still returns true.
bool ScriptPlayer::Execute(const Step& step) {
  auto fail = [&](const std::string& msg) {
    err_ << options_.program << ": line " << step.line << ": " << msg << "\n";
    return false;
  };
  engine::World& w = GetWorld();
  switch (step.kind) {
    case StepKind::kFrames:
      // Tested on each pass so that a stop ends a long count at once instead of looping through
      // frames that RunFrame would skip.
      for (int i = 0; i < step.count && !Stopping(); ++i) RunFrame(Idle());
      return true;
    case StepKind::kPress: {
      std::string why;
      engine::Button* found = FindPressable(step.word, why);
      if (!found) return fail(why);
      engine::Rect at = w.GetSystem<engine::UiSystem>().Placed(*found);
      return Tap(at.CenterX(), at.CenterY());
    }
    case StepKind::kCall: {
      // What a scene binding does: the operation runs whether or not its button can be reached.
      engine::Button* found = FirstBound(step.word, false);
      if (!found) return fail("no button is bound to " + Quote(step.word));
      // Click is called directly: no pointer input, no hit test and no check of `interactable`.
      w.Guard(*found, "call", [found] { found->Click(); });
      return true;
    }
    case StepKind::kTap:
      return Tap(step.x, step.y);
    case StepKind::kDrag: {
      // ParseScript guarantees a count of at least 1, so this never divides by zero. "drag 120 4"
      // gives 30 per frame; RunFrame stores each new position, so a pointer at 540 goes to 570,
      // 600, 630 and 660. The idle frame after the loop is the release, making N + 1 frames in
      // all.
      float perFrame = step.x / static_cast<float>(step.count);
      for (int i = 0; i < step.count; ++i) {
        engine::InputFrame in = Idle();
        in.pointerDown = true;
        in.moveX = perFrame;
        in.pointerX = pointerX_ + perFrame;
        RunFrame(in);
      }
      RunFrame(Idle());
      return true;
    }
    case StepKind::kBack: {
      engine::InputFrame in = Idle();
      in.backReleased = true;
      RunFrame(in);
      return true;
    }
    case StepKind::kBackground:
    case StepKind::kForeground:
      // Reported before the frame, so that frame already runs with the new pause state; the
      // argument is true for background and false for foreground.
      w.GetPlatform().ReportPause(step.kind == StepKind::kBackground);
      RunFrame(Idle());
      // A phone may end an application in the background without another word: what the game
      // wrote so far (its pause handling included) is saved now.
      if (step.kind == StepKind::kBackground) w.Prefs().Save();
      return true;
    case StepKind::kTilt:
      tilt_ = {step.x, step.y, step.z};
      return true;
    case StepKind::kLang:
      w.GetPlatform().SetSystemLanguage(step.word);
      return true;
    case StepKind::kPlatform:
      w.GetPlatform().SetRunning(step.word == "android" ? engine::RuntimePlatform::kAndroid
                                                        : engine::RuntimePlatform::kDesktop);
      return true;
    case StepKind::kBot:
      // Handled before the availability check, so "bot off" works even in a build without
      // autoplay.
      if (step.word == "off") {
        bot_ = BotMode::kOff;
        return true;
      }
      if (!BotAvailable()) return fail("autoplay is not part of this build yet");
      bot_ = step.word == "win" ? BotMode::kWin : BotMode::kLose;
      return true;
    case StepKind::kServices: {
      // The answer can be set on the local client alone; with any other the cast gives null and
      // the step fails. ParseScript lets through only ok, fail and cancel, so the last branch
      // below means cancel.
      auto* local = dynamic_cast<engine::LocalGamesServices*>(&helix::GamesClient(w));
      if (!local) return fail("the games-services client of this run is not the local one");
      local->SetSignInAnswer(step.word == "ok"     ? engine::SignInAnswer::kSuccess
                             : step.word == "fail" ? engine::SignInAnswer::kFailure
                                                   : engine::SignInAnswer::kCancel);
      return true;
    }
    case StepKind::kPages:
      // No page really opens headless; "fail" has each one refused, as a system without a
      // browser, or offline, would.
      w.GetPlatform().SetUrlOpener(step.word == "fail" ? &RefusePage : nullptr);
      return true;
    case StepKind::kRecord: {
      const helix::Run* run = helix::RunSystem::Of(w).FinishedRun();
      if (!run) return fail("no attempt has ended yet: there is no run to record");
      std::ofstream file(step.word, std::ios::binary | std::ios::trunc);
      file << helix::RunToText(*run) << "\n";
      // Closed before the check because buffered bytes may be written only now; a full disk would
      // otherwise go unnoticed.
      file.close();
      if (!file) return fail("cannot write the run to " + Quote(step.word));
      return true;
    }
    case StepKind::kReplay: {
      std::string text, error;
      if (!ReadRunFile(step.word, text, error)) return fail(error);
      // What a link does: a run that does not read is refused on screen, not by the script.
      helix::RunReading reading = helix::RunFromText(text);
      helix::RunSystem& runs = helix::RunSystem::Of(w);
      // Both outcomes count as success for the script, which fails only when the file itself
      // cannot be read. The step runs no frame, so "frames" steps must follow for the replay to
      // advance.
      if (reading.run) {
        runs.Watch(std::move(*reading.run), helix::ReplayOrigin::kLink);
      } else {
        runs.Refuse(reading.refusal, reading.detail);
      }
      return true;
    }
    case StepKind::kDump:
      out_ << Dump().Dump() << "\n";
      // Flushed so that a program reading the output through a pipe gets each line as soon as it
      // is made.
      out_.flush();
      return true;
  }
  // Reached only by a kind outside the cases above, since each of them returns.
  return fail("unhandled step");
}

// Stops at the first failing step with kExitBadScript. Ending early through a stop or a quit is
// not a failure and keeps kExitOk. The host is ended on all of these paths.
int ScriptPlayer::Run(const std::vector<Step>& steps) {
  int status = kExitOk;
  for (const Step& step : steps) {
    if (Stopping()) break;
    if (!Execute(step)) {
      status = kExitBadScript;
      break;
    }
    // Looks at the game's own quit only, not at the caller's stop request, which ends the run
    // without this extra dump.
    if (GetWorld().GetPlatform().QuitRequested()) {
      // The game is over for good: one last dump shows what it left behind, then the rest of
      // the script is skipped.
      out_ << Dump().Dump() << "\n";
      out_.flush();
      break;
    }
  }
  host_.End();
  return status;
}

namespace {

// Apart from `shown`, a key appears only if the object has the matching component, so an absent
// `text` means no label, not an empty one.
Json ObjectState(const engine::GameObject& o) {
  Json j = Json::Object();
  j.Set("shown", o.ActiveInHierarchy());
  if (auto* label = o.GetComponent<engine::Label>()) j.Set("text", label->Text());
  if (auto* slider = o.GetComponent<engine::Slider>()) j.Set("value", slider->Value());
  if (auto* button = o.GetComponent<engine::Button>()) j.Set("interactable", button->interactable);
  if (auto* source = o.GetComponent<engine::AudioSource>()) {
    j.Set("mute", source->mute);
    j.Set("playing", source->IsPlaying());
  }
  return j;
}

Json Values(const engine::PrefStore::Values& values) {
  Json j = Json::Object();
  for (const auto& [key, value] : values) j.Set(key, value);
  return j;
}

}  // namespace

Json ScriptPlayer::Dump() {
  return DumpWorld(GetWorld());
}

Json DumpWorld(engine::World& w) {
  Json dump = Json::Object();
  dump.Set("frame", w.FrameNumber());
  dump.Set("scene", w.SceneName());
  dump.Set("timeScale", w.GetTime().Scale());
  auto* audio = w.FindSystem<engine::AudioSystem>();
  // Without an audio system full volume is reported.
  dump.Set("masterVolume", audio ? audio->MasterVolume() : 1.0f);
  // Objects of the scenes, by name; copies made at run time (tower rings and the like) are the
  // play section's business. A repeated name gets "#2", "#3", ... in creation order.
  Json objects = Json::Object();
  for (engine::GameObject* o : w.Objects()) {
    if (o->IsRemoved() || o->IsTemplate() || o->IsCopy()) continue;
    std::string key = o->Name();
    // Counts up until the key is free: three objects named Ring become "Ring", "Ring#2" and
    // "Ring#3". The numbers follow creation order, so adding an object earlier in a scene can
    // shift them.
    for (int n = 2; objects.Get(key); ++n) key = o->Name() + "#" + std::to_string(n);
    objects.Set(key, ObjectState(*o));
  }
  dump.Set("objects", std::move(objects));
  // The current values stand beside the saved ones, so a preference that was changed but not yet
  // saved shows as a difference.
  dump.Set("prefs", Values(w.Prefs().Current()));
  dump.Set("saved", Values(w.Prefs().Saved()));
  Json log = Json::Array();
  for (const auto& line : w.GetLog().TakeNew())
    log.Push(line.level == engine::LogLevel::kError ? "ERROR: " + line.text : line.text);
  dump.Set("log", std::move(log));
  // What the game asked of the device: pages opened, quitting, the screen set-up, vibrations
  // since the last dump, the clipboard's text.
  const engine::Platform& platform = w.GetPlatform();
  Json device = Json::Object();
  Json urls = Json::Array();
  for (const auto& url : platform.OpenedURLs()) urls.Push(url);
  device.Set("openedURLs", std::move(urls));
  device.Set("quit", platform.QuitRequested());
  device.Set("restart", platform.RestartRequested());
  device.Set("neverSleep", platform.NeverSleep());
  device.Set("resolution", std::to_string(platform.Width()) + "x" + std::to_string(platform.Height()) +
                               (platform.FullScreen() ? " full screen" : " windowed"));
  Json vibrations = Json::Array();
  // Goes through `w` and not the const reference above: the vibrations are taken, not just read,
  // so an extra dump would leave them out of the next one.
  for (int ms : w.GetPlatform().TakeVibrations()) vibrations.Push(ms);
  device.Set("vibrations", std::move(vibrations));
  device.Set("clipboard", platform.ClipboardText());
  dump.Set("device", std::move(device));
  AddGameSections(w, dump);
  return dump;
}

}  // namespace sim
