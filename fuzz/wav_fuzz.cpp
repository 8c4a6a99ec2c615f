// The WAV reader on any bytes: a clip or one error line, never a crash; a clip it reads writes
// back and reads again to the same samples.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log log;
  log.SetEcho(false);
  std::string bytes(reinterpret_cast<const char*>(data), size);
  auto clip = engine::DecodeWav(bytes, "fuzz", log);
  if (!clip) {
    if (log.Lines().size() != 1) std::abort();
    return 0;
  }
  if (!log.Lines().empty()) std::abort();
  auto again = engine::DecodeWav(engine::EncodeWav(**clip), "again", log);
  if (!again || (*again)->samples != (*clip)->samples ||
      (*again)->sampleRate != (*clip)->sampleRate)
    std::abort();
  return 0;
}
