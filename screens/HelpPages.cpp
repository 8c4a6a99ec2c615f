/*
 * Turns three help pages in a circle, reading the current page from which object is active, so no
 * page number is kept here.
 */
#include "screens/HelpPages.h"

#include "engine/scene/GameObject.h"

namespace helix {

std::optional<int> HelpPageAfterTurn(const std::array<bool, 3>& shown, bool forward) {
  // The first shown page counts. Back adds 2 rather than subtracting 1, which keeps the remainder
  // from going negative: page 0 gives 2.
  for (int page = 0; page < 3; ++page)
    if (shown[static_cast<std::size_t>(page)]) return (page + (forward ? 1 : 2)) % 3;
  return std::nullopt;
}

void TurnHelpPage(const engine::ObjectRef& page1, const engine::ObjectRef& page2,
                  const engine::ObjectRef& page3, bool forward) {
  const std::array<engine::GameObject*, 3> pages{page1.Get(), page2.Get(), page3.Get()};
  std::array<bool, 3> shown{};
  for (std::size_t i = 0; i < pages.size(); ++i) shown[i] = pages[i] && pages[i]->ActiveSelf();
  std::optional<int> target = HelpPageAfterTurn(shown, forward);
  // With no page shown, nothing changes.
  if (!target) return;
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (pages[i]) pages[i]->SetActive(static_cast<int>(i) == *target);
}

}  // namespace helix
