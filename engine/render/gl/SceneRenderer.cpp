#include "engine/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Startup.h"
#include "engine/render/Renderables.h"
#include "engine/render/gl/Overdraw.h"
#include "engine/render/gl/Shaders.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Light for scenes that place none: from above, behind the viewer's left shoulder.
constexpr Vec3 kDefaultLightForward{0.35f, -0.8f, 0.5f};
// How often meshes that are gone give back their GPU copies.
constexpr int kSweepFrames = 120;

using Plane = ViewPlane;

// The six planes of the view volume from the combined matrix, normalised so that a plane's value
// at a point is its distance.
void FrustumPlanes(const Mat4& m, Plane out[6]) {
  for (int i = 0; i < 3; ++i)
    for (int sign = 0; sign < 2; ++sign) {
      float s = sign ? -1.0f : 1.0f;
      Plane p{m.At(3, 0) + s * m.At(i, 0), m.At(3, 1) + s * m.At(i, 1), m.At(3, 2) + s * m.At(i, 2),
              m.At(3, 3) + s * m.At(i, 3)};
      float n = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
      if (n > 0) p = {p.a / n, p.b / n, p.c / n, p.d / n};
      out[i * 2 + sign] = p;
    }
}

// The first shown and enabled component of type T; the first shown one is nearly always it.
template <class T>
T* FirstEnabled(World& world) {
  T* first = world.FindFirst<T>();
  if (!first || first->Enabled()) return first;
  for (T* c : world.FindAll<T>())
    if (c->Enabled()) return c;
  return nullptr;
}

bool SphereVisible(const Plane planes[6], Vec3 c, float r) {
  for (int i = 0; i < 6; ++i)
    if (planes[i].a * c.x + planes[i].b * c.y + planes[i].c * c.z + planes[i].d < -r) return false;
  return true;
}

void SetInstanceAttribute(GLuint location, int floats, std::size_t stride, std::size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        gl::Offset(offset));
  glVertexAttribDivisor(location, 1);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  glDeleteVertexArrays(1, &emptyArray_);
  glDeleteVertexArrays(1, &particleArray_);
  glDeleteVertexArrays(1, &ribbonArray_);
  glDeleteBuffers(1, &ribbonBuffer_);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &particleBuffer_);
}

bool SceneRenderer::Init(ProgramCache* cache) {
  programs_ = cache;
  if (!background_.Build("sky", shaders::kBackgroundVertex, shaders::kBackgroundFragment, log_,
                         programs_))
    return false;
  // The other patterns' programs and the particles' are built when first drawn: a start-up does
  // not wait for what its first frame does not show.
  if (!Ready(0)) return false;
  glGenVertexArrays(1, &emptyArray_);
  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &particleArray_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleArray_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  SetInstanceAttribute(0, 4, sizeof(ParticleInstance), 0);
  SetInstanceAttribute(1, 4, sizeof(ParticleInstance), 4 * sizeof(float));
  glGenVertexArrays(1, &ribbonArray_);
  glGenBuffers(1, &ribbonBuffer_);
  glBindVertexArray(ribbonArray_);
  glBindBuffer(GL_ARRAY_BUFFER, ribbonBuffer_);
  for (GLuint i = 0; i < 2; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), gl::Offset(i * 4 * sizeof(float)));
  }
  glBindVertexArray(0);
  return true;
}

bool SceneRenderer::Ready(int pattern) {
  return counter_ || Build(shownAs_[pattern]);
}

bool SceneRenderer::Build(int program) {
  if (mesh_[program].Id()) return true;
  if (refused_[program]) return false;
  refused_[program] =
      !mesh_[program].Build("mesh", shaders::kMeshVertex, shaders::MeshFragment(program), log_,
                            programs_);
  return !refused_[program];
}

bool SceneRenderer::WarmUp() {
  if (counter_) return false;
  for (int pattern = 0; pattern < kPatterns; ++pattern) {
    if (!mesh_[pattern].Id() && !refused_[pattern]) {
      Build(pattern);  // its own, whatever the frame drew the pattern with
      return true;
    }
  }
  if (!particle_.Id() && !particleRefused_) {
    ParticlesReady();
    return true;
  }
  if (!ribbon_.Id() && !ribbonRefused_) {
    RibbonsReady();
    return true;
  }
  return false;
}

bool SceneRenderer::ParticlesReady() {
  if (counter_ || particle_.Id()) return true;
  if (particleRefused_) return false;
  particleRefused_ = !particle_.Build("particle", shaders::kParticleVertex,
                                      shaders::kParticleFragment, log_, programs_);
  return !particleRefused_;
}

bool SceneRenderer::RibbonsReady() {
  if (counter_ || ribbon_.Id()) return true;
  if (ribbonRefused_) return false;
  ribbonRefused_ = !ribbon_.Build("ribbon", shaders::kRibbonVertex, shaders::kRibbonFragment, log_, programs_);
  return !ribbonRefused_;
}

bool SceneRenderer::SetCounter(OverdrawCounter* counter) {
  if (counter && !meshCount_.Id() &&
      (!backgroundCount_.Build("sky (counting)", shaders::kBackgroundVertex,
                               shaders::kCountUniformFragment, log_) ||
       !meshCount_.Build("mesh (counting)", shaders::kMeshVertex, shaders::kFlatFragment, log_) ||
       !particleCount_.Build("particle (counting)", shaders::kParticleVertex,
                             shaders::kCountUniformFragment, log_) ||
       !ribbonCount_.Build("ribbon (counting)", shaders::kRibbonVertex, shaders::kCountUniformFragment,
                           log_)))
    return false;
  counter_ = counter;
  return true;
}

void SceneRenderer::SetTint(const GlProgram& program, const Tint& tint) {
  glUniform3fv(program.Uniform("uTintScale"), 1, tint.scale);
  glUniform3fv(program.Uniform("uTintOffset"), 1, tint.offset);
}

void SceneRenderer::Unblended() const {
  if (counter_)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawBackground(const float top[3], const float bottom[3], RenderStats& stats) {
  // Every pass sets the state it needs: the meshes leave culling on, which would drop the sky's
  // triangles in the next frame. The sky lies on the far plane and is drawn after the solid
  // meshes, so the depth test skips every pixel they cover: on a software renderer the sky then
  // costs only what shows of it.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  Unblended();
  glDisable(GL_CULL_FACE);
  const GlProgram& program = Background();
  program.Use();
  glUniform3fv(program.Uniform("uTop"), 1, top);
  glUniform3fv(program.Uniform("uBottom"), 1, bottom);
  SetTint(program, tint_);
  if (counter_) {
    Color count = counter_->Of(OverdrawCounter::kSky);
    glUniform4f(program.Uniform("uCount"), count.r, count.g, count.b, count.a);
  }
  glBindVertexArray(emptyArray_);
  glDrawArrays(GL_TRIANGLES, 0, shaders::kBackgroundVertices);
  ++stats.drawCalls;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

void SceneRenderer::CollectMeshes(const Mat4& viewProjection, Vec3 eye) {
  for (Batch& b : batches_) {
    b.instances.clear();
    b.distances.clear();
  }
  Plane planes[6];
  FrustumPlanes(viewProjection, planes);
  // Only what can be in view: the index has already left out the rings far above and below.
  index_.Visible(planes, renderers_);
  index_.Particles(particleSystems_);
  culledThisFrame_ += static_cast<int>(index_.LastSkipped());
  // Siblings come in runs (the segments of a ring), so the parent's world pose is worked out once
  // per run instead of once per segment.
  const GameObject* lastParent = nullptr;
  Vec3 parentPosition;
  Quat parentRotation;
  Batch* last = nullptr;
  static const Material kPlain;
  for (MeshRenderer* r : renderers_) {
    if (!r->Enabled()) continue;
    const GpuMesh* gpu = meshes_.Get(r->mesh);
    if (!gpu) continue;
    const Material* material = r->DrawnMaterial();
    if (!material) material = &kPlain;
    if (material->color.a <= 0) continue;
    const GameObject& o = r->Object();
    const GameObject* parent = o.Parent();
    if (parent != lastParent) {
      lastParent = parent;
      if (parent) {
        parentPosition = parent->Position();
        parentRotation = parent->Rotation();
      }
    }
    Vec3 position =
        parent ? parentPosition + parentRotation * o.LocalPosition() : o.LocalPosition();
    Quat rotation = parent ? (parentRotation * o.LocalRotation()).Normalized() : o.LocalRotation();
    Vec3 center = position + rotation * gpu->center;
    if (!SphereVisible(planes, center, gpu->radius)) {
      ++culledThisFrame_;
      continue;
    }
    bool transparent = material->color.a < 1;
    bool depthFirst = r->depthFirst && !transparent;
    int pattern = material->pattern == SurfacePattern::kStripes  ? 1
                  : material->pattern == SurfacePattern::kChecks ? 2
                                                                 : 0;
    if (!last || last->mesh != gpu || last->transparent != transparent ||
        last->depthFirst != depthFirst || last->pattern != pattern) {
      last = nullptr;
      for (Batch& b : batches_)
        if (b.mesh == gpu && b.transparent == transparent && b.depthFirst == depthFirst &&
            b.pattern == pattern)
          last = &b;
      if (!last) {
        batches_.push_back(Batch{gpu, transparent, depthFirst, pattern, {}, {}, 0});
        last = &batches_.back();
      }
    }
    // While overdraw is measured the colour says which part the fragments count in.
    const Color c = counter_ ? counter_->Of(*r) : material->color;
    last->instances.push_back(
        MeshInstance{{position.x, position.y, position.z},
                     {rotation.x, rotation.y, rotation.z, rotation.w},
                     {c.r, c.g, c.b, c.a},
                     {static_cast<float>(pattern), std::clamp(material->shininess, 0.0f, 1.0f)}});
    last->distances.push_back((center - eye).Length());
  }
  // Batches of meshes no longer drawn would only keep stale pointers around.
  std::erase_if(batches_, [](const Batch& b) { return b.instances.empty(); });
  SortNearestFirst();
}

void SceneRenderer::SortNearestFirst() {
  // Solid meshes nearest the eye first: a software renderer tests depth before shading, so what
  // they hide is then never shaded. The picture stays the same, as depth decides what shows.
  for (Batch& b : batches_) {
    if (b.transparent) continue;
    order_.resize(b.instances.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(), [&b](std::size_t x, std::size_t y) {
      return b.distances[x] < b.distances[y];
    });
    sorted_.clear();
    for (std::size_t i : order_) sorted_.push_back(b.instances[i]);
    b.instances.swap(sorted_);
    b.nearest = order_.empty() ? 0 : b.distances[order_.front()];
  }
  std::stable_sort(batches_.begin(), batches_.end(),
                   [](const Batch& x, const Batch& y) { return x.nearest < y.nearest; });
}

void SceneRenderer::DrawBatches(bool transparent, RenderStats& stats) {
  const GlProgram* used = nullptr;
  for (const Batch& b : batches_) {
    if (b.transparent != transparent || b.instances.empty() || !Ready(b.pattern)) continue;
    if (const GlProgram& program = MeshProgram(b.pattern); &program != used) {
      program.Use();
      used = &program;
    }
    if (b.depthFirst && depthLaid_) glDepthFunc(GL_LEQUAL);
    DrawInstances(b, b.instances.data(), b.instances.size());
    glDepthFunc(GL_LESS);
    ++stats.drawCalls;
    ++stats.meshBatches;
    stats.meshInstances += static_cast<int>(b.instances.size());
  }
}

void SceneRenderer::DrawInstances(const Batch& batch, const MeshInstance* instances,
                                  std::size_t count) {
  glBindVertexArray(batch.mesh->vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(MeshInstance)), instances,
               GL_STREAM_DRAW);
  constexpr std::size_t stride = sizeof(MeshInstance);
  SetInstanceAttribute(2, 3, stride, offsetof(MeshInstance, position));
  SetInstanceAttribute(3, 4, stride, offsetof(MeshInstance, rotation));
  SetInstanceAttribute(4, 4, stride, offsetof(MeshInstance, color));
  SetInstanceAttribute(5, 2, stride, offsetof(MeshInstance, params));
  glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, batch.mesh->indexType,
                          gl::Offset(0), static_cast<GLsizei>(count));
}

void SceneRenderer::DrawDepthFirst(RenderStats& stats) {
  // The solid batches go nearest first, but one draw call holds a whole batch: the rings in front
  // of the column and those behind it come together, so the column drawn either before or after
  // them is shaded twice somewhere. With its depth laid down first, what it hides fails the depth
  // test, and its own shading ("less or equal", the same program on the same triangles) passes
  // exactly where nothing nearer is. Not in the first frame, which draws the same picture without
  // setting the pass up.
  depthLaid_ = false;
  if (!drawnBefore_) return;
  // Counting adds the pass up as a part of its own, which writes depth but shades nothing.
  if (!counter_) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  const GlProgram* used = nullptr;
  for (const Batch& b : batches_) {
    if (!b.depthFirst || b.instances.empty() || !Ready(b.pattern)) continue;
    if (const GlProgram& program = MeshProgram(b.pattern); &program != used) {
      program.Use();
      used = &program;
    }
    if (counter_) {
      Color c = counter_->Of(OverdrawCounter::kDepthOnly);
      sorted_ = b.instances;
      for (MeshInstance& in : sorted_) {
        in.color[0] = c.r, in.color[1] = c.g, in.color[2] = c.b, in.color[3] = c.a;
      }
      DrawInstances(b, sorted_.data(), sorted_.size());
    } else {
      DrawInstances(b, b.instances.data(), b.instances.size());
    }
    ++stats.drawCalls;
    depthLaid_ = true;
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void SceneRenderer::DrawParticles(const Mat4& viewProjection, Quat cameraRotation,
                                  RenderStats& stats) {
  particles_.clear();
  for (ParticleSystem* system : particleSystems_) {
    if (!system->Enabled()) continue;
    const Color& c = system->color;
    for (const ParticleSystem::Particle& p : system->Particles()) {
      float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
      // Bursts shrink a little and fade out towards the end of their life.
      float size = system->size * (1.0f - 0.4f * t);
      float alpha = c.a * (1.0f - t * t);
      particles_.push_back(
          {{p.position.x, p.position.y, p.position.z, size}, {c.r, c.g, c.b, alpha}});
    }
  }
  if (particles_.empty() || !ParticlesReady()) return;
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  const GlProgram& program = Particle();
  program.Use();
  glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
  Vec3 right = cameraRotation * Vec3{1, 0, 0}, up = cameraRotation * Vec3{0, 1, 0};
  glUniform3f(program.Uniform("uRight"), right.x, right.y, right.z);
  glUniform3f(program.Uniform("uUp"), up.x, up.y, up.z);
  SetTint(program, tint_);
  if (counter_) {
    Color count = counter_->Of(OverdrawCounter::kParticles);
    glUniform4f(program.Uniform("uCount"), count.r, count.g, count.b, count.a);
  }
  glBindVertexArray(particleArray_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(particles_.size() * sizeof(ParticleInstance)),
               particles_.data(), GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles_.size()));
  ++stats.drawCalls;
  stats.particles += static_cast<int>(particles_.size());
  glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawRibbons(World& world, const Mat4& viewProjection, Vec3 eye, RenderStats& stats) {
  ribbons_.Shown(world, shownRibbons_);
  if (shownRibbons_.empty()) return;
  // Each ribbon a strip of two vertices a point, across the path and facing the eye, narrowing
  // and fading towards its tail.
  ribbonVertices_.clear();
  std::vector<std::pair<GLint, GLsizei>> strips;
  for (const Ribbon* r : shownRibbons_) {
    std::size_t n = r->points.size();
    if (!r->Enabled() || n < 2 || r->color.a <= 0 || r->width <= 0) continue;
    auto first = static_cast<GLint>(ribbonVertices_.size());
    for (std::size_t i = 0; i < n; ++i) {
      const Vec3& p = r->points[i];
      Vec3 along = r->points[i == 0 ? 0 : i - 1] - r->points[i + 1 < n ? i + 1 : n - 1];
      if (along.Length() < 1e-5f) along = {0, 1, 0};
      Vec3 side = Cross(along, eye - p);
      side = side.Length() < 1e-5f ? Vec3{1, 0, 0} : side.Normalized();
      float t = static_cast<float>(i) / static_cast<float>(n - 1);
      float half = r->width * 0.5f * (1 - t);
      float alpha = r->color.a * (1 - t);
      for (float across : {-1.0f, 1.0f}) {
        Vec3 q = p + side * (half * across);
        ribbonVertices_.push_back({{q.x, q.y, q.z, across}, {r->color.r, r->color.g, r->color.b, alpha}});
      }
    }
    strips.emplace_back(first, static_cast<GLsizei>(ribbonVertices_.size()) - first);
  }
  if (strips.empty() || !RibbonsReady()) return;
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  const GlProgram& program = RibbonProgram();
  program.Use();
  glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
  SetTint(program, tint_);
  if (counter_) {
    Color count = counter_->Of(OverdrawCounter::kRibbons);
    glUniform4f(program.Uniform("uCount"), count.r, count.g, count.b, count.a);
  }
  glBindVertexArray(ribbonArray_);
  glBindBuffer(GL_ARRAY_BUFFER, ribbonBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ribbonVertices_.size() * sizeof(RibbonVertex)),
               ribbonVertices_.data(), GL_STREAM_DRAW);
  for (const auto& [first, count] : strips) {
    glDrawArrays(GL_TRIANGLE_STRIP, first, count);
    ++stats.drawCalls;
  }
  glDepthMask(GL_TRUE);
}

void SceneRenderer::Draw(World& world, const FrameViewport& viewport, const Tint& tint,
                         RenderStats& stats) {
  startup::Phase phase("scene draw");
  tint_ = tint;
  meshes_.BeginFrame();
  if (++frame_ % kSweepFrames == 0) meshes_.Sweep();
  Camera* camera = FirstEnabled<Camera>(world);
  static const Camera kNoCamera;
  const Camera& look = camera ? *camera : kNoCamera;
  float top[3] = {look.background.r, look.background.g, look.background.b};
  float bottom[3] = {look.backgroundBottom.r, look.backgroundBottom.g, look.backgroundBottom.b};
  if (!camera) {
    DrawBackground(top, bottom, stats);
    return;
  }

  const GameObject& eye = camera->Object();
  Vec3 eyePosition = eye.Position();
  Quat eyeRotation = eye.Rotation();
  float aspect =
      static_cast<float>(viewport.width) / static_cast<float>(std::max(viewport.height, 1));
  float nearPlane = std::max(camera->nearPlane, 1e-3f);
  float farPlane = std::max(camera->farPlane, nearPlane * 2);
  Mat4 viewProjection = PerspectiveLH(camera->VerticalFovFor(aspect), aspect, nearPlane, farPlane) *
                        ViewFromPose(eyePosition, eyeRotation);

  culledThisFrame_ = 0;
  index_.Update(world);
  CollectMeshes(viewProjection, eyePosition);
  stats.culled += culledThisFrame_;

  Vec3 lightForward = kDefaultLightForward;
  float lightColor[3] = {1, 0.98f, 0.94f};
  float ambient = 0.45f;
  if (Light* light = FirstEnabled<Light>(world)) {
    lightForward = light->Object().Forward();
    lightColor[0] = light->color.r * light->intensity;
    lightColor[1] = light->color.g * light->intensity;
    lightColor[2] = light->color.b * light->intensity;
    ambient = std::clamp(light->ambient, 0.0f, 1.0f);
  }
  lightForward = lightForward.Normalized();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  // Meshes are wound counter-clockwise seen from outside in right-handed terms; drawn with +x to
  // the right while looking along +z, the same faces come out clockwise on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  Unblended();
  bool drawn[kPatterns] = {};
  for (const Batch& b : batches_) drawn[b.pattern] = true;
  // The first frame draws every pattern it shows with one program, and each pattern's own
  // program comes in after it, one a frame (see ProgramTurns.h); a first frame that shows one
  // pattern alone takes its own program at once.
  turns_.NextFrame();
  const bool several = drawn[0] + drawn[1] + drawn[2] > 1;
  for (int pattern = 0; pattern < kPatterns; ++pattern) {
    shownAs_[pattern] = pattern;
    if (counter_ || !drawn[pattern] || turns_.Own(pattern, drawnBefore_ || !several)) continue;
    if (Build(kAnyPattern)) {
      shownAs_[pattern] = kAnyPattern;
    } else {
      turns_.Keep(pattern);
    }
  }
  for (int pattern = 0; pattern < kPatterns; ++pattern) {
    if (!drawn[pattern] || !Ready(pattern)) continue;
    const GlProgram& mesh = MeshProgram(pattern);
    mesh.Use();
    glUniformMatrix4fv(mesh.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    glUniform3f(mesh.Uniform("uLightDirection"), lightForward.x, lightForward.y, lightForward.z);
    glUniform3fv(mesh.Uniform("uLightColor"), 1, lightColor);
    glUniform1f(mesh.Uniform("uAmbient"), ambient);
    glUniform3f(mesh.Uniform("uCameraPosition"), eyePosition.x, eyePosition.y, eyePosition.z);
    glUniform3fv(mesh.Uniform("uSkyTop"), 1, top);
    glUniform3fv(mesh.Uniform("uSkyBottom"), 1, bottom);
    glUniform2f(mesh.Uniform("uFog"), farPlane * 0.4f, farPlane);
    SetTint(mesh, tint_);
  }
  DrawDepthFirst(stats);
  DrawBatches(false, stats);
  DrawBackground(top, bottom, stats);
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  DrawBatches(true, stats);
  glDepthMask(GL_TRUE);
  DrawRibbons(world, viewProjection, eyePosition, stats);
  DrawParticles(viewProjection, eyeRotation, stats);
  glBindVertexArray(0);
  drawnBefore_ = true;
}

}  // namespace engine
