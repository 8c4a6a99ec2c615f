#pragma once
// Sanitizer builds only: keeps the display and GL driver libraries loaded until the process
// ends. SDL and the GL loader unload them on the way out, before LeakSanitizer looks, and what
// they keep for good then shows as leaks of no known library; pinned, their names stay on the
// reports and the test suppressions can tell them apart from ours. Does nothing in other builds.

namespace engine {

/// Pins the X11 libraries and every GL driver module loaded so far (call again once a GL
/// context exists).
void PinGraphicsLibraries();

}  // namespace engine
