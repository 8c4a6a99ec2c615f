#pragma once
// The menu's share button: hands the game's store link to the system's share sheet. For now the
// button is in place and does nothing; the share sheet itself is still to come.
#include "engine/scene/Component.h"

namespace helix {

class AndroidShare : public engine::ComponentOf<AndroidShare> {
 public:
  /// Opens the system's share sheet with the share text (nothing yet).
  void Share();
};

}  // namespace helix
