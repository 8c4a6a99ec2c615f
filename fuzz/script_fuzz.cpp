// The runner's script parser on any bytes: it must accept or refuse with a one-line message that
// names the line, and what it accepts must be steps it can describe.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "automation/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  sim::ParsedScript parsed = sim::ParseScript(text);
  if (!parsed.ok()) {
    // "line N: ...", one line, and short whatever the script held.
    if (parsed.error.rfind("line ", 0) != 0) std::abort();
    if (parsed.error.find('\n') != std::string::npos) std::abort();
    if (parsed.error.size() > 400) std::abort();
    if (!parsed.steps.empty()) std::abort();
  }
  int lastLine = 0;
  for (const sim::Step& step : parsed.steps) {
    if (step.line <= lastLine) std::abort();
    lastLine = step.line;
    if (step.count < 0) std::abort();
  }
  std::string quoted = sim::Quote(text);
  if (quoted.find('\n') != std::string::npos || quoted.find('\0') != std::string::npos) std::abort();
  return 0;
}
