/*
 * Does the runtime work behind the drawn components. MeshRenderer makes its own material copy only
 * when asked, and drawing prefers that copy to the shared asset. ParticleSystem adds particles in
 * Play(), which OnCreate() may trigger, and OnFrame() ages, moves and removes them, both working
 * on live_.
 */
#include "engine/render/Renderables.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace engine {

MaterialRef MakeMaterial(std::string name, Color color, SurfacePattern pattern) {
  auto m = std::make_shared<Material>();
  m->name = std::move(name);
  m->color = color;
  m->pattern = pattern;
  return m;
}

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentOf<MeshRenderer>(other), mesh(other.mesh), sharedMaterial(other.sharedMaterial),
      depthFirst(other.depthFirst) {}

Material* MeshRenderer::GetMaterial() {
  // Once the copy exists, later changes to sharedMaterial or to the asset no longer reach what is
  // drawn.
  if (!instance_ && sharedMaterial) {
    instance_ = std::make_unique<Material>(*sharedMaterial);
    instance_->name += " (Instance)";
  }
  return instance_.get();
}

const Material* MeshRenderer::DrawnMaterial() const {
  return instance_ ? instance_.get() : sharedMaterial.get();
}

void ParticleSystem::OnCreate() {
  if (playOnCreate) Play();
}

void ParticleSystem::Play() {
  ++live_->playCount;
  Random& random = GetWorld().GetRandom();
  Vec3 origin = Object().Position();
  for (int i = 0; i < burstCount; ++i) {
    Vec3 dir{random.RangeFloat(-1, 1), random.RangeFloat(-0.2f, 1), random.RangeFloat(-1, 1)};
    Particle p;
    p.position = origin;
    p.velocity = dir.Normalized() * speed * random.RangeFloat(0.5f, 1);
    p.life = lifetime * random.RangeFloat(0.7f, 1);
    live_->particles.push_back(p);
  }
}

void ParticleSystem::OnFrame() {
  float dt = GetWorld().GetTime().DeltaTime();
  if (dt <= 0 || live_->particles.empty()) return;
  for (Particle& p : live_->particles) {
    p.age += dt;
    p.velocity.y += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(live_->particles, [](const Particle& p) { return p.age >= p.life; });
}

float Camera::VerticalFovFor(float aspect) const {
  constexpr float kReferenceAspect = kReferenceWidth / kReferenceHeight;
  constexpr float kRadians = 3.14159265358979f / 180;
  float fov = std::clamp(verticalFovDegrees, 1.0f, 170.0f);
  // Only frames narrower than the reference are widened; the division below relies on aspect being
  // positive.
  if (aspect <= 0 || aspect >= kReferenceAspect) return fov;
  // Half-widths scale with the tangent, not the angle: 50 degrees at aspect 0.45 gives tan 25 =
  // 0.466, times 0.5625 / 0.45 = 0.583, so about 60.5 degrees.
  float half = std::atan(std::tan(fov * 0.5f * kRadians) * kReferenceAspect / aspect);
  return std::clamp(2 * half / kRadians, 1.0f, 170.0f);
}

}  // namespace engine
