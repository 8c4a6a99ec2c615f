#include "services/AppRestart.h"

#include <stdexcept>

namespace helix {

// Placeholder until the Android bridge is in.
void RestartAppThroughAlarm(engine::World&) { throw std::runtime_error("no Android bridge"); }

}  // namespace helix
