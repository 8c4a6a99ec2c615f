#include "engine/render/gl/Shaders.h"

namespace engine::shaders {

const std::string_view kBackgroundVertex = R"(#version 300 es
out float vHeight;
out vec2 vScreen;
void main() {
  // One triangle that covers the whole viewport.
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));
  vHeight = p.y * 0.5 + 0.5;
  vScreen = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const std::string_view kBackgroundFragment = R"(#version 300 es
precision mediump float;
in float vHeight;
in vec2 vScreen;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
  float t = smoothstep(0.0, 1.0, vHeight);
  vec3 c = mix(uBottom, uTop, t);
  // A faint glow behind the middle of the frame, where the play is.
  float glow = 1.0 - clamp(length(vScreen * vec2(0.9, 0.55)), 0.0, 1.0);
  c += vec3(0.06) * glow * glow;
  // Dither away the banding of a long, gentle gradient.
  float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
  c += (n - 0.5) / 255.0;
  fragColor = vec4(c, 1.0);
}
)";

const std::string_view kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 iPosition;
layout(location = 3) in vec4 iRotation;
layout(location = 4) in vec4 iColor;
layout(location = 5) in vec2 iParams;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec4 vColor;
flat out vec2 vParams;
vec3 Rotate(vec4 q, vec3 v) {
  vec3 t = 2.0 * cross(q.xyz, v);
  return v + q.w * t + cross(q.xyz, t);
}
void main() {
  vWorld = Rotate(iRotation, aPosition) + iPosition;
  vNormal = Rotate(iRotation, aNormal);
  vLocal = aPosition;
  vColor = iColor;
  vParams = iParams;
  gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

const std::string_view kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec4 vColor;
flat in vec2 vParams;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform vec2 uViewport;
uniform vec2 uFog;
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
  if (vParams.x > 1.5) {
    base *= mix(1.0, 0.62, Checks(vLocal));
  } else if (vParams.x > 0.5) {
    // Dark bands with a thin light edge read as stripes in any colour vision.
    float s = Stripes(vLocal);
    base = mix(base, base * 0.32 + vec3(0.05), s);
  }
  vec3 n = normalize(vNormal);
  vec3 l = normalize(-uLightDirection);
  vec3 v = normalize(uCameraPosition - vWorld);
  float ndl = dot(n, l);
  // Wrapped diffuse keeps the shadow side soft instead of black.
  float diffuse = max(ndl, 0.0) * 0.75 + (ndl * 0.5 + 0.5) * 0.25;
  float sky = n.y * 0.5 + 0.5;
  vec3 ambient = uAmbient * mix(vec3(0.78, 0.76, 0.86), vec3(1.06, 1.06, 1.1), sky);
  vec3 lit = base * (ambient + (1.0 - uAmbient) * diffuse * uLightColor);
  float shine = vParams.y;
  vec3 h = normalize(l + v);
  float spec = pow(max(dot(n, h), 0.0), mix(12.0, 90.0, shine)) * shine * 0.55;
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.14;
  vec3 c = lit + uLightColor * spec + vec3(rim);
  // Far things fade into the sky behind them.
  float t = clamp((gl_FragCoord.y - uViewport.x) / uViewport.y, 0.0, 1.0);
  vec3 behind = mix(uSkyBottom, uSkyTop, smoothstep(0.0, 1.0, t));
  float fog = smoothstep(uFog.x, uFog.y, length(uCameraPosition - vWorld)) * 0.9;
  fragColor = vec4(mix(c, behind, fog), vColor.a);
}
)";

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

const std::string_view kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  if (r > 1.0) discard;
  float alpha = (1.0 - smoothstep(0.55, 1.0, r)) * vColor.a;
  vec3 c = mix(vColor.rgb, vec3(1.0), (1.0 - r) * 0.45);
  fragColor = vec4(c, alpha);
}
)";

const std::string_view kUiVertex = R"(#version 300 es
layout(location = 0) in vec4 iRect;
layout(location = 1) in vec4 iColor;
layout(location = 2) in vec4 iUv;
layout(location = 3) in vec4 iShape;
layout(location = 4) in vec4 iClip;
uniform vec2 uReference;
uniform float uPixel;
out vec2 vLocal;
out vec2 vPosition;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vClip;
flat out vec2 vHalf;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  // Grow the quad by the soft edge so that anti-aliasing and shadows are not cut off.
  float grow = iShape.y == 0.0 || iShape.y == 3.0 ? iShape.z + 2.0 * uPixel : 0.0;
  vec2 p = iRect.xy - vec2(grow) + corner * (iRect.zw + vec2(2.0 * grow));
  vec2 f = (p - iRect.xy) / max(iRect.zw, vec2(1e-4));
  vUv = mix(iUv.xy, iUv.zw, f);
  vHalf = iRect.zw * 0.5;
  vLocal = p - (iRect.xy + vHalf);
  vPosition = p;
  vColor = iColor;
  vShape = iShape;
  vClip = iClip;
  gl_Position = vec4(p.x / uReference.x * 2.0 - 1.0, 1.0 - p.y / uReference.y * 2.0, 0.0, 1.0);
}
)";

const std::string_view kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vLocal;
in vec2 vPosition;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vClip;
flat in vec2 vHalf;
uniform sampler2D uAtlas;
uniform float uPixel;
out vec4 fragColor;
float RoundedBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  if (vPosition.x < vClip.x || vPosition.y < vClip.y || vPosition.x > vClip.z ||
      vPosition.y > vClip.w)
    discard;
  float mode = vShape.y;
  float coverage;
  if (mode < 0.5) {
    float d = RoundedBox(vLocal, vHalf, min(vShape.x, min(vHalf.x, vHalf.y)));
    coverage = clamp(0.5 - d / uPixel, 0.0, 1.0);
  } else if (mode < 1.5) {
    coverage = texture(uAtlas, vUv).r;
  } else if (mode < 2.5) {
    float s = texture(uAtlas, vUv).r - 0.5;
    float w = max(fwidth(s) * 0.7, 1e-3);
    coverage = smoothstep(-w, w, s);
  } else {
    float d = RoundedBox(vLocal, vHalf, min(vShape.x, min(vHalf.x, vHalf.y)));
    coverage = 1.0 - smoothstep(-vShape.z, vShape.z, d);
  }
  if (coverage <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

}  // namespace engine::shaders
