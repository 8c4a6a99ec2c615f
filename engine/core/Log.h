#pragma once
// The engine log: plain and error lines, echoed to standard error and optionally to a file,
// and kept in memory so that tests and the scenario runner can read what was written.
#include <cstddef>
#include <cstdio>
#include <filesystem>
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

class Log {
 public:
  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  /// Writes a plain line.
  void Info(std::string_view text);
  /// Writes an error line (shown with an "ERROR: " prefix on standard error and in the file).
  void Error(std::string_view text);

  /// Echo every line to standard error (on by default).
  void SetEcho(bool echo) { echo_ = echo; }
  /// Also append every later line to `file` (its folder is created); false when it cannot be opened.
  bool OpenFile(const std::filesystem::path& file);

  /// Every line written so far; the reference stays valid until the next write.
  const std::vector<LogLine>& Lines() const { return lines_; }
  /// Lines written since the previous call (the scenario runner's dump uses this).
  std::vector<LogLine> TakeNew();
  /// Forgets every kept line.
  void Clear();
  /// True when some kept line has exactly this text.
  bool Contains(std::string_view text) const;

 private:
  void Write(LogLevel level, std::string_view text);

  std::vector<LogLine> lines_;
  std::size_t taken_ = 0;
  bool echo_ = true;
  std::FILE* file_ = nullptr;
};

}  // namespace engine
