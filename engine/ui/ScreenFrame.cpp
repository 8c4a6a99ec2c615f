#include "engine/ui/ScreenFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {

namespace {

bool CoversLayout(const Rect& r) {
  return r.x <= 0 && r.y <= 0 && r.x + r.w >= kReferenceWidth && r.y + r.h >= kReferenceHeight;
}

}  // namespace

Rect ScreenFrame::Safe() const {
  return {safe.left, safe.top, std::max(0.0f, width - safe.left - safe.right),
          std::max(0.0f, height - safe.top - safe.bottom)};
}

Rect ScreenFrame::Place(const Rect& rect, Anchor anchor) const {
  if (anchor == Anchor::kFill) {
    // The layout stretched over the whole frame, margins and all (what fills it is a
    // background: it may stand under a notch).
    float sx = width / kReferenceWidth, sy = height / kReferenceHeight;
    return {rect.x * sx, rect.y * sy, rect.w * sx, rect.h * sy};
  }
  Rect area = Safe();
  float dx = area.x + (area.w - kReferenceWidth) * 0.5f;
  float dy = area.y;
  if (anchor == Anchor::kBottom) dy = area.y + area.h - kReferenceHeight;
  if (anchor == Anchor::kMiddle || anchor == Anchor::kAuto) dy = area.y + (area.h - kReferenceHeight) * 0.5f;
  return {rect.x + dx, rect.y + dy, rect.w, rect.h};
}

ScreenFit FitScreen(int width, int height, const Insets& safe) {
  ScreenFit fit;
  int w = std::max(width, 1), h = std::max(height, 1);
  float aspect = static_cast<float>(w) / static_cast<float>(h);
  float shape = w > h ? kReferenceWidth / kReferenceHeight
                      : std::clamp(aspect, kTallestFrameAspect, kWidestFrameAspect);
  fit.width = w;
  fit.height = h;
  if (aspect > shape + 1e-4f)
    fit.width = std::clamp(static_cast<int>(std::lround(static_cast<float>(h) * shape)), 1, w);
  else if (aspect < shape - 1e-4f)
    fit.height = std::clamp(static_cast<int>(std::lround(static_cast<float>(w) / shape)), 1, h);
  fit.x = (w - fit.width) / 2;
  fit.y = (h - fit.height) / 2;
  // The screen's margins inside the frame (what falls on a bar keeps nothing of the frame's).
  auto fw = static_cast<float>(fit.width), fh = static_cast<float>(fit.height);
  Insets in{std::max(0.0f, safe.left - static_cast<float>(fit.x)),
            std::max(0.0f, safe.top - static_cast<float>(fit.y)),
            std::max(0.0f, safe.right - static_cast<float>(w - fit.x - fit.width)),
            std::max(0.0f, safe.bottom - static_cast<float>(h - fit.y - fit.height))};
  // Margins that would leave no room at all are a device's mistake: half the frame at most.
  in.left = std::min(in.left, fw * 0.25f);
  in.right = std::min(in.right, fw * 0.25f);
  in.top = std::min(in.top, fh * 0.25f);
  in.bottom = std::min(in.bottom, fh * 0.25f);
  // The layout fits the safe area whole, at the largest size that does.
  float safeW = fw - in.left - in.right, safeH = fh - in.top - in.bottom;
  fit.scale = std::min(safeW / kReferenceWidth, safeH / kReferenceHeight);
  fit.frame.width = fw / fit.scale;
  fit.frame.height = fh / fit.scale;
  fit.frame.safe = {in.left / fit.scale, in.top / fit.scale, in.right / fit.scale, in.bottom / fit.scale};
  return fit;
}

Anchor AnchorOf(const Widget& widget) {
  if (widget.anchor != Anchor::kAuto) return widget.anchor;
  if (CoversLayout(widget.rect)) return Anchor::kFill;
  for (const GameObject* o = widget.Object().Parent(); o; o = o->Parent())
    for (const auto& c : o->Components())
      if (const auto* w = dynamic_cast<const Widget*>(c.get());
          w && w->anchor != Anchor::kAuto && w->anchor != Anchor::kFill)
        return w->anchor;
  return Anchor::kMiddle;
}

}  // namespace engine
