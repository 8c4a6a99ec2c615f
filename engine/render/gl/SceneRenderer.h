#pragma once
// The 3D part of a frame: the sky gradient, the lit meshes batched into instanced draws, and the
// particles.
#include <vector>

#include "engine/render/DrawIndex.h"
#include "engine/render/gl/GlMath.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/MeshCache.h"
#include "engine/render/gl/ProgramTurns.h"
#include "engine/render/gl/RenderStats.h"
#include "engine/render/gl/Tint.h"
#include "engine/scene/ComponentIndex.h"

namespace engine {

class Log;
class MeshRenderer;
class OverdrawCounter;
class ProgramCache;
class ParticleSystem;
class Ribbon;
class World;

class SceneRenderer {
 public:
  /// A renderer writing its error lines to `log`, which must outlive it.
  explicit SceneRenderer(Log& log) : log_(log) {}
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Builds the programs the first frame needs and the buffers, taking kept programs from `cache`
  /// (may be null; it must outlive this renderer); false (with an error line) when GL refuses.
  bool Init(ProgramCache* cache = nullptr);
  /// Draws the world's camera view into the current viewport under `tint`, adding to `stats`.
  void Draw(World& world, const FrameViewport& viewport, const Tint& tint, RenderStats& stats);
  /// Draws with `counter`'s counting programs and colours from now on (null: as normal); false
  /// (with an error line) when the counting programs cannot be built.
  bool SetCounter(OverdrawCounter* counter);
  /// Builds one of the programs no frame has needed yet (the other patterns', the particles',
  /// the ribbons'), so that a later frame does not wait for it; false once none is left.
  bool WarmUp();
  /// GPU copies of meshes currently held.
  std::size_t MeshCopies() const { return meshes_.Size(); }

 private:
  struct MeshInstance {
    float position[3];
    float rotation[4];
    float color[4];
    float params[2];  // pattern, shininess
  };
  static constexpr int kPatterns = 3;  // plain, stripes, checks
  // The program that draws every pattern, each instance its own: the first frame's, where one
  // program ready is worth more than cheap pixels.
  static constexpr int kAnyPattern = kPatterns;
  struct Batch {
    const GpuMesh* mesh = nullptr;
    bool transparent = false;
    bool depthFirst = false;  // solid, its depth laid down before any solid mesh is shaded
    int pattern = 0;
    std::vector<MeshInstance> instances;
    std::vector<float> distances;  // from the eye, one per instance
    float nearest = 0;
  };
  struct ParticleInstance {
    float positionSize[4];
    float color[4];
  };
  struct RibbonVertex {
    float positionAcross[4];
    float color[4];
  };

  void DrawBackground(const float top[3], const float bottom[3], RenderStats& stats);
  static void SetTint(const GlProgram& program, const Tint& tint);
  void CollectMeshes(const Mat4& viewProjection, Vec3 eye);
  void SortNearestFirst();
  void DrawBatches(bool transparent, RenderStats& stats);
  // Uploads `count` instances and draws `batch`'s mesh with them in the program in use.
  void DrawInstances(const Batch& batch, const MeshInstance* instances, std::size_t count);
  // The depth of the batches marked depth-first, before any solid mesh is shaded.
  void DrawDepthFirst(RenderStats& stats);
  void DrawParticles(const Mat4& viewProjection, Quat cameraRotation, RenderStats& stats);
  void DrawRibbons(World& world, const Mat4& viewProjection, Vec3 eye, RenderStats& stats);
  // The program of each pass: its own, or its counting twin while overdraw is measured.
  const GlProgram& Background() const { return counter_ ? backgroundCount_ : background_; }
  const GlProgram& MeshProgram(int pattern) const {
    return counter_ ? meshCount_ : mesh_[shownAs_[pattern]];
  }
  // Builds the program `pattern` is drawn with this frame (its own or kAnyPattern's) on first use;
  // false when GL refused it (said once).
  bool Ready(int pattern);
  // Builds the program of `program` (a pattern or kAnyPattern) on first use; false when GL
  // refused it (said once).
  bool Build(int program);
  const GlProgram& Particle() const { return counter_ ? particleCount_ : particle_; }
  // Builds the particle program on first use; false when GL refused it (said once).
  bool ParticlesReady();
  // Builds the ribbon program on first use; false when GL refused it (said once).
  bool RibbonsReady();
  const GlProgram& RibbonProgram() const { return counter_ ? ribbonCount_ : ribbon_; }
  // Opaque passes draw unblended; counting adds every fragment up, so it always blends.
  void Unblended() const;

  Log& log_;
  GlProgram background_, mesh_[kPatterns + 1], particle_, ribbon_;
  bool refused_[kPatterns + 1] = {};
  bool particleRefused_ = false;
  ProgramCache* programs_ = nullptr;
  GlProgram backgroundCount_, meshCount_, particleCount_, ribbonCount_;
  bool ribbonRefused_ = false;
  OverdrawCounter* counter_ = nullptr;
  Tint tint_;
  GLuint emptyArray_ = 0;
  GLuint instanceBuffer_ = 0;
  GLuint particleArray_ = 0, particleBuffer_ = 0;
  GLuint ribbonArray_ = 0, ribbonBuffer_ = 0;
  MeshCache meshes_;
  std::vector<Batch> batches_;
  std::vector<ParticleInstance> particles_;
  std::vector<std::size_t> order_;
  std::vector<MeshInstance> sorted_;
  DrawIndex index_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<ParticleSystem*> particleSystems_;
  ComponentIndex<Ribbon> ribbons_;
  std::vector<Ribbon*> shownRibbons_;
  std::vector<RibbonVertex> ribbonVertices_;
  int frame_ = 0;
  bool drawnBefore_ = false;  // a frame was drawn: a depth-only pass is worth its set-up
  bool depthLaid_ = false;    // this frame's depth-first batches have their depth down
  // The program each pattern is drawn with this frame: its own, or kAnyPattern's until its own
  // came in (one a frame after the first; see Draw).
  int shownAs_[kPatterns] = {0, 1, 2};
  ProgramTurns<kPatterns> turns_;  // which patterns draw with their own program yet
  int culledThisFrame_ = 0;
};

}  // namespace engine
