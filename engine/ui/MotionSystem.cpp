/*
 * Once a frame, five steps find the components on show, advance their ages by unscaled time and
 * write the result into the object's Motion, or into the pieces of a confetti burst. Laid-out
 * rectangles and label texts are only read. Entrances step first because they write whole poses,
 * while springs and punches then set only the scale. Each step raises busy_ when something is
 * still moving. Panels hidden since the last frame wait in leaving_, from which AddLeaving puts
 * their widgets back into the draw order until their exit ends.
 */
#include "engine/ui/MotionSystem.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// A button held down sinks to this size, and springs back past its own size when let go.
constexpr float kHeldScale = 0.93f;
constexpr float kHoldSeconds = 0.08f;
// By this time the spring's swing has shrunk to exp(-5.5), about 0.4% of its start, so ending it
// at exactly 1 makes no visible jump.
constexpr float kSpringSeconds = 0.5f;

// Confetti falls under this pull (reference pixels a second squared) against the air.
constexpr float kConfettiGravity = 2100;
constexpr float kConfettiDrag = 1.5f;

bool IsWholeFrame(const Rect& r) {
  return r.x <= 0 && r.y <= 0 && r.x + r.w >= kReferenceWidth && r.y + r.h >= kReferenceHeight;
}

// The rectangle around what stands on a panel (its shade over the whole frame left out): what a
// pop grows from.
void Extent(const GameObject& object, bool& any, Rect& box) {
  // The caller passes any as false; box means nothing until a widget has set it, so the first one
  // replaces it instead of being merged with it.
  for (const auto& c : object.Components())
    if (const auto* w = dynamic_cast<const Widget*>(c.get());
        w && !IsWholeFrame(w->rect) && w->rect.w > 0) {
      if (!any) {
        box = w->rect;
        any = true;
      } else {
        // The far edges are worked out before box.x and box.y change, since they depend on the old
        // corner.
        float x1 = std::max(box.x + box.w, w->rect.x + w->rect.w);
        float y1 = std::max(box.y + box.h, w->rect.y + w->rect.h);
        box.x = std::min(box.x, w->rect.x);
        box.y = std::min(box.y, w->rect.y);
        box.w = x1 - box.x;
        box.h = y1 - box.y;
      }
    }
  for (const GameObject* child : object.Children())
    if (child->ActiveSelf() && !child->IsRemoved()) Extent(*child, any, box);
}

// The widgets of a hidden panel as they would stand if it were shown.
void Collect(GameObject& object, std::vector<Widget*>& out) {
  for (const auto& c : object.Components())
    if (auto* w = dynamic_cast<Widget*>(c.get())) out.push_back(w);
  // Only the children's flags are tested, so a hidden object passed as the root still gives its
  // widgets, while parts hidden inside it stay out.
  for (GameObject* child : object.Children())
    if (child->ActiveSelf() && !child->IsRemoved()) Collect(*child, out);
}

// Accepts a text that is wholly a non-negative decimal number, so "1,200" and "-5" are refused.
// Twelve digits always fit a long long. The value may be written even when the result is false:
// "12/30" leaves 12 in it.
bool ParseCount(const std::string& text, long long& value) {
  if (text.empty() || text.size() > 12) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

// A small generator of its own: confetti must not draw from the game's seeded random numbers.
struct Scatter {
  // Must not start at 0: shifts and exclusive ors would keep it there. The low 24 bits over 2^24
  // give a float from 0 up to, but not including, 1.
  std::uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state & 0xFFFFFF) / static_cast<float>(0x1000000);
  }
  float Between(float a, float b) { return a + (b - a) * Next(); }
};

}  // namespace

void Entrance::OnCreate() {
  GetWorld().GetSystem<MotionSystem>();
  MotionOf(Object()).childrenMoveOnly = overShade;
}

void CountUp::OnCreate() {
  // Motion's own OnCreate asks the world for the MotionSystem, so it is not asked for here;
  // Confetti takes no Motion and has to ask itself.
  MotionOf(Object());
}

void Punch::OnCreate() {
  MotionOf(Object());
}

void Confetti::OnCreate() {
  GetWorld().GetSystem<MotionSystem>();
}

bool MotionSystem::Busy() const {
  return busy_;
}

// Dropping the handles keeps the old scene's panels from playing an exit over the next one. An
// entrance still on show afterwards counts as new and enters again.
void MotionSystem::OnSceneUnload(World& /*world*/) {
  shown_.clear();
  leaving_.clear();
  springs_.clear();
}

void MotionSystem::OnFrameEnd(World& world) {
  float dt = world.GetTime().UnscaledDeltaTime();
  // Cleared before the steps, which only ever set it, so Busy() answers for the last frame
  // stepped.
  busy_ = false;
  StepEntrances(dt);
  StepSprings(dt);
  StepCounts(dt);
  StepPunches(dt);
  StepConfetti(dt);
}

void MotionSystem::Enter(Entrance& entrance) {
  Motion& motion = MotionOf(entrance.Object());
  // Copied again at each entrance, because overShade can be set after OnCreate has read it.
  motion.childrenMoveOnly = entrance.overShade;
  bool any = false;
  Rect box;
  Extent(entrance.Object(), any, box);
  motion.pivotX = any ? box.CenterX() : kReferenceWidth * 0.5f;
  motion.pivotY = any ? box.CenterY() : kReferenceHeight * 0.5f;
  // Takes back a panel shown again during its exit: StepEntrances drops it from leaving_ once this
  // flag is false.
  entrance.leaving_ = false;
  entrance.age_ = 0;
  entrance.entering_ = !reduced_ && entrance.style != MotionStyle::kCut;
  // Without a tween nothing else would clear the pose an interrupted exit left behind.
  if (!entrance.entering_) motion.pose = {};
}

// Depends only on the age and the settings, so a pose can be worked out for any moment. The exit
// has no delay, and a zero exit duration counts as finished instead of dividing by zero.
Pose MotionSystem::PoseOf(const Entrance& e) const {
  Pose p;
  float age = e.age_;
  if (e.leaving_) {
    float u = Eased(Ease::kInCubic, e.exitDuration > 0 ? age / e.exitDuration : 1);
    p.alpha = 1 - u;
    switch (e.exitStyle) {
      case MotionStyle::kPop:
      case MotionStyle::kSlam:
        p.scale = 1 - 0.08f * u;
        break;
      case MotionStyle::kRise:
        p.dy = 120 * u;
        break;
      case MotionStyle::kDrop:
        p.dy = 200 * u;
        break;
      case MotionStyle::kCut:
      case MotionStyle::kFade:
        break;
    }
    return p;
  }
  // The fade takes 45% of the duration, 0.153 s of the default 0.34, so the panel is solid while
  // it is still settling.
  p.alpha = Tween{0, 1, e.delay, e.duration * 0.45f, Ease::kOutCubic}.At(age);
  switch (e.style) {
    case MotionStyle::kPop:
      p.scale = Tween{0.86f, 1, e.delay, e.duration, Ease::kOutBack}.At(age);
      break;
    case MotionStyle::kRise:
      p.dy = Tween{150, 0, e.delay, e.duration, Ease::kOutCubic}.At(age);
      break;
    case MotionStyle::kDrop:
      p.dy = Tween{-260, 0, e.delay, e.duration, Ease::kOutBack}.At(age);
      break;
    case MotionStyle::kSlam: {
      // Down from larger, faster and faster, then a shake that dies away.
      float land = e.duration * 0.45f;
      p.alpha = Tween{0, 1, e.delay, land * 0.5f, Ease::kOutCubic}.At(age);
      p.scale = Tween{1.3f, 1, e.delay, land, Ease::kInCubic}.At(age);
      float after = age - e.delay - land;
      // The shake starts at 18 pixels and, with the default duration, has died down to about 3
      // when the entrance ends and the pose is reset.
      if (after > 0) p.dx = 18 * std::exp(-after * 9) * std::sin(after * 55);
      break;
    }
    case MotionStyle::kCut:
    case MotionStyle::kFade:
      break;
  }
  return p;
}

// Compares what is shown now with shown_, the list from the last frame: new entries enter, missing
// ones leave. Both comparisons must come before shown_ is rebuilt.
void MotionSystem::StepEntrances(float dt) {
  std::vector<Entrance*> now;
  entrances_.Shown(world_, now);
  auto wasShown = [this](const Entrance* e) {
    return std::any_of(shown_.begin(), shown_.end(),
                       [e](const Handle<Entrance>& h) { return h.Get() == e; });
  };
  // A new panel enters here and is advanced further down in the same call, so it has its first
  // pose in the frame it appears.
  for (Entrance* e : now)
    if (!wasShown(e)) Enter(*e);
  // Hidden since the last frame: on their way out, unless they went with their scene.
  for (const Handle<Entrance>& h : shown_) {
    Entrance* e = h.Get();
    if (!e || e->Object().IsRemoved() || World::Searchable(e->Object())) continue;
    e->entering_ = false;
    Motion& motion = MotionOf(e->Object());
    if (reduced_ || e->exitStyle == MotionStyle::kCut) {
      motion.pose = {};
      continue;
    }
    e->leaving_ = true;
    // The way in and the way out share one age, so it restarts here.
    e->age_ = 0;
    leaving_.push_back(h);
  }
  shown_.clear();
  for (Entrance* e : now) {
    shown_.emplace_back(*e);
    if (!e->entering_) continue;
    e->age_ += dt;
    Motion& motion = MotionOf(e->Object());
    if (e->age_ >= e->delay + e->duration) {
      e->entering_ = false;
      // Ends on the exact laid-out look rather than on the tween's last value.
      motion.pose = {};
    } else {
      motion.pose = PoseOf(*e);
      busy_ = true;
    }
  }
  // The predicate advances each exit as well as choosing what to drop, which works because
  // erase_if calls it once per element.
  std::erase_if(leaving_, [&](const Handle<Entrance>& h) {
    Entrance* e = h.Get();
    if (!e || !e->leaving_ || e->Object().IsRemoved()) return true;
    Motion& motion = MotionOf(e->Object());
    e->age_ += dt;
    if (e->age_ >= e->exitDuration || World::Searchable(e->Object())) {
      e->leaving_ = false;
      // The pose is cleared only while the object is hidden, so that it starts clean next time; a
      // panel back on show may already have an entrance writing it.
      if (!World::Searchable(e->Object())) motion.pose = {};
      return true;
    }
    motion.pose = PoseOf(*e);
    busy_ = true;
    return false;
  });
}

void MotionSystem::StepSprings(float dt) {
  const UiSystem* ui = world_.FindSystem<UiSystem>();
  // With no UiSystem nothing counts as pressed, and any held spring is let go below.
  Button* pressed = ui ? ui->HeldDownButton() : nullptr;
  // One spring per button, since two would both write its scale.
  if (pressed && !reduced_ &&
      std::none_of(springs_.begin(), springs_.end(),
                   [pressed](const Spring& s) { return s.button.Get() == pressed; })) {
    Motion& motion = MotionOf(pressed->Object());
    motion.pivotX = pressed->rect.CenterX();
    motion.pivotY = pressed->rect.CenterY();
    // Starts from the scale drawn now, so pressing does not make the button jump.
    springs_.push_back({Handle<Button>(pressed), 0, motion.pose.scale, true});
  }
  std::erase_if(springs_, [&](Spring& s) {
    Button* b = s.button.Get();
    if (!b || b->Object().IsRemoved()) return true;
    Motion& motion = MotionOf(b->Object());
    if (s.held && b != pressed) {
      s.held = false;
      // A short tap springs back from wherever the sinking had got to. From 0.93 the button passes
      // its own size and peaks at about 1.018 after 0.11 s.
      s.from = motion.pose.scale;
      s.age = 0;
    }
    s.age += dt;
    if (s.held) {
      motion.pose.scale =
          s.from + (kHeldScale - s.from) * Eased(Ease::kOutCubic, s.age / kHoldSeconds);
    } else if (s.age >= kSpringSeconds) {
      motion.pose.scale = 1;
      return true;
    } else {
      // A damped spring back to its own size: past it once, then still.
      motion.pose.scale = 1 - (1 - s.from) * std::exp(-s.age * 11) * std::cos(s.age * 24);
    }
    busy_ = true;
    return false;
  });
}

void MotionSystem::StepCounts(float dt) {
  std::vector<CountUp*> list;
  counts_.Shown(world_, list);
  long long frame = world_.FrameNumber();
  for (CountUp* c : list) {
    const Label* label = c->Object().GetComponent<Label>();
    if (!label) continue;
    // A gap in the frame numbers means the label was off the screen. The initial -2 makes even
    // frame 0 count as fresh.
    bool fresh = c->seenFrame_ != frame - 1;
    c->seenFrame_ = frame;
    long long target = 0;
    bool number = ParseCount(label->Text(), target);
    Motion& motion = MotionOf(c->Object());
    if (fresh || label->Revision() != c->revision_) {
      // A change in mid-count goes on from the number drawn, a later one from the last target:
      // "50" changed to "80" counts from 50, or from 30 if only 30 had been reached.
      long long start = fresh ? 0 : (c->counting_ ? c->shown_ : c->to_);
      c->revision_ = label->Revision();
      c->counting_ = number && !reduced_ && target != start;
      c->from_ = start;
      c->to_ = target;
      c->age_ = fresh ? 0 : c->delay;  // a change while shown counts at once
    }
    if (!c->counting_) {
      // ShownText then falls back to the label's own text, which also covers texts that are not
      // numbers.
      motion.showsText = false;
      continue;
    }
    c->age_ += dt;
    if (c->age_ >= c->delay + c->duration) {
      c->counting_ = false;
      motion.showsText = false;
      continue;
    }
    // The lower bound matters during the delay, when a zero duration would be a division by zero.
    float share = Eased(Ease::kOutCubic, (c->age_ - c->delay) / std::max(c->duration, 1e-3f));
    // Worked out in double because a float cannot hold twelve digits exactly. Rounding down keeps
    // a rising count below its target until the end, when the label's own text takes over.
    c->shown_ =
        c->from_ + static_cast<long long>(std::floor(static_cast<double>(c->to_ - c->from_) *
                                                     static_cast<double>(share)));
    motion.showsText = true;
    motion.shownText = std::to_string(c->shown_);
    busy_ = true;
  }
}

void MotionSystem::StepPunches(float dt) {
  std::vector<Punch*> list;
  punches_.Shown(world_, list);
  long long frame = world_.FrameNumber();
  for (Punch* p : list) {
    const Label* label = p->Object().GetComponent<Label>();
    if (!label) continue;
    bool fresh = p->seenFrame_ != frame - 1;
    p->seenFrame_ = frame;
    Motion& motion = MotionOf(p->Object());
    if (label->Revision() != p->revision_) {
      // Recorded even when the label has just appeared, so a text changed while hidden does not
      // punch on showing.
      p->revision_ = label->Revision();
      if (!fresh && !reduced_) {
        p->punching_ = true;
        p->age_ = 0;
        motion.pivotX = label->rect.CenterX();
        motion.pivotY = label->rect.CenterY();
      }
    }
    if (!p->punching_) continue;
    p->age_ += dt;
    float t = p->duration > 0 ? p->age_ / p->duration : 1;
    if (t >= 1) {
      p->punching_ = false;
      motion.pose.scale = 1;
      continue;
    }
    // Up quickly, down gently.
    float swell = t < 0.25f ? Eased(Ease::kOutCubic, t / 0.25f)
                            : 1 - Eased(Ease::kInOutCubic, (t - 0.25f) / 0.75f);
    // The peak comes a quarter of the way in: with the defaults, a scale of 1.28 after 0.08 s.
    motion.pose.scale = 1 + p->amount * swell;
    busy_ = true;
  }
}

void MotionSystem::StepConfetti(float dt) {
  std::vector<Confetti*> list;
  confetti_.Shown(world_, list);
  long long frame = world_.FrameNumber();
  for (Confetti* c : list) {
    if (c->seenFrame_ != frame - 1) {
      // A burst every time it comes onto the screen.
      c->pieces_.clear();
      // Counting the burst first gives each new burst another starting state, while the same seed
      // repeats the same series in every run.
      Scatter scatter{c->seed * 2654435761u + (++c->bursts_) * 40503u + 1u};
      // With motion reduced, 64 pieces become 19.
      int n = static_cast<int>(std::lround(static_cast<float>(c->count) * BurstShare()));
      // Without colours no piece is made, which also keeps the modulo below from dividing by zero.
      for (int i = 0; i < n && !c->colors.empty(); ++i) {
        Confetti::Piece piece;
        // y grows downwards, so negative angles point up: from about 22 to 158 degrees above the
        // right-hand horizontal.
        float angle = scatter.Between(-2.75f, -0.39f);  // up, and out to either side
        float speed = c->speed * scatter.Between(0.45f, 1.0f);
        piece.x = c->originX + scatter.Between(-40, 40);
        piece.y = c->originY + scatter.Between(-20, 20);
        piece.vx = std::cos(angle) * speed;
        piece.vy = std::sin(angle) * speed;
        piece.w = scatter.Between(16, 26);
        piece.h = scatter.Between(26, 40);
        piece.phase = scatter.Between(0, 6.28f);
        piece.flutter = scatter.Between(6, 14);
        piece.life = c->lifetime * scatter.Between(0.7f, 1.0f);
        piece.color = c->colors[static_cast<std::size_t>(i) % c->colors.size()];
        c->pieces_.push_back(piece);
      }
    }
    // Updated even when every piece has gone, so one showing gives one burst.
    c->seenFrame_ = frame;
    for (Confetti::Piece& p : c->pieces_) {
      p.age += dt;
      p.vy += kConfettiGravity * dt;
      // The exponential makes the slowing independent of the frame rate: two half steps multiply
      // to the same factor as a whole one.
      float drag = std::exp(-kConfettiDrag * dt);
      p.vx *= drag;
      // Falling meets twice the drag, so the speed levels off near 2100 / 3 = 700 pixels a second.
      p.vy *= p.vy > 0 ? std::exp(-kConfettiDrag * 2 * dt) : drag;  // paper falls slowly
      p.x += p.vx * dt;
      p.y += p.vy * dt;
      p.phase += p.flutter * dt;
    }
    std::erase_if(c->pieces_, [](const Confetti::Piece& p) { return p.age >= p.life; });
    if (!c->pieces_.empty()) busy_ = true;
  }
}

void MotionSystem::AddLeaving(std::vector<Widget*>& order) const {
  bool added = false;
  for (const Handle<Entrance>& h : leaving_) {
    Entrance* e = h.Get();
    if (!e || !e->leaving_ || e->Object().IsRemoved()) continue;
    const GameObject* parent = e->Object().Parent();
    if (parent && !World::Searchable(*parent)) continue;  // what it stood on went too
    Collect(e->Object(), order);
    added = true;
  }
  // With nothing on its way out the order is left exactly as it came, unsorted.
  if (!added) return;
  // Back in the draw order's own terms: by layer, then in creation order.
  std::stable_sort(order.begin(), order.end(), [](const Widget* a, const Widget* b) {
    if (a->layer != b->layer) return a->layer < b->layer;
    return a->CreationOrder() < b->CreationOrder();
  });
  // unique drops only neighbouring repeats, so it relies on the sort above having brought them
  // together.
  order.erase(std::unique(order.begin(), order.end()), order.end());
}

}  // namespace engine
