/*
 * Owns a multisampled framebuffer that stands in for the window while a frame is drawn.
 * SetSamples() chooses the count, Begin() binds the buffer and builds it when needed, and
 * Resolve() copies the finished colours to the window. A sample count of zero means off: a failure
 * in Make() or Resolve() sets it, and later frames go straight to the window until SetSamples()
 * asks again.
 */
#include "engine/render/gl/MultisampleTarget.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

MultisampleTarget::~MultisampleTarget() {
  Free();
}

void MultisampleTarget::Free() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

void MultisampleTarget::SetSamples(int samples) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // With a GPU limit of 4, a request for 8 becomes 4, and 1 or less becomes 0.
  int wanted = samples > 1 ? std::min(samples, static_cast<int>(most)) : 0;
  if (wanted == samples_) return;
  // Only drops the old buffer; the next Begin() finds none and builds it with the new count.
  Free();
  samples_ = wanted > 1 ? wanted : 0;
}

bool MultisampleTarget::Make(int width, int height) {
  Free();
  // The resolve copies into the window's own buffer, which must have the same format: with an
  // alpha channel or without.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint alpha = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK,
                                        GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, alpha > 0 ? GL_RGBA8 : GL_RGB8, width,
                                   height);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE ||
      glGetError() != GL_NO_ERROR) {
    log_.Error("renderer: no " + std::to_string(samples_) +
               "-sample frame buffer; edges stay unsmoothed");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Free();
    // Turning multisampling off here keeps Begin() from trying, and logging, the same failure
    // every frame.
    samples_ = 0;
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

bool MultisampleTarget::Begin(int width, int height) {
  if (samples_ == 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  // A failed Make() has already bound the window, so the caller can draw on either result.
  if ((width != width_ || height != height_ || !framebuffer_) && !Make(width, height)) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return true;
}

void MultisampleTarget::Resolve() {
  if (!framebuffer_) return;
  while (glGetError() != GL_NO_ERROR) {
  }  // errors of the frame's drawing are not the resolve's
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Both rectangles are equal because a multisampled source cannot be scaled while it is resolved;
  // depth is left behind.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  if (glGetError() != GL_NO_ERROR) {
    // Some drivers refuse the resolve into the window after all: draw straight into it.
    log_.Error("renderer: the GPU refuses to resolve the " + std::to_string(samples_) +
               "-sample frame buffer; edges stay unsmoothed");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Free();
    samples_ = 0;
    return;
  }
  // Nothing drawn needs keeping once resolved: tile-based GPUs then skip writing it back.
  const GLenum discard[2] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
  // The read binding still names the multisampled buffer, so its contents are discarded and not
  // the window's; this has to follow the copy.
  glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, discard);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
