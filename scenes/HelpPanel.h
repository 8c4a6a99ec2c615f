#pragma once
// The three-page help panel both screens carry: how to turn the tower, what the colours and
// stripes mean, how the levels grow. Each page is a short text under a picture drawn from simple
// shapes; the texts are English until the localisation writes its own.
#include <array>
#include <string_view>

#include "scenes/Ui.h"

namespace helix::ui {

/// The help panel's label names, which differ between the screens.
struct HelpNames {
  std::string_view panel;                    ///< the panel object ("HelpObj", "helpObj")
  std::string_view title;                    ///< title label; "" puts a help badge there instead
  std::array<std::string_view, 3> pageTexts;  ///< the pages' text labels
};

/// The panel, hidden, with its three pages (the first shown).
struct HelpPanel {
  engine::GameObject* panel = nullptr;
  std::array<engine::GameObject*, 3> pages{};
};

/// Builds the panel without its buttons.
HelpPanel BuildHelpPages(engine::World& world, engine::GameObject* parent, const HelpNames& names);

/// Where the panel's buttons stand.
inline constexpr engine::Rect kHelpCloseRect{860, 230, 130, 130};
inline constexpr engine::Rect kHelpLeftRect{110, 1620, 160, 160};
inline constexpr engine::Rect kHelpRightRect{810, 1620, 160, 160};

/// Builds the panel with its close, previous and next buttons bound to `target`.
template <class T>
HelpPanel BuildHelpPanel(engine::World& world, engine::GameObject* parent, const HelpNames& names,
                         T& target, std::string_view closeName, void (T::*close)(),
                         void (T::*left)(), void (T::*right)()) {
  HelpPanel help = BuildHelpPages(world, parent, names);
  Button(world, "LeftHelpBtn", help.panel, kHelpLeftRect, colors::kAccent, target, left,
         {.icon = "arrow-left"});
  Button(world, "RightHelpBtn", help.panel, kHelpRightRect, colors::kAccent, target, right,
         {.icon = "arrow-right"});
  Button(world, closeName, help.panel, kHelpCloseRect, colors::kCalm, target, close, {.icon = "close"});
  help.panel->SetActive(false);
  return help;
}

}  // namespace helix::ui
