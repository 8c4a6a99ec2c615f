#include "engine/render/gl/SceneTarget.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A quad over the whole viewport, from its four vertex numbers, in the middle of the depth range
// (behind the interface's faces, in front of the cleared far plane); the buffer's texture across
// it.
constexpr const char* kStretchVertex = R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* kStretchFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uScene;
in vec2 vUv;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(uScene, vUv).rgb, 1.0);
}
)";

}  // namespace

SceneTarget::~SceneTarget() {
  Free();
  if (array_) glDeleteVertexArrays(1, &array_);
}

void SceneTarget::Free() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

void SceneTarget::Init(ProgramCache* cache) {
  programs_ = cache;
  glGenVertexArrays(1, &array_);
}

FrameViewport SceneTarget::SizeFor(const FrameViewport& frame, float scale) {
  float s = std::clamp(scale, 0.0f, 1.0f);
  return {0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(frame.width) * s))),
          std::max(1, static_cast<int>(std::lround(static_cast<float>(frame.height) * s)))};
}

bool SceneTarget::WarmUp() {
  if (refused_ || stretch_.Id()) return false;
  refused_ = !stretch_.Build("scene stretch", kStretchVertex, kStretchFragment, log_, programs_);
  return true;
}

bool SceneTarget::Begin(const FrameViewport& size) {
  if (refused_) return false;
  // Built when first needed (or warmed up before): a start-up at full resolution does not wait
  // for it.
  if (!stretch_.Id()) WarmUp();
  if (refused_) return false;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  if (size.width != width_ || size.height != height_ || !framebuffer_) {
    Free();
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.width, size.height);
    // Stretched smoothly: a coarser scene looks soft, not blocky.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      log_.Error("renderer: no buffer to draw the scene at a lower resolution; it stays at full");
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
      Free();
      refused_ = true;
      return false;
    }
    width_ = size.width;
    height_ = size.height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  glScissor(0, 0, width_, height_);
  return true;
}

void SceneTarget::Present(GLuint framebuffer, const FrameViewport& frame) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(frame.x, frame.y, frame.width, frame.height);
  glScissor(frame.x, frame.y, frame.width, frame.height);
  // Behind the faces of the interface drawn already (nearer in depth), which keep their pixels;
  // the depth is left for the rest of the interface to be drawn over.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);  // the scene's winding is not the quad's
  glDisable(GL_BLEND);
  stretch_.Use();
  glUniform1i(stretch_.Uniform("uScene"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glBindVertexArray(array_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glEnable(GL_BLEND);
}

}  // namespace engine
