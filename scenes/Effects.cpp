#include "scenes/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "gameplay/Ring.h"

namespace helix {

namespace {

// Sets the alpha of the renderers' own copies of their materials, the object's and its
// children's (the shared assets stay as they are).
void SetAlpha(engine::GameObject& object, float alpha) {
  if (auto* renderer = object.GetComponent<engine::MeshRenderer>())
    if (engine::Material* m = renderer->GetMaterial()) m->color.a = std::clamp(alpha, 0.0f, 1.0f);
  for (engine::GameObject* child : object.Children()) SetAlpha(*child, alpha);
}

}  // namespace

void RingShatter::OnAfterFrame() {
  engine::GameObject* root = tower.Get();
  if (!root) return;
  // The rules removed it this frame; it still stands until the frame ends, which is the moment
  // to copy its pieces. The world's journal names what was removed, so a tall tower is not walked.
  engine::World& world = GetWorld();
  const engine::World::ChangeSpan changes = world.ChangesSince(cursor_);
  cursor_ = world.JournalEnd();
  std::vector<const engine::GameObject*> passed;
  if (!changes.complete) {
    for (const engine::GameObject* ring : root->Children())
      if (ring->IsRemoved()) passed.push_back(ring);
  } else {
    for (const engine::Change* c = changes.begin; c != changes.end; ++c)
      if (c->kinds & engine::kChangeRemoved)
        if (const engine::GameObject* o = c->object.Get(); o && o->IsRemoved() && o->Parent() == root)
          passed.push_back(o);
    // In the tower's order, as its rings stand.
    std::sort(passed.begin(), passed.end(),
              [](const engine::GameObject* a, const engine::GameObject* b) { return a->Order() < b->Order(); });
    passed.erase(std::unique(passed.begin(), passed.end()), passed.end());
  }
  for (const engine::GameObject* ring : passed)
    if (ring->GetComponent<Ring>()) Shatter(*ring);
}

void RingShatter::Shatter(const engine::GameObject& ring) {
  const engine::GameObject* source = pieceTemplate.Get();
  if (!source) return;
  engine::World& world = GetWorld();
  int n = 0;
  for (const engine::GameObject* segment : ring.Children()) {
    const auto* renderer = segment->GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->sharedMaterial) continue;
    engine::Quat rotation = segment->Rotation();
    engine::GameObject& piece = world.Instantiate(*source, segment->Position(), rotation);
    auto* look = piece.GetComponent<engine::MeshRenderer>();
    auto* flight = piece.GetComponent<ShardFlight>();
    if (!look || !flight) continue;
    look->mesh = renderer->mesh;
    look->sharedMaterial = renderer->sharedMaterial;
    // Out from the column along the segment's middle, a little up; alternate pieces tumble
    // about different axes so the ring does not fly apart as one stiff disc.
    engine::Vec3 out = rotation * engine::Vec3{0, 0, 1};
    out.y = 0;
    out = out.Normalized();
    float lift = (n % 2 == 0) ? 2.5f : 4.0f;
    flight->velocity = out * speed + engine::Vec3{0, lift, 0};
    flight->spinAxis = (n % 3 == 0) ? engine::Vec3{1, 0, 0}
                       : (n % 3 == 1) ? engine::Vec3{0, 0, 1}
                                      : engine::Vec3{1, 0, 1}.Normalized();
    flight->spinDegrees = 240.0f + 60.0f * static_cast<float>(n % 4);
    flight->lifetime = lifetime;
    ++n;
    ++piecesMade_;
  }
}

void ShardFlight::OnFrame() {
  float dt = GetWorld().GetTime().DeltaTime();
  if (dt <= 0) return;  // frozen with the world
  age_ += dt;
  if (age_ >= lifetime) {
    GetWorld().Remove(Object());
    return;
  }
  velocity.y -= gravity * dt;
  Object().SetPosition(Object().Position() + velocity * dt);
  Object().Rotate(spinAxis, spinDegrees * dt, engine::Space::kSelf);
  float t = age_ / lifetime;
  SetAlpha(Object(), 1.0f - t * t);
}

void SplashMarks::OnContactBegin(engine::GameObject& other) {
  const engine::GameObject* source = markTemplate.Get();
  // Only what a ring is made of takes a mark: a segment with a renderer.
  if (!source || !other.GetComponent<engine::MeshRenderer>() || !other.Parent() ||
      !other.Parent()->GetComponent<Ring>())
    return;
  engine::Vec3 at = Object().Position();
  at.y -= ballRadius - 0.02f;
  engine::GameObject& mark = GetWorld().Instantiate(*source, at, engine::Quat{}, &other);
  marks_.push_back({mark, 0});
  while (marks_.size() > maxMarks) {
    if (engine::GameObject* old = marks_.front().object.Get()) GetWorld().Remove(*old);
    marks_.pop_front();
  }
}

void SplashMarks::OnFrame() {
  float dt = GetWorld().GetTime().DeltaTime();
  if (dt <= 0) return;
  for (Mark& m : marks_) {
    m.age += dt;
    engine::GameObject* object = m.object.Get();
    if (!object) continue;  // gone with its ring
    if (m.age >= holdSeconds + fadeSeconds) {
      GetWorld().Remove(*object);
    } else if (m.age > holdSeconds) {
      SetAlpha(*object, 1.0f - (m.age - holdSeconds) / fadeSeconds);
    }
  }
  std::erase_if(marks_, [&](const Mark& m) {
    return !m.object.Get() || m.age >= holdSeconds + fadeSeconds;
  });
}

void FallTrail::OnFrame() {
  float dt = GetWorld().GetTime().DeltaTime();
  if (dt <= 0) return;  // frozen: the trail stays as it was
  engine::RigidBody* rb = body.Get();
  bool fast = rb && rb->Velocity().y < -minFallSpeed;
  // A frame without a physics step leaves the ball where it was: no point of no length.
  engine::Vec3 at = Object().Position();
  if (path_.empty() || (path_.front() - at).SqrLength() > 1e-8f) path_.push_front(at);
  if (path_.size() > static_cast<std::size_t>(std::max(length, 2))) path_.pop_back();
  // In over a tenth of a second, out over a sixth: no pop either way.
  strength_ = std::clamp(strength_ + (fast ? dt * 10 : -dt * 6), 0.0f, 1.0f);
  engine::Ribbon* r = ribbon.Get();
  if (!r) return;
  r->points.assign(path_.begin(), path_.end());
  r->width = width;
  r->color = color;
  r->color.a = 0.6f * strength_;
  r->SetEnabled(strength_ > 0);
}

void AddPlayEffects(engine::World& world, engine::GameObject& tower, engine::GameObject& ball,
                    engine::Color ballColor) {
  auto& piece = world.CreateTemplate("RingPiece");
  piece.AddComponent<engine::MeshRenderer>();
  piece.AddComponent<ShardFlight>();
  auto& shatter = world.CreateObject("RingShatter").AddComponent<RingShatter>();
  shatter.tower = tower;
  shatter.pieceTemplate = piece;

  auto& marks = ball.AddComponent<SplashMarks>();
  auto& mark = world.CreateTemplate("SplashMark");
  auto& markLook = mark.AddComponent<engine::MeshRenderer>();
  markLook.mesh = engine::meshes::Cylinder(marks.radius, 0.02f, 20);
  markLook.sharedMaterial = engine::MakeMaterial("Splash", ballColor);
  markLook.sharedMaterial->shininess = 0;
  // A few droplets thrown round the blot make it read as a splash rather than a coin.
  static const engine::Mesh droplet = engine::meshes::Cylinder(0.09f, 0.02f, 10);
  const engine::Vec3 drops[] = {{0.50f, 0, 0.16f}, {-0.34f, 0, 0.40f}, {-0.22f, 0, -0.48f}};
  for (const engine::Vec3& at : drops) {
    auto& drop = world.CreateObject("SplashDrop", &mark);
    drop.SetLocalPosition(at);
    auto& dropLook = drop.AddComponent<engine::MeshRenderer>();
    dropLook.mesh = droplet;
    dropLook.sharedMaterial = markLook.sharedMaterial;
  }
  marks.markTemplate = mark;

  auto& trail = ball.AddComponent<FallTrail>();
  trail.body = ball.GetComponent<engine::RigidBody>();
  auto& ribbon = world.CreateObject("FallTrailRibbon").AddComponent<engine::Ribbon>();
  ribbon.SetEnabled(false);
  trail.ribbon = ribbon;
  trail.color = ballColor;
}

}  // namespace helix
