#pragma once
// Packaged text resources, found by name in the resource folder: `resources/` beside the
// executable (a build tree), `../share/helix/resources` (an install), or a folder given on the
// command line.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Log;

class Resources {
 public:
  explicit Resources(Log& log) : log_(log) {}

  /// Uses `folder` for every later load.
  void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  const std::filesystem::path& Folder() const { return folder_; }
  /// The folder beside the running executable, or empty when none is found.
  static std::filesystem::path FindBesideExecutable();

  /// Reads a whole file: its bytes, or nullopt when there is no such file or it cannot be read.
  using Reader = std::function<std::optional<std::string>(const std::string& path)>;
  /// Reads every later resource through `reader` (the windowed build reads through SDL, which on a
  /// phone finds the assets packed in the application); empty: ReadFile.
  void SetReader(Reader reader) { reader_ = std::move(reader); }
  /// The plain file-system reader.
  static std::optional<std::string> ReadFile(const std::string& path);

  /// The UTF-8 text of resource `name` (a file name such as "expp.csv" or a name without
  /// extension, tried with ".csv" and ".txt"). Missing or unreadable: nullopt, and an error line
  /// the first time that name fails in that folder (screens that load it at every start do not
  /// repeat it). Names that would leave the resource folder are refused.
  std::optional<std::string> LoadText(std::string_view name) const;
  /// The bytes of resource `name` exactly as stored (sound clips and the like); same errors.
  std::optional<std::string> LoadBytes(std::string_view name) const;

 private:
  /// The bytes of the first of name + suffix that is a file; the errors of LoadText.
  std::optional<std::string> Read(std::string_view name,
                                  std::initializer_list<const char*> suffixes) const;

  Log& log_;
  std::filesystem::path folder_;
  Reader reader_;
  mutable std::set<std::string, std::less<>> failed_;  // folder and name of every load that failed
};

}  // namespace engine
