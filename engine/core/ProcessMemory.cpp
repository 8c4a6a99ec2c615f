#include "engine/core/ProcessMemory.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace engine {

namespace {

// A "Name:   1234 kB" line of /proc/self/status. Linux and Android have it; the browser has none.
std::int64_t StatusKb(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, name.size(), name) != 0 || line.size() <= name.size() ||
        line[name.size()] != ':')
      continue;
    return std::strtoll(line.c_str() + name.size() + 1, nullptr, 10);
  }
  return 0;
}

}  // namespace

std::int64_t ResidentKb() {
  return StatusKb("VmRSS");
}

std::int64_t PeakResidentKb() {
  // getrusage's maxrss keeps the high-water mark of the process before exec too: a game started
  // by a parent holding 400 MB would report 400 MB. VmHWM starts afresh at exec.
  return StatusKb("VmHWM");
}

}  // namespace engine
