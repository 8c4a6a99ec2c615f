#pragma once
// The play screen's part in runs: "Watch" and "Share run" on the game-over and level-complete
// panels (the run just played, or again the one being replayed), and while a replay plays, its
// HUD: the "Replay" badge low on the screen, a button that leaves where the pause button stands,
// and the rest of the screen a switch between 1x and 2x.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "runs/Run.h"

namespace engine {
class Label;
}

namespace helix {

class AndroidShare;

class ReplayScreen : public engine::ComponentOf<ReplayScreen> {
 public:
  // Scene references.
  engine::ObjectRef replayHud;    ///< the badge and the leave button, shown during a replay
  engine::Handle<engine::Label> replayBadgeText;
  engine::Handle<engine::Label> replaySpeedText;  ///< "2x" while the replay runs fast
  engine::ObjectRef speedSwitch;  ///< the screen-wide 1x/2x switch, while the replay runs
  engine::ObjectRef pauseButton;  ///< hidden during a replay: nothing of the play is the player's
  engine::ObjectRef runButtons;      ///< Watch and Share run on the game-over panel
  engine::ObjectRef runButtonsDone;  ///< the same on the level-complete panel
  engine::ObjectRef ghostOnText;     ///< the pause panel's ghost switch, while the ghost shows
  engine::ObjectRef ghostOffText;    ///< ... and while it is hidden
  engine::Handle<AndroidShare> share;

  void OnFrame() override;

  /// Watches the run just played (or the replay again). From the level-complete panel this also
  /// leaves the completed level, as a tap there does, so that leaving the replay goes on to the
  /// next level.
  void WatchRun();
  /// Shares a link to the run just played (or being replayed): on a phone through the share
  /// sheet, on desktop copied to the clipboard with a notice.
  void ShareRun();
  /// Leaves the replay.
  void LeaveReplay();
  /// 1x <-> 2x.
  void ReplaySpeed();
  /// Shows or hides the ghost, at once and from then on; the setting is stored and saved.
  void GhostSwitch();

 private:
  const Run* CurrentRun() const;
};

/// The link that opens the page at a run: settings::kRunPageUrl + "#run=" + the run's text.
std::string RunLink(const std::string& runText);

}  // namespace helix
