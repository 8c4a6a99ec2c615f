#pragma once
// GLSL ES 3.00 sources of the renderer's programs.
#include <string>
#include <string_view>

namespace engine::shaders {

/// The sky: a vertical gradient over the whole frame, drawn without vertex data as
/// kBackgroundVertices vertices of triangles. The sky, mesh and particle programs take a tint
/// (uTintScale, uTintOffset: colour · scale + offset, see Tint.h) to set on every frame.
inline constexpr int kBackgroundVertices = 8 * 16 * 6;
extern const std::string_view kBackgroundVertex;
extern const std::string_view kBackgroundFragment;

/// Lit, instanced meshes. Per vertex: position (0), normal (1). Per instance: position (2),
/// rotation quaternion x, y, z, w (3), colour (4), pattern and shininess (5).
extern const std::string_view kMeshVertex;
extern const std::string_view kMeshFragment;
/// The mesh fragment program for one surface pattern: 0 plain, 1 stripes, 2 checks.
std::string MeshFragment(int pattern);

/// Camera-facing particle discs. Per instance: position and size (0), colour (1).
extern const std::string_view kParticleVertex;
extern const std::string_view kParticleFragment;

/// Ribbons as triangle strips. Per vertex: position and the side across the ribbon, -1 or 1 (0),
/// colour (1).
extern const std::string_view kRibbonVertex;
extern const std::string_view kRibbonFragment;

/// Widgets in reference pixels. Per instance: rectangle (0), colour (1), texture rectangle (2),
/// shape (3: corner radius, mode, softness, clip-space depth), clip rectangle (4), a label's rim
/// colour (5: clear for none) and the rim's texture offset from the glyphs' (6: u, v). Shapes
/// (rounded rectangles and shadows) and textures (text and icons) have a fragment program each.
extern const std::string_view kUiVertex;
extern const std::string kUiShapeFragment;
extern const std::string kUiTextureFragment;
/// The shapes' and the textures' fragment programs in one, each instance drawn as its kind is.
extern const std::string kUiAnyFragment;

/// The colour the vertex program hands on flat as vColor, as it is: interface rectangles on whole
/// pixels, and overdraw counting (see Overdraw.h) of meshes and widgets.
extern const std::string_view kFlatFragment;
/// Overdraw counting of the sky and particles: the colour of the uniform uCount.
extern const std::string_view kCountUniformFragment;

/// UI modes (shape.y).
inline constexpr float kUiRoundedRect = 0;
inline constexpr float kUiAlphaTexture = 1;
inline constexpr float kUiDistanceTexture = 2;
inline constexpr float kUiShadow = 3;
/// A plain rectangle on whole pixels (drawn with kFlatFragment, not grown for a soft edge).
inline constexpr float kUiFlat = 4;

}  // namespace engine::shaders
