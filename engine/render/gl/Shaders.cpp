/*
 * Supplies the GLSL text that the renderer's programs are compiled from, each a vertex stage
 * handing its outputs by name to a fragment stage. Most sources are plain constants, but the
 * interface's fragment stages are joined from shared pieces while static objects are initialised,
 * and the mesh stage gets its pattern number at each call of MeshFragment. A name, type or flat
 * qualifier changed in one stage must be changed in its partner too, or the program will not link.
 * The scene's fragment stages clamp their colour first and tint it last, so a tint acts alike on
 * sky, meshes, particles and ribbons.
 */
#include "engine/render/gl/Shaders.h"

#include <initializer_list>
#include <string>

namespace engine::shaders {

// Six vertices make the two triangles of a cell, and kColumns * kRows * 6 has to equal
// kBackgroundVertices in the header. Vertex 53 is corner 5 of cell 8, which is column 0 of row 1,
// so it lands at (1/8, 2/16) of the viewport, or (-0.75, -0.75) in clip space. Its depth is
// exactly the far plane's, so over a depth buffer cleared to 1.0 the depth test has to accept
// equal values.
const std::string_view kBackgroundVertex = R"(#version 300 es
// A grid of cells over the viewport, made from the vertex number alone; the colour is worked out
// per vertex, which keeps the per-pixel cost of the whole-screen sky to a plain write.
uniform vec3 uTop;
uniform vec3 uBottom;
out vec3 vColor;
const int kColumns = 8;
const int kRows = 16;
void main() {
  int cell = gl_VertexID / 6;
  int k = gl_VertexID - cell * 6;
  int cx = (k == 1 || k == 4 || k == 5) ? 1 : 0;
  int cy = (k == 2 || k == 3 || k == 5) ? 1 : 0;
  vec2 p = vec2(float(cell % kColumns + cx) / float(kColumns),
                float(cell / kColumns + cy) / float(kRows)) * 2.0 - 1.0;
  vec3 c = mix(uBottom, uTop, smoothstep(0.0, 1.0, p.y * 0.5 + 0.5));
  // A faint glow behind the middle of the frame, where the play is.
  float glow = 1.0 - clamp(length(p * vec2(0.9, 0.55)), 0.0, 1.0);
  vColor = c + vec3(0.06) * glow * glow;
  // On the far plane: drawn after the solid meshes, it fills only what they left uncovered.
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The glow can lift a colour above 1: a top colour of 1.0 may arrive as 1.06. Clamped first, it
// gives 0.5 under a tint scale of 0.5, not 0.53.
const std::string_view kBackgroundFragment = R"(#version 300 es
precision highp float;
in vec3 vColor;
uniform vec3 uTintScale;
uniform vec3 uTintOffset;
out vec4 fragColor;
// The frame would clamp the colour before a shade went over it, so the tint comes after that.
void main() { fragColor = vec4(clamp(vColor, 0.0, 1.0) * uTintScale + uTintOffset, 1.0); }
)";

// Rotate is the short form of turning a vector by a quaternion and holds only for unit
// quaternions. Instances carry no scale, so the same turn serves the normal. The diffuse term is 1
// facing the light, 0.125 edge-on and 0 facing away. uFog.x must be below uFog.y, as smoothstep is
// undefined otherwise; the fade stops at 0.9, so the farthest mesh keeps a tenth of its own
// colour.
const std::string_view kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 iPosition;
layout(location = 3) in vec4 iRotation;
layout(location = 4) in vec4 iColor;
layout(location = 5) in vec2 iParams;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform vec2 uFog;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vLight;
out vec4 vBehind;
flat out vec4 vColor;
flat out vec2 vParams;
vec3 Rotate(vec4 q, vec3 v) {
  vec3 t = 2.0 * cross(q.xyz, v);
  return v + q.w * t + cross(q.xyz, t);
}
void main() {
  vWorld = Rotate(iRotation, aPosition) + iPosition;
  vec3 n = Rotate(iRotation, aNormal);
  vNormal = n;
  vLocal = aPosition;
  vColor = iColor;
  vParams = iParams;
  gl_Position = uViewProjection * vec4(vWorld, 1.0);
  // The light is directional and the game's surfaces are flat or gently curved, so diffuse and
  // ambient light per vertex look the same as per pixel for much less work. Wrapped diffuse
  // keeps the shadow side soft instead of black; the sky lights from above.
  float ndl = dot(n, -uLightDirection);
  float diffuse = max(ndl, 0.0) * 0.75 + (ndl * 0.5 + 0.5) * 0.25;
  vec3 ambient = uAmbient * mix(vec3(0.78, 0.76, 0.86), vec3(1.06, 1.06, 1.1), n.y * 0.5 + 0.5);
  vLight = ambient + (1.0 - uAmbient) * diffuse * uLightColor;
  // Far things fade into the sky behind them.
  float t = clamp(gl_Position.y / gl_Position.w * 0.5 + 0.5, 0.0, 1.0);
  vBehind.rgb = mix(uSkyBottom, uSkyTop, smoothstep(0.0, 1.0, t));
  vBehind.a = smoothstep(uFog.x, uFog.y, length(uCameraPosition - vWorld)) * 0.9;
}
)";

// PATTERN has no default here, so the text is compiled through MeshFragment. Stripes darkens where
// d exceeds 0.25: a fract(f) of 0.1 gives d = 0.4, and a base of 0.5 becomes 0.21. Pattern 3 calls
// Stripes outside any condition because fwidth is undefined in branches that differ between
// neighbouring pixels. The exact comparisons with 1.0 and 2.0 work because vParams is flat, not
// interpolated. Shininess from 0 to 1 moves the highlight's exponent from 12 to 90 and also scales
// its strength, so 0 shows none.
const std::string_view kMeshFragment = R"(#version 300 es
// PATTERN (0 plain, 1 stripes, 2 checks, 3 each instance's own) is defined on the line after
// this one.
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLight;
in vec4 vBehind;
flat in vec4 vColor;
flat in vec2 vParams;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uCameraPosition;
uniform vec3 uTintScale;
uniform vec3 uTintOffset;
out vec4 fragColor;

// Diagonal bands in the object's own space, so that they turn with the object; half of each
// period is darkened. Anti-aliased by the screen-space rate of change.
float Stripes(vec3 p) {
  float f = (p.x + p.y * 0.6 + p.z) * 2.6;
  float w = fwidth(f) * 0.75;
  float d = abs(fract(f) - 0.5);
  return smoothstep(0.25 - w, 0.25 + w, d);
}

float Checks(vec3 p) {
  vec3 c = floor(p * 2.5);
  return mod(c.x + c.y + c.z, 2.0);
}

void main() {
  vec3 base = vColor.rgb;
  // One program per pattern: a software renderer would run every branch for every pixel.
#if PATTERN == 3
  // Every pattern worked out, the instance's own kept: one program for a frame that has to be
  // ready soon rather than cheap.
  float checks = Checks(vLocal);
  float stripes = Stripes(vLocal);
  base = vParams.x == 2.0   ? base * mix(1.0, 0.62, checks)
         : vParams.x == 1.0 ? mix(base, base * 0.32 + vec3(0.05), stripes)
                            : base;
#elif PATTERN == 2
  base *= mix(1.0, 0.62, Checks(vLocal));
#elif PATTERN == 1
  base = mix(base, base * 0.32 + vec3(0.05), Stripes(vLocal));
#endif
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCameraPosition - vWorld);
  float shine = vParams.y;
  float highlight = pow(max(dot(n, normalize(v - uLightDirection)), 0.0), 12.0 + 78.0 * shine);
  float edge = 1.0 - max(dot(n, v), 0.0);
  vec3 c = base * vLight + uLightColor * (highlight * shine * 0.55) + vec3(edge * edge * edge * 0.14);
  fragColor = vec4(clamp(mix(c, vBehind.rgb, vBehind.a), 0.0, 1.0) * uTintScale + uTintOffset, vColor.a);
}
)";

// Vertices 0 to 3 form a triangle strip with corners from -1 to 1, so the size is a radius: with
// unit uRight and uUp, 0.5 gives a disc one unit across.
const std::string_view kParticleVertex = R"(#version 300 es
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
  vec3 p = iPositionSize.xyz + (uRight * corner.x + uUp * corner.y) * iPositionSize.w;
  vCorner = corner;
  vColor = iColor;
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Alpha is full out to r = 0.55, half at 0.775 and zero at the rim. The discard drops the quad's
// corners, about a fifth of its area, before they reach blending.
const std::string_view kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
uniform vec3 uTintScale;
uniform vec3 uTintOffset;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  if (r > 1.0) discard;
  float alpha = (1.0 - smoothstep(0.55, 1.0, r)) * vColor.a;
  vec3 c = mix(vColor.rgb, vec3(1.0), (1.0 - r) * 0.45);
  fragColor = vec4(clamp(c, 0.0, 1.0) * uTintScale + uTintOffset, alpha);
}
)";

// The fourth component is the side across the ribbon, not a homogeneous coordinate, so it is
// replaced by 1.0 before the transform. Positions are in world space already.
const std::string_view kRibbonVertex = R"(#version 300 es
layout(location = 0) in vec4 aPositionAcross;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out float vAcross;
out vec4 vColor;
void main() {
  vAcross = aPositionAcross.w;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPositionAcross.xyz, 1.0);
}
)";

// vAcross runs from -1 to 1 between the two sides and passes 0 in the middle, so its absolute
// value is the distance from the centre line. Alpha is full up to 0.45 and half at 0.725.
const std::string_view kRibbonFragment = R"(#version 300 es
precision mediump float;
in float vAcross;
in vec4 vColor;
uniform vec3 uTintScale;
uniform vec3 uTintOffset;
out vec4 fragColor;
void main() {
  // Soft at its edges, a little lighter along its middle.
  float edge = abs(vAcross);
  float alpha = (1.0 - smoothstep(0.45, 1.0, edge)) * vColor.a;
  vec3 c = mix(vColor.rgb, vec3(1.0), (1.0 - edge) * 0.3);
  fragColor = vec4(clamp(c, 0.0, 1.0) * uTintScale + uTintOffset, alpha);
}
)";

// Only modes 0 and 3 grow: with a softness of 8 and a uPixel of 0.5, the quad gains 9 units on
// each side. Keeping high at or above low collapses a fully clipped widget to no area instead of
// turning it inside out. Texture coordinates are measured against the uncut rectangle: one at x
// 10, 100 wide and clipped from 60, starts halfway through its texture, so clipping never squeezes
// the image. Reference y runs downwards, hence the flip.
const std::string_view kUiVertex = R"(#version 300 es
layout(location = 0) in vec4 iRect;
layout(location = 1) in vec4 iColor;
layout(location = 2) in vec4 iUv;
layout(location = 3) in vec4 iShape;
layout(location = 4) in vec4 iClip;
layout(location = 5) in vec4 iRim;
layout(location = 6) in vec4 iRimOffset;
uniform vec2 uReference;
uniform float uPixel;
out vec2 vLocal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vShape;
flat out vec2 vHalf;
flat out vec4 vRim;
flat out vec2 vRimOffset;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  // Grow the quad by the soft edge so that anti-aliasing and shadows are not cut off, then cut
  // it down to the clip rectangle: clipping costs nothing per pixel that way.
  float grow = iShape.y == 0.0 || iShape.y == 3.0 ? iShape.z + 2.0 * uPixel : 0.0;
  vec2 low = max(iRect.xy - vec2(grow), iClip.xy);
  vec2 high = max(min(iRect.xy + iRect.zw + vec2(grow), iClip.zw), low);
  vec2 p = mix(low, high, corner);
  vec2 f = (p - iRect.xy) / max(iRect.zw, vec2(1e-4));
  vUv = mix(iUv.xy, iUv.zw, f);
  vHalf = iRect.zw * 0.5;
  vLocal = p - (iRect.xy + vHalf);
  vColor = iColor;
  vShape = iShape;
  vRim = iRim;
  vRimOffset = iRimOffset.xy;
  // Later widgets nearer; the whole interface in front of the scene (see UiRenderer).
  gl_Position = vec4(p.x / uReference.x * 2.0 - 1.0, 1.0 - p.y / uReference.y * 2.0, iShape.w, 1.0);
}
)";

namespace {

// The interface's fragment programs are put together from these: the inputs, then each kind's
// colour as a function.
constexpr std::string_view kUiFragmentInputs = R"(#version 300 es
precision highp float;
in vec2 vLocal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vShape;
flat in vec2 vHalf;
flat in vec4 vRim;
flat in vec2 vRimOffset;
uniform float uPixel;
uniform sampler2D uAtlas;
out vec4 fragColor;
)";

// The distance is negative inside and 0 on the outline, where alpha is half. The radius is capped
// at half the shorter side, so a 100 by 20 rectangle with radius 30 uses 10 and becomes a pill.
// The fade reaches as far outside the outline as inside, which is why kUiVertex grows the quad.
constexpr std::string_view kUiShapeColor = R"(
vec4 ShapeColor() {
  // Rounded rectangles and their shadows: the distance to the outline, blurred over the softness
  // (half a pixel for a crisp edge).
  float r = min(vShape.x, min(vHalf.x, vHalf.y));
  vec2 q = abs(vLocal) - vHalf + vec2(r);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float soft = max(vShape.z, 0.5 * uPixel);
  return vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(-soft, soft, d)));
}
)";

// The step picks the raw texel for mode 1 and the distance threshold for mode 2. The floor on w
// keeps smoothstep's two edges apart where the texture is flat. With a fill of 0.5 over a solid
// rim, the rim adds 0.5, so alpha is 1 and the colour is an even mix. The division is reached only
// when rim is above 0, so a cannot be zero there. The colour returned is not premultiplied by
// alpha.
constexpr std::string_view kUiTextureColor = R"(
vec4 TextureColor() {
  // Text is coverage; icons are distance fields, sharp at any size.
  float s = texture(uAtlas, vUv).r;
  float w = max(fwidth(s) * 0.7, 1e-3);
  float coverage = mix(s, smoothstep(0.5 - w, 0.5 + w, s), step(1.5, vShape.y));
  float fill = vColor.a * coverage;
  // A label's rim under its glyphs, in the same layer: what blending the rim and then the glyphs
  // over the frame would give, blended once. A clear rim colour leaves the glyphs as they are.
  float rim = vRim.a * texture(uAtlas, vUv + vRimOffset).r * (1.0 - fill);
  float a = fill + rim;
  vec3 c = rim > 0.0 ? (vColor.rgb * fill + vRim.rgb * rim) / a : vColor.rgb;
  return vec4(c, a);
}
)";

// The shared inputs go first because #version has to open the source. The parts follow in the
// order given, so a function must come before the main that calls it.
std::string UiFragment(std::initializer_list<std::string_view> parts) {
  std::string source(kUiFragmentInputs);
  for (std::string_view part : parts) source += part;
  return source;
}

}  // namespace

// Serves modes 0 and 3. The pieces are constexpr and thus ready before this string is built, but a
// static initialiser in another source file must not count on the string being filled.
const std::string kUiShapeFragment =
    UiFragment({kUiShapeColor, "void main() { fragColor = ShapeColor(); }\n"});

// Serves modes 1 and 2; a shape drawn with it would have its colour multiplied by whatever the
// atlas holds at its coordinates.
const std::string kUiTextureFragment =
    UiFragment({kUiTextureColor, "void main() { fragColor = TextureColor(); }\n"});

// Every kind worked out for every pixel and the instance's own kept: one program for a frame
// that has to be ready soon rather than cheap. Plain rectangles (4) are the insides of opaque
// faces, drawn ahead in their exact colour.
const std::string kUiAnyFragment = UiFragment({kUiShapeColor, kUiTextureColor, R"(
void main() {
  vec4 shape = ShapeColor();
  vec4 textured = TextureColor();
  fragColor = vShape.y == 1.0 || vShape.y == 2.0 ? textured : vShape.y == 4.0 ? vColor : shape;
}
)"});

// Links only with a vertex stage that declares vColor as a flat vec4, as kMeshVertex and kUiVertex
// do. The sky's is a vec3 and the particles' is interpolated, so neither fits.
const std::string_view kFlatFragment = R"(#version 300 es
precision highp float;
flat in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// It reads no input from the vertex stage, so it links whatever type or qualifier vColor has
// there.
const std::string_view kCountUniformFragment = R"(#version 300 es
precision highp float;
uniform vec4 uCount;
out vec4 fragColor;
void main() { fragColor = uCount; }
)";

// Pattern 3 builds the program that chooses by instance. A number outside 1 to 3 matches no branch
// and leaves the base colour plain.
std::string MeshFragment(int pattern) {
  std::string source(kMeshFragment);
  // The define goes right after the first newline, since #version must stay the first line and
  // PATTERN must be known before the first #if. That line is 15 characters long, so the insertion
  // is at index 16.
  source.insert(source.find('\n') + 1, "#define PATTERN " + std::to_string(pattern) + "\n");
  return source;
}

}  // namespace engine::shaders
