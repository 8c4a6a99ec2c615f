#pragma once
// The interface of recorded runs, as the scenes place it: the replay's HUD, the panels' "Watch"
// and "Share run", the pause panel's ghost switch, the card that refuses a run, and the menu's
// best run.
#include <string_view>

#include "engine/core/Rect.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace helix {

class MenuRuns;
class ReplayScreen;

/// While a replay plays: the "Replay" badge low on the screen, the way out where the pause button
/// stands, and under them the rest of the screen switching between 1x and 2x.
void BuildReplayHud(engine::World& world, engine::GameObject& canvas, ReplayScreen& replay);

/// "Watch" and "Share run" side by side on a panel's card at `top`, in a group named
/// "RunButtons<suffix>" (hidden until a run is there); a press on either is the panel's own (on
/// the level-complete panel it is not the tap that goes on).
engine::GameObject& BuildRunButtons(engine::World& world, engine::GameObject& panel, std::string_view suffix,
                                    float top, ReplayScreen& replay);

/// The card that says why a run cannot be played, over everything on `canvas`.
void BuildRunRefusal(engine::World& world, engine::GameObject& canvas);

/// The menu's part: the best score plays the best run kept.
void BuildMenuRuns(engine::World& world, engine::GameObject& canvas, MenuRuns& runs);

/// The ghost switch, a button of the pause panel at `rect`.
void BuildGhostSwitch(engine::World& world, engine::GameObject& panel, engine::Rect rect, ReplayScreen& replay);

}  // namespace helix
