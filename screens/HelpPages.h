#pragma once
// Paging through a three-page help panel, shared by the game screen and the main menu.
#include <array>
#include <optional>

#include "engine/scene/Handle.h"

namespace helix {

/// Which page (0, 1, 2) a turn leads to from the pages' shown flags: the first shown page decides,
/// forward goes 1 → 2 → 3 → 1 and back 1 → 3 → 2 → 1. None when no page is shown.
std::optional<int> HelpPageAfterTurn(const std::array<bool, 3>& shown, bool forward);

/// Turns the three pages one step: shows exactly the target page (flags set in the order 1, 2, 3).
/// Does nothing when no page is shown. A missing page counts as hidden and is left alone.
void TurnHelpPage(const engine::ObjectRef& page1, const engine::ObjectRef& page2,
                  const engine::ObjectRef& page3, bool forward);

}  // namespace helix
