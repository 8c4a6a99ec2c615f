// The runner's script parser on any bytes: it must accept or refuse with a one-line message that
// names the line, and what it accepts must be steps it can describe. Whatever a message quotes
// back reaches a terminal as plain text: well-formed UTF-8 with no control character. Whatever
// the bytes, a JSON dump holding them is valid JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "automation/Json.h"
#include "automation/Script.h"
#include "engine/core/Utf8.h"

namespace {

// Text a terminal shows as it is: well-formed UTF-8 without C0 or C1 control characters.
bool PlainText(std::string_view s) {
  for (std::size_t at = 0; at < s.size();) {
    auto c = static_cast<unsigned char>(s[at]);
    std::size_t n = engine::Utf8Length(s, at);
    if (n == 0 || c < 0x20 || c == 0x7F) return false;
    if (c == 0xC2 && static_cast<unsigned char>(s[at + 1]) < 0xA0) return false;
    at += n;
  }
  return true;
}

bool WellFormed(std::string_view s) {
  for (std::size_t at = 0; at < s.size();) {
    std::size_t n = engine::Utf8Length(s, at);
    if (n == 0) return false;
    at += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  sim::ParsedScript parsed = sim::ParseScript(text);
  if (!parsed.ok()) {
    // "line N: ...", one line of plain text, and short whatever the script held.
    if (parsed.error.rfind("line ", 0) != 0) std::abort();
    if (!PlainText(parsed.error)) std::abort();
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
  if (!PlainText(quoted)) std::abort();

  // The bytes as a key, a value and the words of the steps, the way a dump carries names and
  // texts from outside.
  sim::Json dump = sim::Json::Object();
  dump.Set(text, text);
  sim::Json words = sim::Json::Array();
  for (const sim::Step& step : parsed.steps) words.Push(step.word);
  dump.Set("words", std::move(words));
  std::string line = dump.Dump();
  if (!sim::Json::Valid(line)) std::abort();
  std::optional<sim::Json> back = sim::Json::Parse(line);
  if (!back) std::abort();
  // Well-formed text comes back exactly; other bytes come back escaped.
  if (WellFormed(text) && !(*back == dump)) std::abort();
  return 0;
}
