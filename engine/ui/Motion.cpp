#include "engine/ui/Motion.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/MotionSystem.h"

namespace engine {

void Motion::OnCreate() {
  GetWorld().GetSystem<MotionSystem>();
}

void Motion::Rest() {
  pose = {};
  reveal = 1;
  showsText = false;
  shownText.clear();
  showsFraction = false;
}

Motion& MotionOf(GameObject& object) {
  if (Motion* motion = object.GetComponent<Motion>()) return *motion;
  return object.AddComponent<Motion>();
}

namespace {

// The first widget rectangle of an object: what a reveal uncovers.
const Rect* OwnRect(const GameObject& object) {
  for (const auto& c : object.Components())
    if (const auto* w = dynamic_cast<const Widget*>(c.get())) return &w->rect;
  return nullptr;
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

Placement PlacementOf(const Widget& widget) {
  Placement out;
  const GameObject* own = &widget.Object();
  for (const GameObject* o = own; o; o = o->Parent()) {
    const Motion* m = o->GetComponent<Motion>();
    if (!m) continue;
    const Pose& p = m->pose;
    bool moves = !(m->childrenMoveOnly && o == own);
    // A reveal is laid out where the object stands, before its own pose and those above it.
    if (m->reveal < 1) {
      Rect cut;
      if (const Rect* r = OwnRect(*o)) {
        float shown = std::clamp(m->reveal, 0.0f, 1.0f) * r->h;
        cut = {r->x - 4, r->y + r->h - shown, r->w + 8, shown > 0 ? shown + 4 : 0};
      }
      // In the coordinates reached so far (the widget's, moved by the poses below this object).
      Rect here = cut;
      if (out.clipped) here = Intersect(here, out.clip);
      out.clip = here;
      out.clipped = true;
    }
    if (moves && (p.scale != 1 || p.dx != 0 || p.dy != 0)) {
      // This object's map: q = pivot + scale·(p − pivot) + d, after the inner ones.
      float s = p.scale;
      float ox = m->pivotX * (1 - s) + p.dx, oy = m->pivotY * (1 - s) + p.dy;
      out.tx = out.tx * s + ox;
      out.ty = out.ty * s + oy;
      out.s *= s;
      if (out.clipped)
        out.clip = {out.clip.x * s + ox, out.clip.y * s + oy, out.clip.w * s, out.clip.h * s};
    }
    out.alpha *= std::clamp(p.alpha, 0.0f, 1.0f);
  }
  return out;
}

const std::string& ShownText(const Label& label) {
  const Motion* m = label.Object().GetComponent<Motion>();
  return m && m->showsText ? m->shownText : label.Text();
}

float ShownFraction(const Slider& slider) {
  const Motion* m = slider.Object().GetComponent<Motion>();
  return m && m->showsFraction ? std::clamp(m->shownFraction, 0.0f, 1.0f) : slider.Fraction();
}

}  // namespace engine
