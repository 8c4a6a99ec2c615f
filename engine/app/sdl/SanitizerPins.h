#pragma once
// Sanitizer builds only: keeps the display and GL driver libraries loaded until the process
// ends. SDL and the GL loader unload them on the way out, before LeakSanitizer looks, and what
// they keep for the life of the process then shows as leaks of no known library, which nothing
// can tell apart from ours; pinned, it stays reachable, as it is in a process that never unloads
// them. Does nothing in other builds.

namespace engine {

/// Pins the X11 libraries and every GL driver module loaded so far (call again once a GL
/// context exists).
void PinGraphicsLibraries();

}  // namespace engine
