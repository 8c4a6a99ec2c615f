#pragma once
// What the local games-services client remembers: unlocked achievements (in the order they were
// unlocked) and the best score of each leaderboard. It lives in its own table in the preference
// store's file when there is one, so one file holds everything the game keeps; otherwise in
// memory. Unlike preferences, every change is written at once, the way a service records it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace engine {

class Log;

class GamesServicesStore {
 public:
  /// A store in memory only. `log` must outlive the store.
  explicit GamesServicesStore(Log& log) : log_(log) {}
  ~GamesServicesStore();
  GamesServicesStore(const GamesServicesStore&) = delete;
  GamesServicesStore& operator=(const GamesServicesStore&) = delete;

  /// Opens the table in `file` (an SQLite database, normally the preference store's) and loads
  /// it. False, with one error line, when the file cannot be used: the store then stays in memory.
  bool Open(const std::filesystem::path& file);
  /// True when changes reach a file.
  bool IsDurable() const { return db_ != nullptr; }

  /// Marks an achievement unlocked; false when it already was (nothing changes then).
  bool Unlock(std::string_view achievementId);
  /// Unlocked achievement ids, first unlocked first; valid until the next change.
  const std::vector<std::string>& Unlocked() const { return unlocked_; }
  /// True once the achievement has been unlocked.
  bool IsUnlocked(std::string_view achievementId) const;

  /// Keeps `score` when it beats the leaderboard's best; true when it did.
  bool SubmitScore(std::string_view leaderboardId, std::int64_t score);
  /// The best score given to a leaderboard, if any.
  std::optional<std::int64_t> Best(std::string_view leaderboardId) const;

 private:
  bool Write(std::string_view kind, std::string_view id, std::int64_t value);

  Log& log_;
  sqlite3* db_ = nullptr;
  std::vector<std::string> unlocked_;
  std::map<std::string, std::int64_t, std::less<>> best_;
};

}  // namespace engine
