#include "engine/core/LaunchResets.h"

namespace engine {

namespace {

struct Entry {
  const char* name;
  void (*reset)();
};

// Made on first use, so that registrations from other files' static initialisers find it
// whatever order those run in.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

bool RegisterLaunchReset(const char* name, void (*reset)()) {
  Entries().push_back({name, reset});
  return true;
}

void RunLaunchResets() {
  for (const Entry& e : Entries()) e.reset();
}

std::vector<std::string> LaunchResetNames() {
  std::vector<std::string> names;
  for (const Entry& e : Entries()) names.emplace_back(e.name);
  return names;
}

}  // namespace engine
