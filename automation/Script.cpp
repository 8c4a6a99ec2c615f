#include "automation/Script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/core/Compat.h"

namespace sim {

namespace {

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.emplace_back(line.substr(start, i - start));
  }
  return out;
}

bool ParseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Empty when `s` is a finite number that a float holds; else what is wrong with it.
std::string ParseFloat(const std::string& s, float& out) {
  // from_chars ignores the locale, so "1.5" means the same on every machine.
  auto [p, ec] = engine::compat::FromChars(s.data(), s.data() + s.size(), out);
  if (p != s.data() + s.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
    return "malformed number " + Quote(s);
  // A well-formed number too large or too small for a float (1e39, 1e-320) is not malformed.
  if (ec == std::errc::result_out_of_range) return "number " + Quote(s) + " out of range";
  if (!std::isfinite(out)) return "malformed number " + Quote(s) + " (a finite number)";
  return {};
}

struct StepShape {
  std::string_view name;
  StepKind kind;
  int args;
  std::string_view usage;  ///< the step as written, with its arguments
  std::string_view help;   ///< what it does, for --help
};

constexpr StepShape kSteps[] = {
    {"frames", StepKind::kFrames, 1, "frames N", "run N frames of 1/60 s"},
    {"press", StepKind::kPress, 1, "press OPERATION",
     "tap the centre of the first shown button bound to OPERATION\n"
     "(hidden, covered or not interactable: the script stops)"},
    {"call", StepKind::kCall, 1, "call OPERATION",
     "run the operation of the first button bound to it, shown or not,\n"
     "as a scene binding would; no frame runs"},
    {"tap", StepKind::kTap, 2, "tap X Y",
     "press at reference pixel (X, Y) of the 1080x1920 frame,\nrelease in the next frame"},
    {"drag", StepKind::kDrag, 2, "drag DX N",
     "hold, move DX reference pixels evenly over N frames, release"},
    {"back", StepKind::kBack, 0, "back", "the back key is released (one frame)"},
    {"background", StepKind::kBackground, 0, "background",
     "the application goes to the background (one frame)"},
    {"foreground", StepKind::kForeground, 0, "foreground",
     "the application comes back (one frame)"},
    {"tilt", StepKind::kTilt, 3, "tilt X Y Z", "device tilt from now on"},
    {"lang", StepKind::kLang, 1, "lang CODE", "the system language from now on"},
    {"platform", StepKind::kPlatform, 1, "platform desktop|android",
     "what the running-platform test reports"},
    {"bot", StepKind::kBot, 1, "bot win|lose|off", "autoplay"},
    {"dump", StepKind::kDump, 0, "dump", "print the state as one JSON line (its fields: the README)"},
    {"services", StepKind::kServices, 1, "services ok|fail|cancel",
     "how the local games-services client answers the sign-ins\nfrom now on"},
    {"pages", StepKind::kPages, 1, "pages ok|fail",
     "whether the web pages the game opens from now on can be opened\n(ok at start)"},
    {"record", StepKind::kRecord, 1, "record FILE",
     "write the run the last finished attempt left to FILE,\nas a link's text"},
    {"replay", StepKind::kReplay, 1, "replay FILE", "play the run in FILE back, as a link to it would"},
};

// A step that takes one of a few words names them in its usage ("bot win|lose|off"): true when
// `word` is one of them; else false, with a message listing them in `error`.
bool IsChoice(const StepShape& shape, std::string_view word, std::string& error) {
  std::vector<std::string_view> choices;
  std::string_view rest = shape.usage.substr(shape.usage.find(' ') + 1);
  for (std::size_t bar; (bar = rest.find('|')) != std::string_view::npos; rest.remove_prefix(bar + 1))
    choices.push_back(rest.substr(0, bar));
  choices.push_back(rest);
  if (std::find(choices.begin(), choices.end(), word) != choices.end()) return true;
  error = std::string(shape.name) + " must be ";
  for (std::size_t i = 0; i < choices.size(); ++i)
    error += std::string(i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + std::string(choices[i]);
  error += ", not " + Quote(word);
  return false;
}

// Limits keep a typo ("frames 6000000000") from hanging a test run for hours.
constexpr int kMaxFrames = 1'000'000;

}  // namespace

std::string StepsHelp() {
  constexpr std::size_t kColumn = 28;
  std::string out;
  for (const StepShape& s : kSteps) {
    std::string line = "  " + std::string(s.usage);
    line.resize(std::max(line.size() + 2, kColumn), ' ');
    // A second line of help starts under the first.
    for (char c : s.help) {
      line += c;
      if (c == '\n') line += std::string(kColumn, ' ');
    }
    out += line + "\n";
  }
  return out;
}

namespace {

std::string TooLong(const std::string& what) {
  return what + " is longer than " + std::to_string(kMaxScriptBytes >> 20) +
         " MiB, more than any script needs";
}

// Reads `fd` to its end into `text`, refusing more than kMaxScriptBytes.
bool ReadCapped(int fd, const std::string& what, std::string& text, std::string& error) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + what + ": " + std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<std::size_t>(n) > kMaxScriptBytes) {
      error = TooLong(what);
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  text = std::move(bytes);
  return true;
}

}  // namespace

bool ReadScriptFile(const std::string& file, std::string& text, std::string& error) {
  const std::string what = "script " + Quote(file, kQuotedPathBytes);
  // Opened without waiting: a pipe with nobody writing to it would otherwise hold the run here
  // for ever, before the checks below could turn it away.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = "cannot read " + what + ": " + (errno == ENOENT ? "no such file" : std::strerror(errno));
    return false;
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0;
  if (!ok) {
    error = "cannot read " + what + ": " + std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    // A folder would read as nothing and run an empty script as success.
    error = "cannot read " + what + ": it is a folder";
    ok = false;
  } else if (!S_ISREG(info.st_mode)) {
    // A device or a pipe may never end (/dev/zero) or never begin.
    error = "cannot read " + what + ": it is not a regular file (give - to read standard input)";
    ok = false;
  } else if (static_cast<std::uint64_t>(info.st_size) > kMaxScriptBytes) {
    error = TooLong(what);
    ok = false;
  } else {
    ok = ReadCapped(fd, what, text, error);
  }
  ::close(fd);
  return ok;
}

bool ReadScriptStandardInput(std::string& text, std::string& error) {
  return ReadCapped(STDIN_FILENO, "the script on standard input", text, error);
}

ParsedScript ParseScript(std::string_view text) {
  ParsedScript out;
  // Editors on some systems start a UTF-8 file with a byte-order mark; it is no part of line 1.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string> w = Words(line);
    if (w.empty()) {
      if (end == text.size()) break;
      continue;
    }
    auto fail = [&](const std::string& msg) {
      out.steps.clear();
      out.error = "line " + std::to_string(lineNo) + ": " + msg;
      return out;
    };
    const StepShape* shape = nullptr;
    for (const StepShape& s : kSteps)
      if (s.name == w[0]) shape = &s;
    if (!shape) return fail("unknown step " + Quote(w[0]));
    int given = static_cast<int>(w.size()) - 1;
    if (given != shape->args)
      return fail(Quote(w[0]) + " takes " + std::to_string(shape->args) + " argument" +
                  (shape->args == 1 ? "" : "s") + ", got " + std::to_string(given));
    Step step;
    step.kind = shape->kind;
    step.line = lineNo;
    std::string bad;
    auto number = [&](std::size_t i, float& v) {
      bad = ParseFloat(w[i], v);
      return bad.empty();
    };
    switch (shape->kind) {
      case StepKind::kFrames:
        if (!ParseInt(w[1], step.count) || step.count < 0 || step.count > kMaxFrames)
          return fail("malformed frame count " + Quote(w[1]) + " (a whole number from 0 to " +
                      std::to_string(kMaxFrames) + ")");
        break;
      case StepKind::kPress:
      case StepKind::kCall:
      case StepKind::kLang:
      case StepKind::kRecord:
      case StepKind::kReplay:
        step.word = w[1];
        break;
      case StepKind::kTap:
        if (!number(1, step.x)) return fail(bad);
        if (!number(2, step.y)) return fail(bad);
        if (step.x < 0 || step.x >= 1080 || step.y < 0 || step.y >= 1920)
          return fail("tap outside the 1080x1920 frame");
        break;
      case StepKind::kDrag:
        if (!number(1, step.x)) return fail(bad);
        if (!ParseInt(w[2], step.count) || step.count < 1 || step.count > kMaxFrames)
          return fail("malformed frame count " + Quote(w[2]) + " (a whole number from 1 up)");
        break;
      case StepKind::kTilt:
        if (!number(1, step.x)) return fail(bad);
        if (!number(2, step.y)) return fail(bad);
        if (!number(3, step.z)) return fail(bad);
        break;
      case StepKind::kPlatform:
      case StepKind::kBot:
      case StepKind::kServices:
      case StepKind::kPages:
        if (!IsChoice(*shape, w[1], bad)) return fail(bad);
        step.word = w[1];
        break;
      case StepKind::kBack:
      case StepKind::kBackground:
      case StepKind::kForeground:
      case StepKind::kDump:
        break;
    }
    out.steps.push_back(std::move(step));
    if (end == text.size()) break;
  }
  return out;
}

}  // namespace sim
