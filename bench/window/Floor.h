#pragma once
// The floor of a windowed frame on this machine: what a window costs that does next to nothing,
// measured in the same process run as the game so that the ratios mean something on a shared
// machine and a software renderer.
#include "engine/app/sdl/FrameStats.h"
#include "engine/app/sdl/GameWindow.h"

namespace bench {

/// The game window the bench's own cases open: 1080×1920, no vsync and no pacing (frames as fast
/// as they come), no web pages opened.
engine::GameWindowOptions BenchWindowOptions();
/// Frame times of a 1080×1920 window that only clears and swaps.
engine::FrameStats ClearAndSwap(int frames);
/// Frame times of a 1080×1920 window that clears, draws one full-screen textured quad and swaps.
engine::FrameStats TexturedQuad(int frames);

}  // namespace bench
