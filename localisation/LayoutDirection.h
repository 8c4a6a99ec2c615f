#pragma once
// Which way the screens read: in Arabic and Hebrew every screen is laid out right to left, as a
// mirror of the left-to-right one (leading icons on the right, help arrows and page dots running
// right to left, the score cards in reading order, the progress bar filling from the right). The
// display language is decided at each scene start, as both localisations decide it.
#include "engine/scene/Component.h"

namespace engine {
class World;
}

namespace helix {

class LayoutDirection : public engine::ComponentOf<LayoutDirection> {
 public:
  /// Sets the interface's direction for the display language.
  void OnStart() override;
};

/// Adds the scene's LayoutDirection; every scene has one.
void PlaceLayoutDirection(engine::World& world);

}  // namespace helix
