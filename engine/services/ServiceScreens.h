#pragma once
// The screens the local games-services client opens over the game (its achievements and
// leaderboards lists): interface widgets in the reference frame, in front of everything, that
// catch every tap beneath them and close with their button or the back key.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/System.h"
#include "engine/ui/Widgets.h"

namespace engine {

class GameObject;

/// A service screen's own words: its close button's caption, and the language of every text on it
/// (which picks the faces; empty: the display's).
struct ServiceScreenWords {
  std::string close = "Close";
  std::string language;
};

class ServiceScreens final : public System {
 public:
  static constexpr SystemPhase kPhase = SystemPhase::kServiceScreens;
  /// Draw layer of the screens: above every scene's widgets and the banners.
  static constexpr int kLayer = kOverBannersLayer;
  /// The close button's operation, for scripts (`press CloseServicesScreen`).
  static constexpr std::string_view kCloseOperation = "CloseServicesScreen";

  struct Row {
    std::string title;
    std::string detail;
    bool highlighted = false;
  };

  using Words = ServiceScreenWords;

  /// Made by World::GetSystem; lives as long as the world.
  explicit ServiceScreens(World& world) : world_(world) {}

  /// Opens a screen named `which` (replacing one that is open) with a title, an optional note
  /// and rows. Its objects belong to the current scene and go with it.
  void Open(std::string_view which, std::string_view title, std::string_view note,
            const std::vector<Row>& rows, const Words& words = {});
  /// Closes the open screen, if any.
  void Close();
  /// The open screen's name ("achievements", "leaderboards", "leaderboard:<id>"), "" when none.
  std::string Shown() const;

  /// Frame step 1, before the interface (SystemPhase::kServiceScreens): the back key closes the
  /// open screen, and goes no further. A screen opened later in a frame waits for the next
  /// frame's key.
  void OnEvents(World& world) override;

 private:
  World& world_;
  Handle<GameObject> root_;
  std::string which_;
};

}  // namespace engine
