// The preference store opening any bytes as its file: it opens, moves the file aside and starts
// afresh, or keeps to memory, with at most one error line, and a store it calls durable keeps
// what it saves.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace fs = std::filesystem;

namespace {

std::size_t Errors(const engine::Log& log) {
  std::size_t n = 0;
  for (const auto& line : log.Lines()) n += line.level == engine::LogLevel::kError ? 1 : 0;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // In memory where there is a RAM folder: every save syncs, which a disk makes slow.
  static const fs::path folder =
      (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
      ("helix-prefs-fuzz-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / "prefs.sqlite";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data),
                                              static_cast<std::streamsize>(size));
  {
    engine::Log log;
    log.SetEcho(false);
    engine::PrefStore store(log);
    bool opened = store.Open(file);
    if (Errors(log) > 1 || opened != store.IsDurable()) std::abort();
    for (const auto& line : log.Lines())
      if (line.text.find('\n') != std::string::npos) std::abort();
    auto before = store.Current();
    store.SetInt("CurrentLevelIndex", 7);
    bool saved = store.Save();
    if (saved != opened) std::abort();
    if (store.GetInt("CurrentLevelIndex") != 7) std::abort();
    for (const auto& [key, value] : before)
      if (key != "CurrentLevelIndex" && store.GetInt(key, value ^ 1) != value) std::abort();
    if (saved) {
      engine::Log again;
      again.SetEcho(false);
      engine::PrefStore reopened(again);
      if (!reopened.Open(file) || reopened.GetInt("CurrentLevelIndex") != 7 ||
          reopened.Current() != store.Current())
        std::abort();
    }
  }
  fs::remove_all(folder);
  return 0;
}
