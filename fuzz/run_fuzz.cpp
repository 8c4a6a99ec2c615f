// The run readers on any bytes: as a run's bytes, as a link's text and as the run library's
// record. Nothing crashes; a run that is read packs back to bytes that read as the same run,
// and its summary agrees with it.
#include "engine/core/Compat.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "runs/RunCode.h"
#include "runs/RunLibrary.h"

namespace {

bool SameFrames(const helix::Run& a, const helix::Run& b) {
  if (a.frames.size() != b.frames.size()) return false;
  for (std::size_t i = 0; i < a.frames.size(); ++i) {
    const auto& x = a.frames[i];
    const auto& y = b.frames[i];
    if (x.held != y.held || x.began != y.began ||
        engine::compat::BitCast<std::uint32_t>(x.moveX) != engine::compat::BitCast<std::uint32_t>(y.moveX))
      return false;
  }
  return true;
}

void CheckReading(const helix::RunReading& reading, std::string_view bytes) {
  std::optional<helix::RunSummary> summary = helix::SummariseRun(bytes);
  if (!reading.run) {
    if (reading.refusal == helix::RunRefusal::kNone || reading.detail.empty()) std::abort();
    return;
  }
  const helix::Run& run = *reading.run;
  if (!summary || summary->level != run.level || summary->score != run.score ||
      summary->frames != run.frames.size() || summary->end != run.end)
    std::abort();
  std::string again = helix::PackRun(run);
  helix::RunReading back = helix::UnpackRun(again);
  if (!back.run || back.run->level != run.level || back.run->random != run.random ||
      engine::compat::BitCast<std::uint64_t>(back.run->stepPhase) != engine::compat::BitCast<std::uint64_t>(run.stepPhase) ||
      back.run->startsRunning != run.startsRunning || back.run->end != run.end ||
      back.run->score != run.score || !SameFrames(*back.run, run))
    std::abort();
  // The packer's own form never grows on a second pass.
  if (helix::PackRun(*back.run) != again) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckReading(helix::UnpackRun(bytes), bytes);
  // The same bytes with a checksum of their own after them: random bytes seldom carry a right
  // one, and the reader's frames lie past it.
  std::string sealed(bytes);
  std::uint32_t crc = helix::Crc32(sealed);
  for (int i = 0; i < 4; ++i) sealed.push_back(static_cast<char>(crc >> (8 * i)));
  CheckReading(helix::UnpackRun(sealed), sealed);

  helix::RunReading fromText = helix::RunFromText(bytes);
  std::string decoded;
  if (helix::Base64UrlDecode(bytes, decoded)) {
    if (helix::Base64UrlEncode(decoded) != bytes) std::abort();
    CheckReading(fromText, decoded);
  } else if (fromText.run) {
    std::abort();
  }

  // As a level's record in the store: read, kept over, bounded.
  engine::Log log;
  log.SetEcho(false);
  engine::PrefStore store(log);
  store.SetRecord("runs/3", std::string(bytes));
  helix::RunLibrary library(store, &log);
  (void)library.Levels();
  (void)library.Last(3);
  (void)library.Best(3);
  (void)library.BestPath(3);
  (void)library.BestOfAll();
  helix::Run run;
  run.version = std::string(helix::GameVersion());
  run.level = 3;
  run.frames.assign(5, {});
  if (!library.Keep(run, {})) std::abort();
  if (!library.Last(3) || library.Bytes() > helix::RunLibrary::kMaxBytes) std::abort();
  return 0;
}
