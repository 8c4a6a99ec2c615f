#pragma once
// Smooth edges: the frame is drawn into a multisampled buffer of the drawable's size and then
// resolved into the window. Worth it on a GPU; a software renderer pays for every sample, so the
// window layer turns it off there.
#include "engine/render/gl/GlHeaders.h"

namespace engine {

class Log;

class MultisampleTarget {
 public:
  explicit MultisampleTarget(Log& log) : log_(log) {}
  ~MultisampleTarget();
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  /// Samples per pixel from now on (0 or 1: none; more than the GPU offers: its most).
  void SetSamples(int samples);
  /// Samples per pixel in use (0 when off, or after the GPU refused).
  int Samples() const { return samples_; }
  /// Binds the buffer to draw a `width` × `height` frame into; false (the window bound instead)
  /// when multisampling is off or cannot be had.
  bool Begin(int width, int height);
  /// Resolves what was drawn into the window and binds the window again.
  void Resolve();

 private:
  void Free();
  bool Make(int width, int height);

  Log& log_;
  int samples_ = 0;
  int width_ = 0, height_ = 0;
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace engine
