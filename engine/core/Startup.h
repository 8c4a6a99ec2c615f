#pragma once
// Where the time from the program's start to its first frame on screen goes. The start-up's
// phases (SDL, the window and its GL context, shader programs, fonts, the preference store, the
// scene, the first draw...) time themselves with a startup::Phase; the --stats report prints the
// spans. Recording is off unless the program turns it on (the windowed game and the page do), and
// it ends with the first frame shown, so a headless run or a long session records nothing.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace engine::startup {

using Clock = std::chrono::steady_clock;

/// One phase as it ran: milliseconds from the program's start to its beginning, its length, and
/// how many recorded phases were open around it (0: none; a font load inside the first draw is 1).
struct Span {
  std::string name;
  double atMs = 0;
  double ms = 0;
  int depth = 0;
};

/// Times the phase `name` (with an optional `detail`, "shader: sky") from construction to
/// destruction, while the start-up is being recorded; otherwise costs one flag test.
class Phase {
 public:
  explicit Phase(const char* name, std::string_view detail = {});
  ~Phase();
  Phase(const Phase&) = delete;
  Phase& operator=(const Phase&) = delete;

 private:
  int index_ = -1;
};

/// Starts recording (the programs that show frames call it first thing).
void Record();
/// The first frame is on screen: recording ends. Safe to call every frame.
void FirstFrameShown();
/// True while phases are being recorded.
bool Recording();
/// When the program started (its first static initialisers ran), on the steady clock.
Clock::time_point ProgramStart();
/// Milliseconds from the process's start (exec) to ProgramStart(): what the dynamic loader and
/// the libraries' own start-up took. Coarse (the system gives the process's start in clock
/// ticks, 10 ms here); below 0 where the system does not say.
double LoaderMs();
/// The spans recorded so far, in the order they began (at most kMaxSpans).
std::vector<Span> Timeline();
/// Spans kept at most: a start-up that never shows a frame stops recording there.
inline constexpr std::size_t kMaxSpans = 256;

}  // namespace engine::startup
