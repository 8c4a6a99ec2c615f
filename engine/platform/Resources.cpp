/*
 * Turns a resource name into bytes. LoadText and LoadBytes both go through Read, which vets the
 * name, tries each suffix under the folder and logs a failure once. Bytes come from the reader set
 * by the backend, or from ReadFile when none is set.
 */
#include "engine/platform/Resources.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Startup.h"

namespace engine {

std::filesystem::path Resources::FindBesideExecutable() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  for (auto candidate : {exe.parent_path() / "resources", exe.parent_path().parent_path() / "resources",
                         exe.parent_path().parent_path() / "share" / "helix" / "resources"}) {
    // The first directory that exists wins, so a build tree is preferred to an install.
    if (std::filesystem::is_directory(candidate, ec)) return candidate;
  }
  return {};
}

std::optional<std::string> Resources::ReadFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // Copying an empty file sets a fail bit on `bytes` only, so it gives an empty string, not
  // nullopt.
  if (!in.is_open() || in.bad()) return std::nullopt;
  return bytes.str();
}

namespace {
bool SafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
  // Whole path parts are compared: "a/../b" is refused, "a..b" passes.
  for (const auto& part : std::filesystem::path(name))
    if (part == "..") return false;
  return true;
}
}  // namespace

std::optional<std::string> Resources::Read(std::string_view name,
                                           std::initializer_list<const char*> suffixes) const {
  startup::Phase phase("resource", name);
  // Each failure is said once per folder: a missing table is looked for at every screen start.
  auto failed = [&](std::string line) {
    // insert() reports true only for a new folder and name pair, which limits the log to one line.
    if (failed_.insert(folder_.string() + '\n' + std::string(name)).second) log_.Error(line);
    return std::nullopt;
  };
  if (!SafeName(name)) return failed("resource name refused: \"" + std::string(name) + "\"");
  std::string base = (folder_ / std::string(name)).string();
  for (const char* suffix : suffixes) {
    std::string candidate = base + suffix;
    auto bytes = reader_ ? reader_(candidate) : ReadFile(candidate);
    if (bytes) return bytes;
  }
  return failed("resource not found: \"" + std::string(name) + "\" in " + folder_.string());
}

std::optional<std::string> Resources::LoadText(std::string_view name) const {
  // "expp" is tried as "expp", "expp.csv", then "expp.txt".
  auto text = Read(name, {"", ".csv", ".txt"});
  // A UTF-8 byte order mark is not part of the text.
  if (text && text->rfind("\xEF\xBB\xBF", 0) == 0) text->erase(0, 3);
  return text;
}

std::optional<std::string> Resources::LoadBytes(std::string_view name) const { return Read(name, {""}); }

}  // namespace engine
