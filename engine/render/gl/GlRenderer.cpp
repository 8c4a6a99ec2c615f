#include "engine/render/gl/GlRenderer.h"

#include <algorithm>

#include "engine/platform/Ads.h"
#include "engine/render/gl/GlHeaders.h"
#include "engine/render/gl/MultisampleTarget.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"

namespace engine {

GlRenderer::GlRenderer(Log& log, TextPainter painter)
    : log_(log),
      scene_(std::make_unique<SceneRenderer>(log)),
      ui_(std::make_unique<UiRenderer>(log,
                                       painter ? std::move(painter) : DefaultTextPainter(log))),
      target_(std::make_unique<MultisampleTarget>(log)) {}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init() {
  if (!scene_->Init() || !ui_->Init()) return false;
  if (GLenum error = glGetError(); error != GL_NO_ERROR) {
    log_.Error("renderer: GL error " + std::to_string(error) + " while setting up");
    return false;
  }
  return true;
}

void GlRenderer::SetMultisample(int samples) {
  target_->SetSamples(samples);
}

int GlRenderer::Multisample() const {
  return target_->Samples();
}

void GlRenderer::Render(World& world, int drawableWidth, int drawableHeight,
                        const FrameViewport& viewport) {
  stats_ = {};
  target_->Begin(drawableWidth, drawableHeight);
  // The letterbox: the whole drawable first, then the frame inside it.
  glViewport(0, 0, drawableWidth, drawableHeight);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.04f, 0.04f, 0.06f, 1);
  glClearDepthf(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
  // Colour blends; the frame's own alpha stays opaque so that a compositor never sees through it.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  ui_->SetLanguage(world.GetPlatform().SystemLanguage());
  std::vector<Widget*> widgets = UiRenderer::DrawOrder(world);
  std::size_t first = 0;
  if (const Image* backdrop = UiRenderer::Backdrop(widgets, first)) {
    // An opaque image over the whole frame (a menu's background) hides the scene and every
    // widget before it: clearing to its colour costs nothing, drawing them would cost a lot.
    glClearColor(backdrop->color.r, backdrop->color.g, backdrop->color.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ++first;
  } else {
    scene_->Draw(world, viewport, stats_);
  }
  std::vector<Rect> banners;
  if (const AdSystem* ads = world.FindSystem<AdSystem>())
    for (const AdArea& a : ads->AreasOnScreen()) banners.push_back({a.x, a.y, a.w, a.h});
  ui_->SetBanners(std::move(banners));
  ui_->Draw(widgets, first, viewport.height, stats_);
  glDisable(GL_SCISSOR_TEST);
  target_->Resolve();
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
