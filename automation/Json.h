#pragma once
// The dumps' JSON value under the runner's name; the value itself is the engine's.
#include "engine/core/Json.h"

namespace sim {
using engine::Json;
}  // namespace sim
