#pragma once
// Sanitizer builds only: what AddressSanitizer and LeakSanitizer need to run the windowed game
// cleanly alongside the system's display and GL libraries. Does nothing in other builds.
//
// - SDL and the GL loader unload the display and driver libraries on the way out, before the leak
//   check looks; what those keep for the life of the process then shows as leaks of no known
//   library. PinGraphicsLibraries() keeps them loaded, so it stays reachable, as it is in any
//   process that does not unload them.
// - D-Bus (opened by SDL) keeps one allocation for the life of the process: suppressed by name.
// - Mesa's driver keeps thread-local storage in a library loaded at run time, and the sanitizer's
//   tracking of such storage now and then crashes its leak check while it stops the driver's
//   threads: that tracking is off by default (ASAN_OPTIONS can still turn it on).

namespace engine {

/// Pins the X11 libraries and every GL driver module loaded so far (call again once a GL
/// context exists).
void PinGraphicsLibraries();

}  // namespace engine
