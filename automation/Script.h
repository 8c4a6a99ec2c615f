#pragma once
// The runner's script language: one step a line, '#' starts a comment. The steps and what each
// does are listed once, in Script.cpp; StepsHelp() prints them (helix-sim --help).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Quote.h"

namespace sim {

enum class StepKind {
  kFrames, kPress, kCall, kTap, kDrag, kBack, kBackground, kForeground, kTilt, kLang, kPlatform, kBot,
  kServices, kPages, kRecord, kReplay, kDump
};

struct Step {
  StepKind kind = StepKind::kFrames;
  int line = 0;      ///< 1-based line in the script
  int count = 0;     ///< frames N, drag's N
  float x = 0, y = 0, z = 0;  ///< tap X Y, drag DX, tilt X Y Z
  std::string word;  ///< press/call OPERATION, lang CODE, platform, bot mode, services/pages answer, FILE
};

struct ParsedScript {
  std::vector<Step> steps;
  std::string error;  ///< empty when the whole script is valid; else "line N: ..."
  bool ok() const { return error.empty(); }
};

/// Parses a whole script; the first bad line stops it with a message naming that line. A UTF-8
/// byte-order mark at the start is skipped.
ParsedScript ParseScript(std::string_view text);

/// Longest script read, in bytes: far beyond any real one, short of what would exhaust memory.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;
/// Reads a script file into `text`; false with a message in `error` when `file` is missing,
/// unreadable, not a regular file (a folder, a device, a pipe) or longer than kMaxScriptBytes.
/// Never waits for a pipe's writer.
bool ReadScriptFile(const std::string& file, std::string& text, std::string& error);
/// Reads the script on standard input (a pipe or a terminal, on purpose) to its end; false with
/// a message past kMaxScriptBytes or on a read error.
bool ReadScriptStandardInput(std::string& text, std::string& error);

/// The steps, one a line with what each does, as --help lists them.
std::string StepsHelp();

// Words in messages are quoted as the engine quotes them (engine/core/Quote.h).
using engine::kQuotedBytes;
using engine::kQuotedPathBytes;
using engine::Quote;

}  // namespace sim
