#pragma once
// The menu's language chooser. For now only its panel opens and closes; the thirty languages,
// the confirmation and the menu's translated texts are still to come.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace helix {

class MainLocal : public engine::ComponentOf<MainLocal> {
 public:
  engine::ObjectRef LANGUAGEPannelObj;
  engine::ObjectRef LANGUAGEPYesorNo;

  /// Shows the language panel.
  void LANGUAGEPannelOpen();
  /// Hides the language panel.
  void LANGUAGEPannelExit();
};

}  // namespace helix
