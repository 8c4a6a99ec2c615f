#include "engine/core/Startup.h"

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>

namespace engine::startup {

namespace {

// Taken while the program's statics are set up, before main: as close to the start of the
// process as our own code gets.
const Clock::time_point kProgramStart = Clock::now();

std::atomic<bool> recording{false};
std::mutex mutex;
std::vector<Span> spans;
// Phases open on this thread, for the depth of the next one.
thread_local int openPhases = 0;

double MsSinceStart(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(t - kProgramStart).count();
}

}  // namespace

Phase::Phase(const char* name, std::string_view detail) {
  if (!recording.load(std::memory_order_relaxed)) return;
  Span span;
  span.name = name;
  if (!detail.empty()) span.name.append(": ").append(detail);
  span.depth = openPhases;
  span.atMs = MsSinceStart(Clock::now());
  std::lock_guard lock(mutex);
  if (spans.size() >= kMaxSpans) return;
  index_ = static_cast<int>(spans.size());
  spans.push_back(std::move(span));
  ++openPhases;
}

Phase::~Phase() {
  if (index_ < 0) return;
  --openPhases;
  const double end = MsSinceStart(Clock::now());
  std::lock_guard lock(mutex);
  // A phase that outlasts the first frame is still closed: it began before it.
  Span& span = spans[static_cast<std::size_t>(index_)];
  span.ms = end - span.atMs;
}

void Record() {
  recording = true;
}

void FirstFrameShown() {
  recording.store(false, std::memory_order_relaxed);
}

bool Recording() {
  return recording.load(std::memory_order_relaxed);
}

Clock::time_point ProgramStart() {
  return kProgramStart;
}

double LoaderMs() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // Field 22 of /proc/self/stat is the start time in clock ticks since boot; the boot-time clock
  // read next to ProgramStart() puts the two on one scale. The command name (field 2) may hold
  // spaces, so fields are counted from its closing parenthesis.
  std::ifstream stat("/proc/self/stat");
  std::string text;
  std::getline(stat, text);
  auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long ticks = 0;
  for (int n = 3; n <= 22 && fields >> field; ++n)
    if (n == 22) ticks = std::strtoull(field.c_str(), nullptr, 10);
  const long perSecond = sysconf(_SC_CLK_TCK);
  timespec boot{};
  if (ticks == 0 || perSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return -1;
  const double nowMs = static_cast<double>(boot.tv_sec) * 1e3 + static_cast<double>(boot.tv_nsec) / 1e6;
  const double startedMs = static_cast<double>(ticks) * 1e3 / static_cast<double>(perSecond);
  return nowMs - MsSinceStart(Clock::now()) - startedMs;
#else
  return -1;
#endif
}

std::vector<Span> Timeline() {
  std::lock_guard lock(mutex);
  return spans;
}

}  // namespace engine::startup
