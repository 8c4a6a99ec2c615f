#pragma once
// Overdraw: how many fragments each part of a frame makes the GPU shade, and how much of the frame
// each part covers. A software renderer pays per shaded fragment, so these are the figures that
// say where its time goes.
//
// Measuring draws the frame again into a target of its own, every draw call the same as in a
// real frame (the same geometry, order, depth test and culling) but with a fragment program that
// adds one to a channel of the target per fragment; four parts are counted per pass, and the
// frame is drawn as many times as there are groups of four. Nothing of it runs in a normal frame.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"

namespace engine {

class MeshRenderer;

/// One part of the frame (the sky, a group of meshes, particles, interface shapes, text and
/// icons, banners, a backdrop).
struct OverdrawPart {
  std::string name;
  std::uint64_t fragments = 0;  ///< fragments shaded (passing the depth test where there is one)
  std::uint64_t pixels = 0;     ///< pixels of the frame it shaded at least once
  bool saturated = false;       ///< some pixel was shaded 255 times or more (counts stop there)
  /// A pass that writes depth and shades nothing (see MeshRenderer::depthFirst): its fragments
  /// are counted here but left out of the report's totals.
  bool depthOnly = false;
};

/// The overdraw of one frame of `width` × `height` pixels.
struct OverdrawReport {
  int width = 0, height = 0;
  std::vector<OverdrawPart> parts;  ///< in the order first drawn
  std::uint64_t fragments = 0;      ///< all shaded parts together
  std::uint64_t pixels = 0;         ///< pixels any shaded part shaded
  /// Fragments per pixel of the frame (average layers per pixel), of one part or of all.
  double Layers(std::uint64_t count) const {
    return width > 0 && height > 0
               ? static_cast<double>(count) / (static_cast<double>(width) * height)
               : 0.0;
  }
  /// The part named `name`, or nullptr.
  const OverdrawPart* Find(std::string_view name) const;
};

/// Names the part a mesh renderer's fragments count in (by default its material's name).
using OverdrawMeshPart = std::function<std::string(const MeshRenderer&)>;

/// The colours the counting programs write while a frame is measured: one unit in the channel of
/// the part when the part is counted in this pass, nothing otherwise. Used by the renderers only.
class OverdrawCounter {
 public:
  static constexpr std::size_t kChannels = 4;
  /// The part names of the interface and the scene that are not meshes.
  static constexpr std::string_view kSky = "sky";
  static constexpr std::string_view kParticles = "particles";
  static constexpr std::string_view kRibbons = "trails";
  static constexpr std::string_view kBackdrop = "backdrop";
  static constexpr std::string_view kShapes = "interface shapes";
  static constexpr std::string_view kTexts = "text and icons";
  static constexpr std::string_view kBanners = "banners";
  /// Depth laid down before the meshes are shaded (see OverdrawPart::depthOnly).
  static constexpr std::string_view kDepthOnly = "depth only";

  /// Meshes are told apart by `meshPart` (by material name when empty).
  explicit OverdrawCounter(OverdrawMeshPart meshPart) : meshPart_(std::move(meshPart)) {}
  /// Starts pass `pass`, which counts parts 4·pass to 4·pass + 3.
  void BeginPass(std::size_t pass) { pass_ = pass; }
  /// The colour a fragment of part `name` adds (the part is registered on first sight).
  Color Of(std::string_view name);
  /// The colour a fragment of `renderer` adds.
  Color Of(const MeshRenderer& renderer);
  /// Parts seen so far, in order.
  const std::vector<std::string>& Parts() const { return parts_; }

 private:
  OverdrawMeshPart meshPart_;
  std::vector<std::string> parts_;
  std::size_t pass_ = 0;
};

}  // namespace engine
