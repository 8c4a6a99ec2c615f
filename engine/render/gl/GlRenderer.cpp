#include "engine/render/gl/GlRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Startup.h"
#include "engine/render/gl/GlHeaders.h"
#include "engine/render/gl/MultisampleTarget.h"
#include "engine/render/gl/ProgramCache.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/SceneTarget.h"
#include "engine/render/gl/UiAtlas.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace engine {

GlRenderer::GlRenderer(Log& log, TextPainter painter)
    : log_(log),
      scene_(std::make_unique<SceneRenderer>(log)),
      ui_(std::make_unique<UiRenderer>(log,
                                       painter ? std::move(painter) : DefaultTextPainter(log))),
      target_(std::make_unique<MultisampleTarget>(log)),
      sceneTarget_(std::make_unique<SceneTarget>(log)) {}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(const std::filesystem::path& programCache) {
  startup::Phase phase("renderer");
  programs_ = std::make_unique<ProgramCache>(programCache);
  if (!scene_->Init(programs_.get()) || !ui_->Init(programs_.get())) return false;
  // Without it the scene is simply always drawn at full resolution.
  sceneTarget_->Init(programs_.get());
  if (GLenum error = glGetError(); error != GL_NO_ERROR) {
    log_.Error("renderer: GL error " + std::to_string(error) + " while setting up");
    return false;
  }
  return true;
}

bool GlRenderer::WarmUp() {
  return scene_->WarmUp() || sceneTarget_->WarmUp();
}

void GlRenderer::SetMultisample(int samples) {
  target_->SetSamples(samples);
}

int GlRenderer::Multisample() const {
  return target_->Samples();
}

void GlRenderer::SetSceneScale(float scale) {
  sceneScale_ = std::clamp(scale, 0.5f, 1.0f);
}

void GlRenderer::Render(World& world, int drawableWidth, int drawableHeight,
                        const FrameViewport& viewport) {
  stats_ = {};
  target_->Begin(drawableWidth, drawableHeight);
  DrawFrame(world, drawableWidth, drawableHeight, viewport, nullptr);
  target_->Resolve();
}

void GlRenderer::DrawFrame(World& world, int drawableWidth, int drawableHeight,
                           const FrameViewport& viewport, OverdrawCounter* counter) {
  // The letterbox: the whole drawable first, then the frame inside it.
  glViewport(0, 0, drawableWidth, drawableHeight);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  if (counter)
    glClearColor(0, 0, 0, 0);
  else
    glClearColor(0.04f, 0.04f, 0.06f, 1);
  glClearDepthf(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
  // Colour blends; the frame's own alpha stays opaque so that a compositor never sees through it.
  // Counting adds every fragment's unit up instead.
  if (counter)
    glBlendFunc(GL_ONE, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  ui_->SetLanguage(world.GetPlatform().SystemLanguage());
  const ScreenFrame& frame = world.GetSystem<UiSystem>().Frame();
  ui_->SetFrame(frame);
  std::vector<Widget*> widgets = UiRenderer::DrawOrder(world);
  std::size_t first = 0;
  const Image* backdrop = UiRenderer::Backdrop(widgets, first);
  if (backdrop) ++first;
  // A see-through shade over the whole frame costs a full-screen layer; folded into what is
  // under it, it costs nothing.
  Tint under = ui_->FoldShades(widgets, first);
  ui_->Prepare(widgets, first, viewport.height);
  if (backdrop) {
    // An opaque image over the whole frame (a menu's background) hides the scene and every
    // widget before it: clearing to its colour costs nothing, drawing them would cost a lot.
    Color clear = counter ? counter->Of(OverdrawCounter::kBackdrop) : under.Apply(backdrop->color);
    glClearColor(clear.r, clear.g, clear.b, counter ? clear.a : 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // The insides of the interface's opaque faces first, with their depth: the scene and the
  // widgets under them then skip every pixel they hide.
  ui_->DrawOccluders(stats_);
  if (!backdrop) DrawScene(world, viewport, under, counter != nullptr);
  ui_->Draw(stats_);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawScene(World& world, const FrameViewport& viewport, const Tint& tint,
                           bool counting) {
  if (sceneScale_ < 1 && !counting) {
    // Dynamic resolution: the scene into a smaller buffer, stretched over the frame behind the
    // interface's faces already drawn; the rest of the interface then goes on top at full
    // resolution.
    GLint window = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &window);
    FrameViewport size = SceneTarget::SizeFor(viewport, sceneScale_);
    if (sceneTarget_->Begin(size)) {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      scene_->Draw(world, size, tint, stats_);
      sceneTarget_->Present(static_cast<GLuint>(window), viewport);
      ++stats_.drawCalls;
      return;
    }
  }
  scene_->Draw(world, viewport, tint, stats_);
}

void PrewarmIcons() {
  UiAtlas::Prewarm();
}

OverdrawReport GlRenderer::MeasureOverdraw(World& world, int width, int height,
                                           OverdrawMeshPart meshPart) {
  OverdrawReport report;
  if (width <= 0 || height <= 0) return report;
  OverdrawCounter counter(std::move(meshPart));
  if (!scene_->SetCounter(&counter) || !ui_->SetCounter(&counter)) {
    scene_->SetCounter(nullptr);
    ui_->SetCounter(nullptr);
    return report;
  }
  GLuint framebuffer = 0, buffers[2] = {0, 0};
  glGenRenderbuffers(2, buffers);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete) log_.Error("renderer: no frame buffer to count overdraw in");

  const std::size_t pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> counts(pixelCount * 4);
  std::vector<std::uint16_t> layers(complete ? pixelCount : 0);
  RenderStats kept = stats_;
  const FrameViewport whole{0, 0, width, height};
  // The parts are only known once the frame has been drawn: the first pass finds them all.
  for (std::size_t pass = 0; complete && pass * OverdrawCounter::kChannels <
                                             std::max<std::size_t>(counter.Parts().size(), 1);
       ++pass) {
    counter.BeginPass(pass);
    DrawFrame(world, width, height, whole, &counter);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, counts.data());
    for (std::size_t c = 0; c < OverdrawCounter::kChannels; ++c) {
      std::size_t index = pass * OverdrawCounter::kChannels + c;
      if (index >= counter.Parts().size()) break;
      if (report.parts.size() <= index) report.parts.resize(index + 1);
      OverdrawPart& part = report.parts[index];
      part.name = counter.Parts()[index];
      part.depthOnly = part.name == OverdrawCounter::kDepthOnly;
      for (std::size_t i = 0; i < pixelCount; ++i) {
        std::uint8_t n = counts[i * 4 + c];
        part.fragments += n;
        part.pixels += n > 0;
        part.saturated = part.saturated || n == 255;
        if (!part.depthOnly) layers[i] = static_cast<std::uint16_t>(layers[i] + n);
      }
    }
  }
  report.width = complete ? width : 0;
  report.height = complete ? height : 0;
  for (const OverdrawPart& p : report.parts)
    if (!p.depthOnly) report.fragments += p.fragments;
  for (std::uint16_t n : layers) report.pixels += n > 0;
  stats_ = kept;  // the figures stay those of the last real frame

  scene_->SetCounter(nullptr);
  ui_->SetCounter(nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(2, buffers);
  return report;
}

std::vector<std::uint8_t> GlRenderer::ReadFrame(const FrameViewport& viewport) const {
  auto w = static_cast<std::size_t>(std::max(viewport.width, 0));
  auto h = static_cast<std::size_t>(std::max(viewport.height, 0));
  std::vector<std::uint8_t> rgba(w * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(viewport.x, viewport.y, viewport.width, viewport.height, GL_RGBA, GL_UNSIGNED_BYTE,
               rgba.data());
  // GL counts rows from the bottom; pictures go from the top.
  std::vector<std::uint8_t> rgb(w * h * 3);
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* src = &rgba[(h - 1 - y) * w * 4];
    std::uint8_t* dst = &rgb[y * w * 3];
    for (std::size_t x = 0; x < w; ++x) {
      dst[x * 3] = src[x * 4];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  return rgb;
}

std::uint64_t GlRenderer::LabelsPainted() const {
  return ui_->Texts().Painted();
}

bool GlRenderer::DrawsText() const {
  return ui_->Texts().HasPainter();
}

}  // namespace engine
