#pragma once
// Moved to engine/core; this forwarding header keeps older includes working.
#include "engine/core/Random.h"
