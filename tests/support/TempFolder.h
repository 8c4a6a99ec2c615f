#pragma once
// A folder of a test's own for the files it writes, made empty and gone with the test whatever
// the test's outcome.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

class TempFolder {
 public:
  /// Makes "<system temp>/<name>-<process id>" afresh (whatever an earlier run left there).
  explicit TempFolder(std::string_view name)
      : path(std::filesystem::temp_directory_path() /
             (std::string(name) + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  /// The path of `name` inside the folder, as text.
  std::string File(std::string_view name) const { return (path / name).string(); }

  const std::filesystem::path path;
};

}  // namespace testing_support
