/*
 * Turns the text of a script into a list of checked steps, or into one error that names the line
 * at fault. Each line loses its comment, is split into words and matched by its first word against
 * a table that gives the step's kind and argument count; the arguments are then converted and
 * checked by kind. Nothing is executed here, and the first bad line ends the parse, so a caller
 * gets the whole script or none of it.
 */
#include "tools/sim/Script.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace sim {

namespace {

// The carriage return counts as a blank, so a script with Windows line ends parses the same. A
// blank line gives an empty list.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // Trailing blanks leave i equal to start; without this test "dump " would gain an empty word
    // and fail the argument count.
    if (i > start) out.emplace_back(line.substr(start, i - start));
  }
  return out;
}

// The whole word must be the number: "12x" stops early and fails, and a value too large for int
// fails too.
bool ParseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseFloat(const std::string& s, float& out) {
  // from_chars ignores the locale, so "1.5" means the same on every machine.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars also reads "inf" and "nan". A NaN would slip through the tap's range test, since
  // every comparison there would be false.
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

struct StepShape {
  std::string_view name;
  StepKind kind;
  int args;
};

// The last number is the exact count of words after the name. The switch in ParseScript indexes w
// by it unchecked, so a new entry and its case must agree.
constexpr StepShape kSteps[] = {
    {"frames", StepKind::kFrames, 1},         {"press", StepKind::kPress, 1},
    {"call", StepKind::kCall, 1},             {"tap", StepKind::kTap, 2},
    {"drag", StepKind::kDrag, 2},             {"back", StepKind::kBack, 0},
    {"background", StepKind::kBackground, 0}, {"foreground", StepKind::kForeground, 0},
    {"tilt", StepKind::kTilt, 3},             {"lang", StepKind::kLang, 1},
    {"platform", StepKind::kPlatform, 1},     {"bot", StepKind::kBot, 1},
    {"dump", StepKind::kDump, 0},             {"services", StepKind::kServices, 1},
};

// Limits keep a typo ("frames 6000000000") from hanging a test run for hours.
constexpr int kMaxFrames = 1'000'000;

}  // namespace

ParsedScript ParseScript(std::string_view text) {
  ParsedScript out;
  int lineNo = 0;
  std::size_t pos = 0;
  // With <=, empty text and text ending in a newline get one last pass over an empty line, which
  // breaks out below.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // The cut is made anywhere, even inside a word: "press A#B" presses "A".
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string> w = Words(line);
    if (w.empty()) {
      if (end == text.size()) break;
      continue;
    }
    // Steps already parsed are dropped, so an error never comes with half a script.
    auto fail = [&](const std::string& msg) {
      out.steps.clear();
      out.error = "line " + std::to_string(lineNo) + ": " + msg;
      return out;
    };
    const StepShape* shape = nullptr;
    for (const StepShape& s : kSteps)
      if (s.name == w[0]) shape = &s;
    if (!shape) return fail("unknown step \"" + w[0] + "\"");
    int given = static_cast<int>(w.size()) - 1;
    // Past this check w[1] to w[args] exist.
    if (given != shape->args)
      return fail("\"" + w[0] + "\" takes " + std::to_string(shape->args) + " argument" +
                  (shape->args == 1 ? "" : "s") + ", got " + std::to_string(given));
    Step step;
    step.kind = shape->kind;
    step.line = lineNo;
    auto number = [&](std::size_t i, float& v) {
      if (!ParseFloat(w[i], v)) return false;
      return true;
    };
    switch (shape->kind) {
      case StepKind::kFrames:
        // 0 is accepted here, while a drag needs at least one frame.
        if (!ParseInt(w[1], step.count) || step.count < 0 || step.count > kMaxFrames)
          return fail("malformed frame count \"" + w[1] + "\" (a whole number from 0 to " +
                      std::to_string(kMaxFrames) + ")");
        break;
      case StepKind::kPress:
      case StepKind::kCall:
      case StepKind::kLang:
        step.word = w[1];
        break;
      case StepKind::kTap:
        if (!number(1, step.x)) return fail("malformed number \"" + w[1] + "\"");
        if (!number(2, step.y)) return fail("malformed number \"" + w[2] + "\"");
        // The upper edges are outside: x 1079.5 passes, 1080 fails.
        if (step.x < 0 || step.x >= 1080 || step.y < 0 || step.y >= 1920)
          return fail("tap outside the 1080x1920 frame");
        break;
      case StepKind::kDrag:
        if (!number(1, step.x)) return fail("malformed number \"" + w[1] + "\"");
        if (!ParseInt(w[2], step.count) || step.count < 1 || step.count > kMaxFrames)
          return fail("malformed frame count \"" + w[2] + "\" (a whole number from 1 up)");
        break;
      case StepKind::kTilt:
        if (!number(1, step.x)) return fail("malformed number \"" + w[1] + "\"");
        if (!number(2, step.y)) return fail("malformed number \"" + w[2] + "\"");
        if (!number(3, step.z)) return fail("malformed number \"" + w[3] + "\"");
        break;
      case StepKind::kPlatform:
        // Words from a fixed set are checked while parsing, so a typo stops the script before its
        // first step; those of press, call and lang are kept as written.
        if (w[1] != "desktop" && w[1] != "android")
          return fail("platform must be desktop or android, not \"" + w[1] + "\"");
        step.word = w[1];
        break;
      case StepKind::kBot:
        if (w[1] != "win" && w[1] != "lose" && w[1] != "off")
          return fail("bot must be win, lose or off, not \"" + w[1] + "\"");
        step.word = w[1];
        break;
      case StepKind::kServices:
        if (w[1] != "ok" && w[1] != "fail" && w[1] != "cancel")
          return fail("services must be ok, fail or cancel, not \"" + w[1] + "\"");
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
