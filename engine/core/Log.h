#pragma once
// The engine log: plain and error lines, echoed to standard error and optionally to a file,
// and kept in memory so that tests and the scenario runner can read what was written.
//
// Every line is one line: control characters in a text (a newline inside an SQLite message, a
// NUL from a damaged file) are written as escapes such as "\n" and "\x00", and a line longer than
// kMaxLineBytes is cut there. Memory holds the last kKeptLines to 2 × kKeptLines lines, so a long
// session whose log nobody reads stays the same size.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { kInfo, kError };

struct LogLine {
  LogLevel level = LogLevel::kInfo;
  std::string text;
  bool operator==(const LogLine&) const = default;
};

/// An error whose line is already in the engine log. A component callback that lets one escape
/// ends there like any other, and the engine does not report it a second time.
class LoggedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// How much of the log reaches standard error.
enum class LogEcho { kAll, kErrors, kNone };

class Log {
 public:
  /// Lines kept in memory at least; past twice this the oldest go (standard error and the file
  /// still got them).
  static constexpr std::size_t kKeptLines = 4096;
  /// Longest text of one line, in bytes; the rest is left out and counted.
  static constexpr std::size_t kMaxLineBytes = 2048;

  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  /// Writes a plain line.
  void Info(std::string_view text);
  /// Writes an error line (shown with an "ERROR: " prefix on standard error and in the file).
  void Error(std::string_view text);
  /// True the first time this log is asked about `fault`, false ever after: a caller meeting a
  /// lasting fault again and again (a damaged table read at every screen start) reports it the
  /// first time only.
  bool FirstMention(std::string_view fault);

  /// Echo every line to standard error (on by default), or none.
  void SetEcho(bool echo) { echo_ = echo ? LogEcho::kAll : LogEcho::kNone; }
  /// Echo every line, only the error lines, or nothing to standard error.
  void SetEcho(LogEcho echo) { echo_ = echo; }
  /// True when lines also go to a file.
  bool HasFile() const { return file_ != nullptr; }
  /// Also append every later line to `file` (its folder is created); false when it cannot be opened.
  bool OpenFile(const std::filesystem::path& file);

  /// The kept lines (the last kKeptLines to 2 × kKeptLines); valid until the next write.
  const std::vector<LogLine>& Lines() const { return lines_; }
  /// Kept lines written since the previous call (the scenario runner's dump uses this).
  std::vector<LogLine> TakeNew();
  /// Forgets every kept line.
  void Clear();
  /// True when some kept line has exactly this text.
  bool Contains(std::string_view text) const;
  /// Lines dropped from memory so far to keep within kKeptLines.
  std::size_t Dropped() const { return dropped_; }

  /// `text` as one printable line: control bytes become "\n", "\t", "\r" or "\xHH"; past
  /// kMaxLineBytes (cut at a character boundary) the rest becomes " ... (N more bytes)".
  static std::string OneLine(std::string_view text);

 private:
  void Write(LogLevel level, std::string_view text);

  std::vector<LogLine> lines_;
  std::set<std::string, std::less<>> mentioned_;
  std::size_t taken_ = 0;
  std::size_t dropped_ = 0;
  LogEcho echo_ = LogEcho::kAll;
  std::FILE* file_ = nullptr;
};

}  // namespace engine
