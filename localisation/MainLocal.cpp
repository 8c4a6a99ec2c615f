#include "localisation/MainLocal.h"

namespace helix {

void MainLocal::LANGUAGEPannelOpen() {
  if (engine::GameObject* panel = LANGUAGEPannelObj.Get()) panel->SetActive(true);
}

void MainLocal::LANGUAGEPannelExit() {
  if (engine::GameObject* panel = LANGUAGEPannelObj.Get()) panel->SetActive(false);
}

}  // namespace helix
