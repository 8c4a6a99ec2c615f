#pragma once
// Which mode the game's window opens in on a desktop. The window keeps that mode: the game's own
// full-screen request is only recorded there (a phone carries it out), and only the player
// switches (F11, Alt+Enter).
#include <optional>

namespace engine {

struct WindowModeChoice {
  std::optional<bool> playerFullScreen;  ///< --fullscreen / --windowed; unset: not said
  bool sizeGiven = false;                ///< --size WxH: a window of that size
  bool scripted = false;                 ///< a script drives the game (screenshots, tests)
};

/// True when the window opens full screen: the player's word first; a size asked for means a
/// window; a scripted run keeps to a window; otherwise the game fills the screen.
bool StartsFullScreen(const WindowModeChoice& choice);

}  // namespace engine
