#pragma once
// What the renderer draws, as components: mesh renderers with materials, the camera, the light
// and particle effects. They hold no GPU state; a renderer reads them each frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Fresh.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

/// The surface pattern drawn over a material's colour, so that kinds of surface can be told
/// apart without colour.
enum class SurfacePattern { kPlain, kStripes, kChecks };

struct Material {
  std::string name;
  Color color{1, 1, 1, 1};
  SurfacePattern pattern = SurfacePattern::kPlain;
  /// 0 = matt, 1 = glossy highlights.
  float shininess = 0.3f;
};

/// A shared material asset; renderers copy it on first access through GetMaterial().
using MaterialRef = std::shared_ptr<Material>;

MaterialRef MakeMaterial(std::string name, Color color,
                         SurfacePattern pattern = SurfacePattern::kPlain);

class MeshRenderer : public ComponentOf<MeshRenderer> {
 public:
  MeshRenderer() = default;
  // A copy shares the asset, never the original's own material copy.
  MeshRenderer(const MeshRenderer& other);

  Mesh mesh;
  /// The shared asset, as set in the scene.
  MaterialRef sharedMaterial;
  /// Lays its depth down before the solid meshes are shaded, so that nothing it hides is shaded,
  /// and is itself shaded only where it shows: for a large solid mesh standing among others that
  /// it partly hides and that partly hide it (a tower's column inside its rings). Costs a pass
  /// over its area that writes depth only; the picture is the same either way.
  bool depthFirst = false;

  /// This renderer's own copy of its material, made on first use and named after the asset with
  /// " (Instance)" appended; null when there is no material. Valid while the renderer lives.
  Material* GetMaterial();
  /// The own copy if one was made, else the shared asset (what the renderer draws).
  const Material* DrawnMaterial() const;

 private:
  std::unique_ptr<Material> instance_;
};

class Camera : public ComponentOf<Camera> {
 public:
  /// The vertical field of view on the reference frame's shape (9:16).
  float verticalFovDegrees = 50;
  /// The vertical field of view on a frame of `aspect` (width over height), 1 to 170 degrees:
  /// a taller frame sees as wide as the reference shape does, and more above and below; a wider
  /// one sees as high, and more to the sides.
  float VerticalFovFor(float aspect) const;
  float nearPlane = 0.1f;
  float farPlane = 200;
  Color background{0.55f, 0.78f, 0.95f, 1};
  /// The bottom colour of the background gradient.
  Color backgroundBottom{0.95f, 0.85f, 0.95f, 1};
};

/// A directional light shining along its object's forward direction, with soft ambient light.
class Light : public ComponentOf<Light> {
 public:
  Color color{1, 0.98f, 0.94f, 1};
  float intensity = 1;
  float ambient = 0.45f;
};

/// A ribbon through points in the world, turned to face the camera: `width` wide at its head (the
/// first point), narrowing to nothing at its tail, its colour fading from `color` at the head to
/// clear at the tail. The renderer builds the strip from the points every frame it is drawn.
class Ribbon : public ComponentOf<Ribbon> {
 public:
  std::vector<Vec3> points;
  float width = 0.5f;
  Color color{1, 1, 1, 1};
};

/// A small particle system for bursts. Simulated on the CPU in the per-frame step (scaled
/// time), so that it behaves the same headless and windowed. A copy takes the settings; the
/// particles in flight and the play count stay with the original (a copy of a played template
/// starts empty).
class ParticleSystem : public ComponentOf<ParticleSystem> {
 public:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float life = 1;
  };

  int burstCount = 40;
  float lifetime = 0.8f;
  float speed = 3;
  float size = 0.15f;
  float gravity = -4;
  Color color{1, 0.85f, 0.3f, 1};
  /// Starts a burst as soon as the effect comes to life.
  bool playOnCreate = false;

  void OnCreate() override;
  void OnFrame() override;
  /// Emits one burst at the object's position (earlier particles keep going).
  void Play();
  /// Live particles, in world space; valid until the next frame.
  const std::vector<Particle>& Particles() const { return live_->particles; }
  /// Times Play() was called on this effect.
  int PlayCount() const { return live_->playCount; }

 private:
  struct Live {
    std::vector<Particle> particles;
    int playCount = 0;
  };
  Fresh<Live> live_;
};

}  // namespace engine
