#pragma once
// The memory this process holds, as the system counts it: for the --stats report, the soak and
// the benchmarks.
#include <cstdint>

namespace engine {

/// Resident memory now, in KiB; 0 where the system does not say.
std::int64_t ResidentKb();
/// The most resident memory this program has held since it was started (exec), in KiB; 0 where
/// the system does not say. Unlike getrusage's maxrss, what the parent held before starting it
/// does not count.
std::int64_t PeakResidentKb();

}  // namespace engine
