#pragma once
// The games services in the display language: the names of the star achievements and of the
// leaderboards, and the words of the service's screens (titles, locked and unlocked, the notes,
// the close button), from named rows of "expp", handed to the local client at each menu start.
#include "engine/scene/Component.h"

namespace helix {

class ServicesTexts : public engine::ComponentOf<ServicesTexts> {
 public:
  /// Reads every text, then hands them over; with no language selected, the English the scenes
  /// are built with. Throws, changing nothing, when the table or a row is missing.
  void OnStart() override;
};

}  // namespace helix
