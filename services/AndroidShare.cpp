#include "services/AndroidShare.h"

namespace helix {

void AndroidShare::Share() {}

}  // namespace helix
