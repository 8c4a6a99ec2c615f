/*
 * Turns each text into one printable line and hands it to standard error, an optional file and a
 * list in memory. Write() serves both levels and escapes once, so all three get the same text.
 * TakeNew() remembers its place as an index into the list, so whatever removes lines must move
 * that index too.
 */
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::Info(std::string_view text) { Write(LogLevel::kInfo, text); }
void Log::Error(std::string_view text) { Write(LogLevel::kError, text); }

bool Log::FirstMention(std::string_view fault) {
  if (mentioned_.find(fault) != mentioned_.end()) return false;
  mentioned_.emplace(fault);
  return true;
}

bool Log::OpenFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Opened before the old file is closed, so a failed call leaves the log writing where it did. A
  // folder that could not be made shows up here as a failed open.
  std::FILE* f = std::fopen(file.c_str(), "a");
  if (!f) return false;
  if (file_) std::fclose(file_);
  file_ = f;
  return true;
}

std::string Log::OneLine(std::string_view text) {
  std::size_t keep = text.size();
  if (keep > kMaxLineBytes) {
    keep = kMaxLineBytes;
    // Not in the middle of a UTF-8 sequence.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0u) == 0x80u) --keep;
  }
  std::string out;
  out.reserve(keep + 32);
  for (char ch : text.substr(0, keep)) {
    // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up could compare below
    // 0x20 and be escaped.
    auto byte = static_cast<unsigned char>(ch);
    if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (ch == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[byte >> 4u];
      out += kHex[byte & 0xFu];
    } else {
      out += ch;
    }
  }
  if (keep < text.size()) out += " ... (" + std::to_string(text.size() - keep) + " more bytes)";
  return out;
}

void Log::Write(LogLevel level, std::string_view text) {
  std::string line = OneLine(text);
  const char* prefix = level == LogLevel::kError ? "ERROR: " : "";
  bool echo = echo_ == LogEcho::kAll || (echo_ == LogEcho::kErrors && level == LogLevel::kError);
  if (echo) std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
  if (file_) {
    std::fprintf(file_, "%s%s\n", prefix, line.c_str());
    std::fflush(file_);
  }
  lines_.push_back({level, std::move(line)});
  // Dropping half at a time keeps the cost per line constant while memory stays bounded.
  if (lines_.size() > 2 * kKeptLines) {
    std::size_t drop = lines_.size() - kKeptLines;
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
    dropped_ += drop;
    // After a drop of 4097 lines, position 5000 becomes 903; position 100 becomes 0, and TakeNew()
    // misses the unread lines that went.
    taken_ = taken_ > drop ? taken_ - drop : 0;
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
