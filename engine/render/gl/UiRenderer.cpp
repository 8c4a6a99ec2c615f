#include "engine/render/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Startup.h"
#include "engine/render/gl/Overdraw.h"
#include "engine/render/gl/Shaders.h"
#include "engine/render/gl/UiRuns.h"
#include "engine/scene/World.h"
#include "engine/ui/Motion.h"
#include "engine/ui/MotionSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {

// Instances that a frame's depths keep apart (the interface's share of a 24-bit depth buffer
// holds 16,384 steps).
constexpr std::size_t kMaxOccludedInstances = 8192;

// The raised plate of a button: a darker lip below its face, and a soft shadow under both.
constexpr float kLipDepth = 12;
constexpr float kPressDepth = 8;
constexpr float kShadowSoftness = 14;
constexpr float kButtonRadius = 30;

// The placeholder banner: a pale card in a thin grey frame, its caption in a muted ink.

Rect Moved(Rect r, float dy) {
  r.y += dy;
  return r;
}

Color Scaled(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

std::vector<Widget*> UiRenderer::DrawOrder(World& world) {
  // The hit-testing system keeps the widgets from frame to frame; a scene without buttons gets it
  // here, where it only ever orders them. Panels on their way out are drawn, never hit.
  std::vector<Widget*> widgets = world.GetSystem<UiSystem>().DrawOrder();
  if (const MotionSystem* motion = world.FindSystem<MotionSystem>()) motion->AddLeaving(widgets);
  return widgets;
}

const Image* UiRenderer::Backdrop(const std::vector<Widget*>& widgets, std::size_t& index) {
  const Image* found = nullptr;
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    const auto* image = dynamic_cast<const Image*>(widgets[i]);
    if (!image || !image->icon.empty() || image->color.a < 1) continue;
    const Rect& r = image->rect;
    if (r.x > 0 || r.y > 0 || r.x + r.w < kReferenceWidth || r.y + r.h < kReferenceHeight) continue;
    if (AnchorOf(*image) != Anchor::kFill) continue;  // it would leave the frame's edges bare
    // Round corners let what is behind show; a button's face moves when pressed, and a panel's
    // face while it comes or goes.
    if (image->cornerRadius > 0 || !PlacementOf(*image).IsIdentity()) continue;
    bool onButton = false;
    for (const GameObject* o = &image->Object(); o && !onButton; o = o->Parent())
      onButton = o->GetComponent<Button>() != nullptr;
    if (onButton) continue;
    found = image;
    index = i;
  }
  return found;
}

namespace {

// A see-through square-cornered image over the whole frame that never moves (it may fade): the
// shade behind a panel. Its colour as drawn goes to `shade`.
bool IsShade(const Widget& widget, Color& shade) {
  // Most widgets are small: the cheap test first.
  const Rect& r = widget.rect;
  if (r.x > 0 || r.y > 0 || r.x + r.w < kReferenceWidth || r.y + r.h < kReferenceHeight ||
      AnchorOf(widget) != Anchor::kFill)
    return false;
  const auto* image = dynamic_cast<const Image*>(&widget);
  if (!image || !image->icon.empty() || image->cornerRadius > 0) return false;
  Placement place = PlacementOf(*image);
  shade = image->color;
  shade.a *= place.alpha;
  if (shade.a <= 0 || shade.a >= 1 || place.Moves() || place.clipped) return false;
  for (const GameObject* o = &image->Object(); o; o = o->Parent())
    if (o->GetComponent<Button>()) return false;
  return true;
}

}  // namespace

Tint UiRenderer::FoldShades(const std::vector<Widget*>& widgets, std::size_t first) {
  tints_.assign(widgets.size() + 1, Tint{});
  shades_.assign(widgets.size(), false);
  for (std::size_t i = widgets.size(); i-- > first;) {
    Color shade;
    shades_[i] = IsShade(*widgets[i], shade);
    tints_[i] = shades_[i] ? Tint::Of(shade).Then(tints_[i + 1]) : tints_[i + 1];
  }
  return tints_[std::min(first, widgets.size())];
}

UiRenderer::UiRenderer(Log& log, TextPainter painter)
    : log_(log), atlas_(log), text_(atlas_, std::move(painter)) {}

UiRenderer::~UiRenderer() {
  glDeleteVertexArrays(1, &array_);
  glDeleteBuffers(1, &buffer_);
}

bool UiRenderer::Init(ProgramCache* cache) {
  programs_ = cache;
  if (!shapes_.Build("interface shapes", shaders::kUiVertex, shaders::kUiShapeFragment, log_,
                     cache) ||
      !textures_.Build("interface textures", shaders::kUiVertex, shaders::kUiTextureFragment,
                       log_, cache) ||
      !flat_.Build("interface rectangles", shaders::kUiVertex, shaders::kFlatFragment, log_, cache))
    return false;
  if (!atlas_.Init()) return false;
  glGenVertexArrays(1, &array_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(array_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  for (GLuint i = 0; i < kInstanceAttributes; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          gl::Offset(i * 4 * sizeof(float)));
    glVertexAttribDivisor(i, 1);
  }
  glBindVertexArray(0);
  return true;
}

bool UiRenderer::SetCounter(OverdrawCounter* counter) {
  if (counter && !counting_.Id() &&
      !counting_.Build("interface (counting)", shaders::kUiVertex, shaders::kFlatFragment, log_))
    return false;
  counter_ = counter;
  return true;
}

Color UiRenderer::Apply(Color c, const Look& look) {
  c = Scaled(c, look.rgb);
  // Under a resting mouse a face darkens a shade: its white caption gains contrast, where a
  // lighter face would take the orange and green ones under 3:1.
  if (look.hovered) c = Scaled(c, 0.92f);
  if (look.dim) {
    // Greyed towards its own brightness, so a dimmed button keeps its light or dark character,
    // and washed out a little.
    float grey = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
    auto wash = [grey](float v) { return (grey + (v - grey) * 0.2f) * 0.7f + 0.3f * 0.85f; };
    c = {wash(c.r), wash(c.g), wash(c.b), c.a};
  }
  c.a *= look.alpha;
  return c;
}

UiRenderer::Look UiRenderer::Plate(const Look& look) {
  // A plate stays opaque when dimmed: a see-through face would show its own lip through it.
  Look plate = look;
  plate.alpha = 1;
  return plate;
}

UiRenderer::Look UiRenderer::LookOf(const Widget& widget) const {
  Look look;
  for (const GameObject* o = &widget.Object(); o; o = o->Parent()) {
    const Button* b = o->GetComponent<Button>();
    if (!b) continue;
    if (!b->interactable || !b->Enabled()) {
      look.dim = true;
      look.alpha = 0.6f;
    } else if (b->HeldDown()) {
      look.dy = kPressDepth;
      look.rgb = 0.9f;
    } else if (b->Hovered() && o == &widget.Object()) {
      look.hovered = true;  // the face alone: its caption keeps its contrast
    }
    break;
  }
  return look;
}

void UiRenderer::Push(const Rect& laidOut, Color color, float radius, float mode, float softness,
                      const AtlasRegion* region, const Rect* laidOutClip) {
  // Where the widget's motion draws it (see Motion.h): moved, scaled, faded, cut.
  Rect rect = laidOut;
  Rect moved;
  const Rect* clip = laidOutClip;
  if (!place_.IsIdentity()) {
    rect = place_.Apply(laidOut);
    radius *= place_.s;
    softness *= place_.s;
    if (laidOutClip) moved = place_.Apply(*laidOutClip);
    if (place_.clipped) {
      Rect cut = laidOutClip ? moved : place_.clip;
      if (laidOutClip) {
        float x0 = std::max(cut.x, place_.clip.x), y0 = std::max(cut.y, place_.clip.y);
        float x1 = std::min(cut.x + cut.w, place_.clip.x + place_.clip.w);
        float y1 = std::min(cut.y + cut.h, place_.clip.y + place_.clip.h);
        cut = {x0, y0, x1 - x0, y1 - y0};
      }
      if (cut.w <= 0 || cut.h <= 0) return;
      moved = cut;
    }
    if (laidOutClip || place_.clipped) clip = &moved;
  }
  color = Shown(color);
  if (rect.w <= 0 || rect.h <= 0 || color.a <= 0) return;
  if (counter_) {
    // While overdraw is measured the colour says which part the fragments count in.
    bool texture = mode == shaders::kUiAlphaTexture || mode == shaders::kUiDistanceTexture;
    color = counter_->Of(drawingBanner_ ? OverdrawCounter::kBanners
                         : texture        ? OverdrawCounter::kTexts
                                          : OverdrawCounter::kShapes);
  }
  // A square-cornered rectangle on whole pixels has no soft edge to work out: every pixel it
  // touches is inside, and the plain program draws the same picture for less. Not in a
  // renderer's first frame: on a software driver each program costs milliseconds of code
  // generation at its first draw, and the shapes program, there anyway, draws the same picture.
  if (drawnBefore_ && mode == shaders::kUiRoundedRect && radius <= 0 && softness <= 0 &&
      OnWholePixels(rect) && (!clip || OnWholePixels(*clip)))
    mode = shaders::kUiFlat;
  Instance in{};
  in.rect[0] = rect.x, in.rect[1] = rect.y, in.rect[2] = rect.w, in.rect[3] = rect.h;
  in.color[0] = color.r, in.color[1] = color.g, in.color[2] = color.b, in.color[3] = color.a;
  if (region)
    in.uv[0] = region->u0, in.uv[1] = region->v0, in.uv[2] = region->u1, in.uv[3] = region->v1;
  in.shape[0] = radius, in.shape[1] = mode, in.shape[2] = softness;
  if (clip) {
    in.clip[0] = clip->x, in.clip[1] = clip->y, in.clip[2] = clip->x + clip->w;
    in.clip[3] = clip->y + clip->h;
  } else {
    in.clip[0] = in.clip[1] = -1e5f;
    in.clip[2] = in.clip[3] = 1e5f;
  }
  instances_.push_back(in);
}

Color UiRenderer::Shown(Color color) const {
  if (!place_.IsIdentity()) color.a *= place_.alpha;
  return tint_.Apply(color);
}

void UiRenderer::PushRimmed(const Rect& rect, Color color, const AtlasRegion& region,
                            Color rimColor, const AtlasRegion& rim) {
  const std::size_t before = instances_.size();
  Push(rect, color, 0, shaders::kUiAlphaTexture, 0, &region);
  if (instances_.size() == before) {
    // Glyphs that do not show (clear, or faded out): the rim alone, if it shows.
    Push(rect, rimColor, 0, shaders::kUiAlphaTexture, 0, &rim);
    return;
  }
  Instance& in = instances_.back();
  Color c = Shown(rimColor);
  in.rim[0] = c.r, in.rim[1] = c.g, in.rim[2] = c.b, in.rim[3] = c.a;
  in.rimOffset[0] = rim.u0 - region.u0;
  in.rimOffset[1] = rim.v0 - region.v0;
}

bool UiRenderer::OnWholePixels(const Rect& r) const {
  auto whole = [this](float v) {
    float p = v * scale_;
    return std::abs(p - std::round(p)) < 1e-3f;
  };
  return whole(r.x) && whole(r.y) && whole(r.x + r.w) && whole(r.y + r.h);
}

Rect UiRenderer::OpaqueInside(const Rect& r, float radius, Color color) const {
  if (color.a < 1) return {};
  // Square on whole pixels: drawn without a soft edge (see Push()), opaque to its very edge.
  if (radius <= 0 && OnWholePixels(r)) return r;
  // The shapes' program blurs the outline over half a pixel: a pixel and a half inside it, every
  // pixel is the shape's colour alone.
  float margin = 1.5f / std::max(scale_, 1e-3f);
  float rr = std::max(0.0f, std::min({radius, r.w * 0.5f, r.h * 0.5f}));
  // Inside the corners' arcs, or the straight middle across the whole height or width.
  float d = rr * (1 - 0.70710678f) + margin;
  const Rect candidates[3] = {
      {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d},
      {r.x + std::max(rr, margin), r.y + margin, r.w - 2 * std::max(rr, margin), r.h - 2 * margin},
      {r.x + margin, r.y + std::max(rr, margin), r.w - 2 * margin, r.h - 2 * std::max(rr, margin)}};
  Rect best;
  for (const Rect& c : candidates)
    if (c.w > 0 && c.h > 0 && c.w * c.h > best.w * best.h) best = c;
  return best;
}

void UiRenderer::PushUnder(const Rect& rect, Color color, float radius, float mode, float softness,
                           const Rect& hidden) {
  // The area the shape's quad covers (it grows by its soft edge, see the vertex program).
  float grow = softness + 2.0f / std::max(scale_, 1e-3f);
  float x0 = rect.x - grow, y0 = rect.y - grow;
  float x1 = rect.x + rect.w + grow, y1 = rect.y + rect.h + grow;
  float hx0 = std::max(hidden.x, x0), hy0 = std::max(hidden.y, y0);
  float hx1 = std::min(hidden.x + hidden.w, x1), hy1 = std::min(hidden.y + hidden.h, y1);
  if (hidden.w <= 0 || hidden.h <= 0 || hx0 >= hx1 || hy0 >= hy1) {
    Push(rect, color, radius, mode, softness);
    return;
  }
  const Rect strips[4] = {{x0, y0, x1 - x0, hy0 - y0},
                          {x0, hy1, x1 - x0, y1 - hy1},
                          {x0, hy0, hx0 - x0, hy1 - hy0},
                          {hx1, hy0, x1 - hx1, hy1 - hy0}};
  for (const Rect& strip : strips)
    if (strip.w > 0 && strip.h > 0) Push(rect, color, radius, mode, softness, nullptr, &strip);
}

int UiRenderer::OpaqueParts(const Rect& r, float radius, Color color, Rect out[3]) const {
  if (color.a < 1) return 0;
  if (radius <= 0 && OnWholePixels(r)) {
    out[0] = r;
    return r.w > 0 && r.h > 0 ? 1 : 0;
  }
  // As in OpaqueInside(): a pixel and a half inside the blurred outline.
  float margin = 1.5f / std::max(scale_, 1e-3f);
  float rr = std::max(0.0f, std::min({radius, r.w * 0.5f, r.h * 0.5f}));
  if (rr <= margin) {
    out[0] = {r.x + margin, r.y + margin, r.w - 2 * margin, r.h - 2 * margin};
    return out[0].w > 0 && out[0].h > 0 ? 1 : 0;
  }
  // A point of a corner's arc at angle t from the straight edge insets a rectangle by
  // rr (1 - cos t) one way and rr (1 - sin t) the other: a wide band, a square and a tall band.
  constexpr float kCos[3] = {0.98480775f, 0.70710678f, 0.17364818f};  // 10, 45 and 80 degrees
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    float dx = rr * (1 - kCos[i]) + margin, dy = rr * (1 - kCos[2 - i]) + margin;
    Rect part{r.x + dx, r.y + dy, r.w - 2 * dx, r.h - 2 * dy};
    if (part.w > 0 && part.h > 0) out[n++] = part;
  }
  return n;
}

void UiRenderer::PushFace(const Rect& rect, Color color, float radius, const Rect* clip) {
  const std::size_t before = instances_.size();
  Push(rect, color, radius, shaders::kUiRoundedRect, 0, nullptr, clip);
  if (instances_.size() == before) return;
  // Where it is drawn, moved and scaled with its panel; opaque by its own colour as it shows (a
  // fading panel is not), whatever colour a count paints it in.
  const Instance& in = instances_.back();
  Color shown = color;
  if (!place_.IsIdentity()) shown.a *= place_.alpha;
  Rect parts[3];
  const int count =
      OpaqueParts({in.rect[0], in.rect[1], in.rect[2], in.rect[3]}, in.shape[0], shown, parts);
  for (int i = 0; i < count; ++i) {
    const Rect& part = parts[i];
    float x0 = std::max(part.x, in.clip[0]), y0 = std::max(part.y, in.clip[1]);
    float x1 = std::min(part.x + part.w, in.clip[2]), y1 = std::min(part.y + part.h, in.clip[3]);
    if (x1 > x0 && y1 > y0) occluderFaces_.emplace_back(before, Rect{x0, y0, x1 - x0, y1 - y0});
  }
}

void UiRenderer::PushIcon(const Image& image, const Rect& r, const Look& look) {
  const AtlasRegion* icon = atlas_.Icon(image.icon);
  if (!icon) return;
  // White on strong or dark plates, ink on pale ones; a see-through plate shows a white icon.
  const Color& plate = image.color;
  float light = plate.r * 0.3f + plate.g * 0.59f + plate.b * 0.11f;
  Color ink = plate.a > 0.1f && light > 0.78f ? Color{0.13f, 0.14f, 0.22f, 1} : Color{1, 1, 1, 1};
  // A caption on the same rectangle takes the middle; the icon then stands at the leading end.
  bool captioned = false;
  for (const GameObject* child : image.Object().Children()) {
    const Label* label = child->GetComponent<Label>();
    // The caption's own flag: a panel on its way out is hidden as a whole but drawn.
    if (label && !label->Text().empty() && child->ActiveSelf() && !child->IsRemoved() &&
        label->rect.Contains(r.CenterX(), r.CenterY() - look.dy))
      captioned = true;
  }
  float side = std::min(r.w, r.h) * (captioned ? 0.5f : 0.62f);
  float x = !captioned        ? r.x + (r.w - side) * 0.5f
            : image.mirrored ? r.x + r.w - r.h * 0.32f - side
                             : r.x + r.h * 0.32f;
  // Right to left, what points along the line points the other way.
  AtlasRegion region = *icon;
  if (image.mirrored && (image.icon == "arrow-left" || image.icon == "arrow-right" || image.icon == "exit"))
    std::swap(region.u0, region.u1);
  Push({x, r.y + (r.h - side) * 0.5f, side, side}, Apply(ink, look), 0, shaders::kUiDistanceTexture,
       0, &region);
}

const Label& UiRenderer::Drawn(const Label& label) {
  const std::string& shown = ShownText(label);
  if (&shown == &label.Text()) return label;
  // A copy of the label with the text its motion shows (a number counting up), kept while it is
  // drawn so that the text cache draws each number once.
  StandIn& standIn = standIns_[&label];
  standIn.used = true;
  if (!standIn.label || standIn.label->Text() != shown) {
    standIn.label = std::make_unique<Label>(label);
    standIn.label->SetText(shown);
  }
  return *standIn.label;
}

void UiRenderer::Build(const std::vector<Widget*>& widgets, std::size_t first, std::size_t end,
                       float scale) {
  for (std::size_t i = first; i < end; ++i) {
    if (shades_[i]) continue;  // folded into what is under it
    tint_ = tints_[i + 1];
    Widget* w = widgets[i];
    place_ = PlacementOf(*w);
    drawingBanner_ = w->layer == kBannersLayer;
    // Where its anchor stands it in the frame: a widget filling the layout fills the frame;
    // the others move as a whole, by whole pixels so that text stays sharp.
    Anchor anchor = AnchorOf(*w);
    Rect laidOut = anchor == Anchor::kFill ? frame_.Place(w->rect, anchor) : w->rect;
    if (anchor != Anchor::kFill) {
      Rect at = frame_.Place({0, 0, 0, 0}, anchor);
      float dx = std::round(at.x * scale) / scale, dy = std::round(at.y * scale) / scale;
      place_.tx += dx;
      place_.ty += dy;
      place_.clip.x += dx;
      place_.clip.y += dy;
    }
    Look look = LookOf(*w);
    Rect r = Moved(laidOut, look.dy);
    if (auto* image = dynamic_cast<Image*>(w)) {
      const Button* button = image->Object().GetComponent<Button>();
      Color c = image->color;
      float radius = std::max(image->cornerRadius, 0.0f);
      Look face = button ? Plate(look) : look;
      Color faceColor = Apply(c, face);
      // A framed image's face stands inside its frame.
      bool framed = image->frameWidth > 0 && image->frameColor.a > 0;
      float inset = framed ? image->frameWidth : 0;
      Rect faceRect{r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
      float faceRadius = std::max(radius - inset, 0.0f);
      // What lies under an opaque face is only drawn around it.
      Rect underFace = OpaqueInside(faceRect, faceRadius, faceColor);
      // While a panel fades, a face lets what is under it show: its lip and shadow would show
      // through it, so they come with full opacity.
      bool solid = place_.alpha >= 0.999f;
      if (button && solid) {
        Rect lip = Moved(w->rect, kLipDepth);
        Color lipColor = Apply(Scaled(c, 0.68f), Look{0, 1, 1, look.dim});
        PushUnder(Moved(w->rect, kLipDepth + 4), {0, 0, 0, 0.22f * c.a}, radius, shaders::kUiShadow,
                  kShadowSoftness, OpaqueInside(lip, radius, lipColor));
        PushUnder(lip, lipColor, radius, shaders::kUiRoundedRect, 0, underFace);
      } else if (!button && solid && radius > 0 && c.a >= 1 &&
                 (r.w < kReferenceWidth || r.h < kReferenceHeight)) {
        // Panels float a little above what is behind them.
        PushUnder(Moved(r, 10), {0, 0, 0, 0.16f * look.alpha}, radius, shaders::kUiShadow, 22,
                  underFace);
      }
      if (framed)
        PushUnder(r, Apply(image->frameColor, face), radius, shaders::kUiRoundedRect, 0, underFace);
      PushFace(faceRect, faceColor, faceRadius);
      if (!image->icon.empty()) {
        Look mark = look;
        mark.hovered = false;  // an icon keeps its contrast on a hovered face, as a caption does
        PushIcon(*image, r, mark);
      }
    } else if (auto* button = dynamic_cast<Button*>(w)) {
      if (button->Object().GetComponent<Image>()) continue;  // that Image is its face
      float radius = std::min(kButtonRadius, w->rect.h * 0.5f);
      Color c = button->color;
      Rect lip = Moved(w->rect, kLipDepth);
      Color lipColor = Apply(Scaled(c, 0.68f), Look{0, 1, 1, look.dim});
      Color faceColor = Apply(c, Plate(look));
      if (place_.alpha >= 0.999f) PushUnder(Moved(w->rect, kLipDepth + 4), {0, 0, 0, 0.22f * c.a}, radius, shaders::kUiShadow,
                kShadowSoftness, OpaqueInside(lip, radius, lipColor));
      if (place_.alpha >= 0.999f)
        PushUnder(lip, lipColor, radius, shaders::kUiRoundedRect, 0,
                  OpaqueInside(r, radius, faceColor));
      PushFace(r, faceColor, radius);
    } else if (auto* label = dynamic_cast<Label*>(w)) {
      TextCache::Drawn drawn = text_.Get(Drawn(*label), scale);
      if (drawn.kind == TextCache::Drawn::kNothing) continue;
      drawn.rect.y += look.dy;
      Color c = Apply(label->color, look);
      if (drawn.kind == TextCache::Drawn::kBitmap) {
        // The rim is the glyphs stroked and filled, drawn under them; the shadow is the text's
        // whole silhouette (rim included) once more, lower down, under both.
        const AtlasRegion* silhouette = drawn.hasRim ? &drawn.rim : &drawn.region;
        if (label->shadowOffset != 0 && label->shadowColor.a > 0) {
          Rect at = drawn.rect;
          at.y += label->shadowOffset;
          Push(at, Apply(label->shadowColor, look), 0, shaders::kUiAlphaTexture, 0, silhouette);
        }
        if (drawn.hasRim)
          PushRimmed(drawn.rect, c, drawn.region, Apply(label->outlineColor, look), drawn.rim);
        else
          Push(drawn.rect, c, 0, shaders::kUiAlphaTexture, 0, &drawn.region);
      } else {
        c.a *= 0.35f;
        Push(drawn.rect, c, drawn.rect.h * 0.5f, shaders::kUiRoundedRect);
      }
    } else if (auto* slider = dynamic_cast<Slider*>(w)) {
      float radius = r.h * 0.5f;
      Push(r, Apply(slider->backColor, look), radius, shaders::kUiRoundedRect);
      float fraction = ShownFraction(*slider);
      if (fraction > 0) {
        Rect clip{slider->mirrored ? r.x + r.w * (1 - fraction) : r.x, r.y - 4, r.w * fraction, r.h + 8};
        PushFace(r, Apply(slider->fillColor, look), radius, &clip);
      }
    } else if (auto* confetti = dynamic_cast<Confetti*>(w)) {
      for (const Confetti::Piece& p : confetti->Pieces()) {
        // Paper turning over as it falls: its width swings; it fades at the end of its life.
        float width = p.w * std::max(0.15f, std::abs(std::cos(p.phase)));
        float t = p.life > 0 ? p.age / p.life : 1;
        Color c = Apply(p.color, look);
        c.a *= t < 0.7f ? 1 : std::max(0.0f, (1 - t) / 0.3f);
        Push({p.x - width * 0.5f, p.y - p.h * 0.5f, width, p.h}, c, 3, shaders::kUiRoundedRect);
      }
    }
  }
}

void UiRenderer::Prepare(const std::vector<Widget*>& widgets, std::size_t first,
                         int viewportHeight) {
  turns_.NextFrame();
  instances_.clear();
  occluders_.clear();
  occluderFaces_.clear();
  plan_ = {};
  ordered_.clear();
  if (first >= widgets.size()) {
    text_.EndFrame();
    return;
  }
  float scale = static_cast<float>(viewportHeight) / frame_.height;
  scale_ = scale;
  text_.BeginFrame();
  unsigned generation = atlas_.TextGeneration();
  // Without FoldShades() for these widgets, every widget is drawn as it is.
  if (tints_.size() != widgets.size() + 1) {
    tints_.assign(widgets.size() + 1, Tint{});
    shades_.assign(widgets.size(), false);
  }
  auto build = [&] {
    instances_.clear();
    occluderFaces_.clear();
    // The banners are widgets on their own layer, over the game's screens and under a screen
    // that covers the whole application (a service's own).
    Build(widgets, first, widgets.size(), scale);
    tint_ = {};
    place_ = {};
    drawingBanner_ = false;
  };
  {
    startup::Phase phase("interface: widgets");
    build();
  }
  // A full atlas was started afresh while building: texts placed before that are gone, so the
  // frame is built once more against the new atlas.
  if (atlas_.TextGeneration() != generation) build();
  text_.EndFrame();
  for (auto it = standIns_.begin(); it != standIns_.end();)
    it = std::exchange(it->second.used, false) ? std::next(it) : standIns_.erase(it);
  tints_.clear();
  shades_.clear();
  if (instances_.empty()) return;

  // Each instance in front of the ones before it, all in front of the scene: an occluder at its
  // face's depth hides what comes before the face, and the face itself, drawn with a "less" test,
  // then only shades the rim around it.
  // Past this many each would not get a depth of its own: nothing is hidden ahead then.
  if (instances_.size() >= kMaxOccludedInstances) occluderFaces_.clear();
  const auto count = static_cast<float>(instances_.size());
  for (std::size_t i = 0; i < instances_.size(); ++i) {
    float window = kDepthShare * (count - static_cast<float>(i)) / (count + 1);
    instances_[i].shape[3] = window * 2 - 1;
  }
  for (std::size_t n = occluderFaces_.size(); n-- > 0;) {
    const auto& [face, hidden] = occluderFaces_[n];
    Instance inside = instances_[face];
    inside.rect[0] = hidden.x, inside.rect[1] = hidden.y;
    inside.rect[2] = hidden.w, inside.rect[3] = hidden.h;
    inside.shape[0] = 0, inside.shape[1] = shaders::kUiFlat, inside.shape[2] = 0;
    occluders_.push_back(inside);
  }

  // Steps that may touch the same pixels keep their order; the rest group by program.
  std::vector<UiStep> steps;
  steps.reserve(instances_.size());
  for (const Instance& in : instances_) {
    float grow = in.shape[2] + 8;
    steps.push_back(
        {in.shape[1] == shaders::kUiAlphaTexture || in.shape[1] == shaders::kUiDistanceTexture ? 1
         : in.shape[1] == shaders::kUiFlat                                                     ? 2
                                                                                               : 0,
         std::max(in.rect[0] - grow, in.clip[0]), std::max(in.rect[1] - grow, in.clip[1]),
         std::min(in.rect[0] + in.rect[2] + grow, in.clip[2]),
         std::min(in.rect[1] + in.rect[3] + grow, in.clip[3])});
  }
  plan_ = PlanUiRuns(steps);
  for (std::size_t i : plan_.order) ordered_.push_back(instances_[i]);
}

void UiRenderer::DrawRun(const GlProgram& program, std::size_t begin, std::size_t count,
                         RenderStats& stats) {
  program.Use();
  glUniform2f(program.Uniform("uReference"), frame_.width, frame_.height);
  glUniform1f(program.Uniform("uPixel"), 1.0f / std::max(scale_, 1e-3f));
  glUniform1i(program.Uniform("uAtlas"), 0);
  // No base instance in ES 3.0: the run's first instance is found by pointing the attributes at
  // it.
  for (GLuint i = 0; i < kInstanceAttributes; ++i)
    glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          gl::Offset(begin * sizeof(Instance) + i * 4 * sizeof(float)));
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
  ++stats.drawCalls;
}

const GlProgram* UiRenderer::AnyProgram() {
  if (counter_) return nullptr;
  if (!any_.Id() && !anyRefused_)
    anyRefused_ = !any_.Build("interface, every kind", shaders::kUiVertex, shaders::kUiAnyFragment,
                              log_, programs_);
  return any_.Id() ? &any_ : nullptr;
}

const GlProgram* UiRenderer::FirstFrameProgram() {
  return drawnBefore_ ? nullptr : AnyProgram();
}

const GlProgram& UiRenderer::ProgramFor(int kind) {
  if (counter_) return counting_;
  const GlProgram& own = kind == 0 ? shapes_ : kind == 1 ? textures_ : flat_;
  // After the first frame each kind's own program comes in, one a frame (see ProgramTurns.h);
  // until its turn the kind is drawn by the program that draws every kind.
  const GlProgram* any = AnyProgram();
  return !any || turns_.Own(kind) ? own : *any;
}

void UiRenderer::DrawOccluders(RenderStats& stats) {
  if (occluders_.empty()) return;
  // A first frame draws them with its one program (their flat colour is a kind of its own there).
  const GlProgram* first = FirstFrameProgram();
  if (!drawnBefore_ && !first) return;
  // Opaque: the colour blends to itself; counting adds its unit like any fragment.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBindVertexArray(array_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(occluders_.size() * sizeof(Instance)),
               occluders_.data(), GL_STREAM_DRAW);
  DrawRun(first ? *first : ProgramFor(2), 0, occluders_.size(), stats);
  glBindVertexArray(0);
}

void UiRenderer::Draw(RenderStats& stats) {
  if (ordered_.empty()) return;
  startup::Phase phase("interface: draw calls");
  // In front of everything drawn so far, behind the insides of faces that come later.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_.Texture());
  glBindVertexArray(array_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ordered_.size() * sizeof(Instance)),
               ordered_.data(), GL_STREAM_DRAW);
  // A software driver generates each program's code at its first draw, milliseconds apiece: the
  // first frame draws every widget with one program, in the order the runs keep, the same picture.
  if (const GlProgram* first = FirstFrameProgram()) {
    DrawRun(*first, 0, ordered_.size(), stats);
  } else {
    for (const UiRun& run : plan_.runs) DrawRun(ProgramFor(run.kind), run.begin, run.count, stats);
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  stats.widgets += static_cast<int>(instances_.size());
  drawnBefore_ = true;
}


}  // namespace engine
