#pragma once
// The 3D scene drawn at a share of the screen's pixels (dynamic resolution, DynamicScale.h): into
// a buffer of its own, which is then drawn over the frame's place in the window, smoothly
// stretched, before the interface goes on top at the window's own resolution.
#include "engine/render/gl/GlHeaders.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/RenderStats.h"

namespace engine {

class Log;
class ProgramCache;

class SceneTarget {
 public:
  explicit SceneTarget(Log& log) : log_(log) {}
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  /// Readies the target; the program that stretches the buffer over the frame is built (or taken
  /// from `cache`, which may be null) at WarmUp() or the first Begin, whichever comes first. When
  /// GL refuses it (an error line), the scene is always drawn at full resolution.
  void Init(ProgramCache* cache);
  /// Builds the stretching program if no frame has needed it yet (true), so that the first frame
  /// at a lower resolution does not wait for it; false when it is built or refused already.
  bool WarmUp();
  /// The buffer's size for a frame of `frame` drawable pixels at `scale` (each way).
  static FrameViewport SizeFor(const FrameViewport& frame, float scale);
  /// Binds a buffer of `size` (made or remade as needed) to draw the scene into, its viewport
  /// and scissor set; false (the caller's framebuffer left bound) when it cannot be had.
  bool Begin(const FrameViewport& size);
  /// Draws what the scene drew over `frame` of `framebuffer` (bound again afterwards), behind
  /// whatever nearer depth that holds already (the interface's opaque faces); leaves the viewport
  /// and scissor set to the frame.
  void Present(GLuint framebuffer, const FrameViewport& frame);

 private:
  void Free();

  Log& log_;
  ProgramCache* programs_ = nullptr;
  GlProgram stretch_;
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0, array_ = 0;
  int width_ = 0, height_ = 0;
  bool refused_ = false;
};

}  // namespace engine
