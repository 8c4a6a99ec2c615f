#pragma once
// The windowed game's renderer: each frame the world's camera view (sky, lit meshes, particles)
// then its widgets and the banner ads the local ad layer shows, into the logical frame's place in
// the window. It only reads the world.
//
// Needs a current OpenGL ES 3.0 context for its whole life, from Init() to destruction.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/gl/Overdraw.h"
#include "engine/render/gl/RenderStats.h"
#include "engine/render/gl/TextCache.h"
#include "engine/render/gl/Tint.h"

namespace engine {

class Log;
class World;
class MultisampleTarget;
class ProgramCache;
class SceneTarget;
class SceneRenderer;
class UiRenderer;

class GlRenderer {
 public:
  /// Labels are drawn with `painter`; without one, with the text engine when the build has it,
  /// else as placeholder bars.
  explicit GlRenderer(Log& log, TextPainter painter = {});
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Builds shaders and buffers; false (with error lines) when the context cannot draw. Linked
  /// programs are kept in `programCache` between runs where the driver allows (empty: none).
  bool Init(const std::filesystem::path& programCache = {});
  /// The kept programs (null before Init()).
  const ProgramCache* Programs() const { return programs_.get(); }
  /// Samples per pixel for smooth edges (0: none, the default); more than the GPU offers gives
  /// its most.
  void SetMultisample(int samples);
  /// Samples per pixel in use (0 when off or when the GPU refused them).
  int Multisample() const;
  /// The share of the frame's pixels (each way) the 3D scene is drawn at from now on, 0.5 to 1
  /// (see DynamicScale.h); the interface is always drawn at full resolution. 1 by default.
  void SetSceneScale(float scale);
  float SceneScale() const { return sceneScale_; }
  /// Builds one of the programs the frames so far have not needed (another surface pattern's, the
  /// particles', the lower resolution's stretch), so that a later frame does not stop for it: a
  /// software driver takes tens of milliseconds over each. False once none is left, after which
  /// a call costs a few checks: a driver calls it after every frame but its first.
  bool WarmUp();
  /// Draws one frame of `world` into the current framebuffer of `drawableWidth` ×
  /// `drawableHeight` pixels, the logical frame at `viewport` and letterbox around it.
  void Render(World& world, int drawableWidth, int drawableHeight, const FrameViewport& viewport);
  /// Draws the frame Render() would draw, `width` × `height` pixels, into a target of its own
  /// and counts the fragments each part of it shades (see Overdraw.h): a measurement for
  /// benchmarks, several times a frame's cost. Meshes count in the part `meshPart` names, by
  /// default their material's. The window's own framebuffer is untouched; an empty report (with
  /// an error line) when the context cannot count.
  OverdrawReport MeasureOverdraw(World& world, int width, int height,
                                 OverdrawMeshPart meshPart = {});
  /// Figures of the last Render().
  const RenderStats& Stats() const { return stats_; }
  /// The logical frame as drawn so far (call before the buffers are swapped): RGB, rows from the
  /// top, viewport.width × viewport.height pixels.
  std::vector<std::uint8_t> ReadFrame(const FrameViewport& viewport) const;
  /// Label texts painted so far (cached ones not counted).
  std::uint64_t LabelsPainted() const;
  /// True when labels are drawn as text rather than placeholder bars.
  bool DrawsText() const;

 private:
  // The 3D scene into the frame's viewport, at the scene scale unless overdraw is counted.
  void DrawScene(World& world, const FrameViewport& viewport, const Tint& tint, bool counting);
  // Everything of a frame between binding its target and resolving it.
  void DrawFrame(World& world, int drawableWidth, int drawableHeight, const FrameViewport& viewport,
                 OverdrawCounter* counter);

  Log& log_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<MultisampleTarget> target_;
  std::unique_ptr<ProgramCache> programs_;
  std::unique_ptr<SceneTarget> sceneTarget_;
  float sceneScale_ = 1;
  RenderStats stats_;
};

/// The text engine's painter when the build has one, else an empty painter. Fonts come from the
/// system, or only from `fontFolders` when it is not empty (a phone's unpacked fonts).
TextPainter DefaultTextPainter(Log& log, std::vector<std::filesystem::path> fontFolders = {});
/// Starts loading the fonts' configuration for `fontFolders` in the background, and matching the
/// faces for labels in `language`, so that the first label DefaultTextPainter() draws finds them
/// ready (call it before opening the window, which takes longer); nothing when the build has no
/// text engine.
void PrewarmText(const std::vector<std::filesystem::path>& fontFolders,
                 const std::string& language = {});
/// Starts working out the interface's icons in the background, for the first renderer made after
/// it (call it before opening the window, which takes longer).
void PrewarmIcons();

}  // namespace engine
