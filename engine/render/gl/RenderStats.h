#pragma once
// What the renderer did in its last frame, and where the logical frame sits in the window.

namespace engine {

struct RenderStats {
  int drawCalls = 0;      ///< every draw call of the frame, background and interface included
  int meshInstances = 0;  ///< mesh renderers drawn (after culling)
  int meshBatches = 0;    ///< instanced draws for them
  int culled = 0;         ///< mesh renderers outside the view
  int particles = 0;
  int widgets = 0;  ///< interface rectangles, icons and texts drawn
};

/// The logical 1080×1920 frame's place in the drawable, in pixels from the bottom-left corner
/// (GL's convention); the rest of the drawable is letterbox.
struct FrameViewport {
  int x = 0, y = 0, width = 0, height = 0;
};

}  // namespace engine
