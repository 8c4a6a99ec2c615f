#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::Info(std::string_view text) { Write(LogLevel::kInfo, text); }
void Log::Error(std::string_view text) { Write(LogLevel::kError, text); }

bool Log::OpenFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::FILE* f = std::fopen(file.c_str(), "a");
  if (!f) return false;
  if (file_) std::fclose(file_);
  file_ = f;
  return true;
}

void Log::Write(LogLevel level, std::string_view text) {
  lines_.push_back({level, std::string(text)});
  const char* prefix = level == LogLevel::kError ? "ERROR: " : "";
  int len = static_cast<int>(text.size());
  if (echo_) std::fprintf(stderr, "%s%.*s\n", prefix, len, text.data());
  if (file_) {
    std::fprintf(file_, "%s%.*s\n", prefix, len, text.data());
    std::fflush(file_);
  }
}

std::vector<LogLine> Log::TakeNew() {
  std::vector<LogLine> out(lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
  taken_ = lines_.size();
  return out;
}

void Log::Clear() {
  lines_.clear();
  taken_ = 0;
}

bool Log::Contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text == text; });
}

}  // namespace engine
