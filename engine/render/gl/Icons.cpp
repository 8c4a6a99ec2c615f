/*
 * Draws icons as signed distance fields: each icon is a function giving the distance from a point
 * to its outline, and RasterizeIcon() samples it once per pixel into a byte map. Primitives such
 * as circles, capsules and polygons are joined by Union() and Subtract() into one function per
 * icon, which kIcons finds by name. The functions share no mutable state, so a result depends only
 * on name and size.
 */
#include "engine/render/gl/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/core/Math.h"

namespace engine {

namespace {

// Icon space: [-1, 1] on both axes, y pointing down as on screen; angles in degrees from +x
// toward +y (so clockwise on screen).
struct P {
  float x = 0, y = 0;
};
P operator+(P a, P b) {
  return {a.x + b.x, a.y + b.y};
}
P operator-(P a, P b) {
  return {a.x - b.x, a.y - b.y};
}
P operator*(P a, float s) {
  return {a.x * s, a.y * s};
}
float Dot(P a, P b) {
  return a.x * b.x + a.y * b.y;
}
float Len(P a) {
  return std::sqrt(Dot(a, a));
}
P AtAngle(float degrees, float r) {
  return {std::cos(degrees * kDegToRad) * r, std::sin(degrees * kDegToRad) * r};
}

// Signed distances: negative inside.
float Circle(P p, P c, float r) {
  return Len(p - c) - r;
}

float Capsule(P p, P a, P b, float r) {
  P pa = p - a, ba = b - a;
  // h is how far from a to b the nearest point lies. Clamping it makes points past an end measure
  // to that end, which rounds it. a and b must differ, or this divides by zero.
  float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Len(pa - ba * h) - r;
}

float Box(P p, P c, P half, float radius) {
  // half is the outer half-size with the rounding included, so the corner centres sit radius
  // further in.
  P q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
  P outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Polygon(P p, std::span<const P> v) {
  // d holds the squared distance to the nearest edge, so that one root at the end is enough. v
  // must not be empty, and neighbouring vertices must differ.
  float d = Dot(p - v[0], p - v[0]);
  float s = 1;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    P e = v[j] - v[i], w = p - v[i];
    P b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    d = std::min(d, Dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    // Flips the sign for each edge crossed by a horizontal ray from p: an odd count means inside,
    // whichever way the vertices wind. The half-open height tests keep a vertex shared by two
    // edges from counting twice.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// A band of half-width `halfWidth` along a circle of radius `r` from angle a0 to a1 (a0 < a1,
// clockwise on screen), with round ends.
float Arc(P p, P c, float r, float halfWidth, float a0, float a1) {
  P d = p - c;
  // atan2 gives -180 to 180, so the angle is wound into the 360 degrees from a0 on before it meets
  // a1. For Help()'s hook, 180 to 405, a point at 0 degrees becomes 360 and lies along the band,
  // while one at 90 becomes 450 and measures to the nearer round end.
  float angle = std::atan2(d.y, d.x) / kDegToRad;
  while (angle < a0) angle += 360;
  while (angle >= a0 + 360) angle -= 360;
  if (angle <= a1) return std::fabs(Len(d) - r) - halfWidth;
  return std::min(Len(p - (c + AtAngle(a0, r))), Len(p - (c + AtAngle(a1, r)))) - halfWidth;
}

float Union(float a, float b) {
  return std::min(a, b);
}
float Subtract(float a, float b) {
  // Negating b swaps its inside and outside, so max keeps what is in a and not in b.
  return std::max(a, -b);
}

float Speaker(P p) {
  const std::array<P, 4> cone{P{-0.45f, -0.2f}, P{-0.02f, -0.58f}, P{-0.02f, 0.58f},
                              P{-0.45f, 0.2f}};
  return Union(Box(p, {-0.5f, 0}, {0.17f, 0.2f}, 0.04f), Polygon(p, cone));
}

float MusicNote(P p) {
  float head = Circle(p, {-0.22f, 0.42f}, 0.24f);
  float stem = Capsule(p, {0.0f, 0.42f}, {0.0f, -0.58f}, 0.075f);
  float flag = Capsule(p, {0.0f, -0.58f}, {0.48f, -0.3f}, 0.1f);
  return Union(Union(head, stem), flag);
}

float Cross(P p, P c, float half, float r) {
  return Union(Capsule(p, c + P{-half, -half}, c + P{half, half}, r),
               Capsule(p, c + P{-half, half}, c + P{half, -half}, r));
}

using Shape = float (*)(P);

struct Entry {
  std::string_view name;
  Shape shape;
};

float Play(P p) {
  const std::array<P, 3> tri{P{-0.38f, -0.56f}, P{0.56f, 0}, P{-0.38f, 0.56f}};
  return Polygon(p, tri) - 0.07f;
}
float Pause(P p) {
  return Union(Box(p, {-0.3f, 0}, {0.15f, 0.58f}, 0.06f), Box(p, {0.3f, 0}, {0.15f, 0.58f}, 0.06f));
}
float Close(P p) {
  return Cross(p, {0, 0}, 0.5f, 0.12f);
}
float ArrowLeft(P p) {
  return Union(Capsule(p, {0.6f, 0}, {-0.5f, 0}, 0.11f),
               Union(Capsule(p, {-0.55f, 0}, {-0.08f, -0.47f}, 0.11f),
                     Capsule(p, {-0.55f, 0}, {-0.08f, 0.47f}, 0.11f)));
}
float ArrowRight(P p) {
  return ArrowLeft({-p.x, p.y});
}
float Home(P p) {
  const std::array<P, 7> house{P{0, -0.74f},     P{0.74f, -0.02f}, P{0.52f, -0.02f},
                               P{0.52f, 0.66f},  P{-0.52f, 0.66f}, P{-0.52f, -0.02f},
                               P{-0.74f, -0.02f}};
  // The doorway reaches down to 0.42 + 0.26 = 0.68, past the wall's foot at 0.66, so that no
  // sliver closes it.
  return Subtract(Polygon(p, house), Box(p, {0, 0.42f}, {0.14f, 0.26f}, 0.04f));
}
float Restart(P p) {
  P c{0, 0.05f};
  const float r = 0.52f, end = 245;
  float ring = Arc(p, c, r, 0.12f, -45, end);
  // An arrowhead at the end of the band, pointing on round the circle.
  P at = c + AtAngle(end, r), radial = AtAngle(end, 1), tangent{-radial.y, radial.x};
  const std::array<P, 3> head{at + radial * 0.27f, at + tangent * 0.3f, at - radial * 0.27f};
  return Union(ring, Polygon(p, head) - 0.02f);
}
float Share(P p) {
  P a{0.42f, -0.52f}, b{-0.42f, 0}, c{0.42f, 0.52f};
  float dots = Union(Circle(p, a, 0.2f), Union(Circle(p, b, 0.2f), Circle(p, c, 0.2f)));
  return Union(dots, Union(Capsule(p, b, a, 0.07f), Capsule(p, b, c, 0.07f)));
}
float Help(P p) {
  P c{0, -0.3f};
  const float r = 0.3f;
  float hook = Arc(p, c, r, 0.11f, 180, 405);
  P hookEnd = c + AtAngle(405, r);
  float neck =
      Union(Capsule(p, hookEnd, {0, 0.1f}, 0.11f), Capsule(p, {0, 0.1f}, {0, 0.22f}, 0.11f));
  return Union(Union(hook, neck), Circle(p, {0, 0.56f}, 0.13f));
}
float SoundOn(P p) {
  P c{-0.02f, 0};
  float waves = Union(Arc(p, c, 0.34f, 0.075f, -45, 45), Arc(p, c, 0.6f, 0.075f, -48, 48));
  return Union(Speaker(p), waves);
}
float SoundOff(P p) {
  return Union(Speaker(p), Cross(p, {0.45f, 0}, 0.22f, 0.085f));
}
float MusicOn(P p) {
  return MusicNote(p);
}
float MusicOff(P p) {
  // The slash cuts a clear gap through the note so that the two read apart at small sizes.
  float slash = Capsule(p, {-0.62f, -0.62f}, {0.62f, 0.62f}, 0.08f);
  // Taking 0.1 off the distance widens the slash from half-width 0.08 to 0.18 for the cut; the
  // plain slash then goes back into that channel.
  return Union(Subtract(MusicNote(p), slash - 0.1f), slash);
}
float Settings(P p) {
  float gear = Circle(p, {0, 0}, 0.5f);
  for (int k = 0; k < 8; ++k) {
    float a = static_cast<float>(k) * 45.0f * kDegToRad;
    float cs = std::cos(a), sn = std::sin(a);
    P q{p.x * cs + p.y * sn, -p.x * sn + p.y * cs};  // into the tooth's own frame
    // A tooth runs from 0.62 - 0.16 = 0.46 to 0.78 from the centre, starting inside the disc of
    // radius 0.5 so that no gap shows.
    gear = Union(gear, Box(q, {0.62f, 0}, {0.16f, 0.13f}, 0.04f));
  }
  return Subtract(gear, Circle(p, {0, 0}, 0.2f));
}
float Star(P p) {
  std::array<P, 10> pts;
  // Ten vertices, 36 degrees apart, alternate between tips and notches, starting at -90, which is
  // up. The tips reach 0.78 above the centre but only 0.63 below it, so the shift of 0.06 down
  // balances the star.
  for (std::size_t i = 0; i < pts.size(); ++i)
    pts[i] =
        AtAngle(-90.0f + 36.0f * static_cast<float>(i), i % 2 == 0 ? 0.78f : 0.33f) + P{0, 0.06f};
  return Polygon(p, pts) - 0.03f;
}
float Check(P p) {
  return Union(Capsule(p, {-0.55f, 0.02f}, {-0.16f, 0.42f}, 0.12f),
               Capsule(p, {-0.16f, 0.42f}, {0.58f, -0.42f}, 0.12f));
}
float Menu(P p) {
  float bars = Capsule(p, {-0.55f, -0.45f}, {0.55f, -0.45f}, 0.1f);
  bars = Union(bars, Capsule(p, {-0.55f, 0}, {0.55f, 0}, 0.1f));
  return Union(bars, Capsule(p, {-0.55f, 0.45f}, {0.55f, 0.45f}, 0.1f));
}

float Trophy(P p) {
  const std::array<P, 6> cup{P{-0.46f, -0.64f}, P{0.46f, -0.64f}, P{0.38f, -0.16f},
                             P{0.14f, 0.1f},    P{-0.14f, 0.1f},  P{-0.38f, -0.16f}};
  float handles = Union(Arc(p, {-0.44f, -0.36f}, 0.2f, 0.065f, 90, 270),
                        Arc(p, {0.44f, -0.36f}, 0.2f, 0.065f, -90, 90));
  float stand = Union(Box(p, {0, 0.28f}, {0.08f, 0.2f}, 0.02f), Box(p, {0, 0.56f}, {0.36f, 0.1f}, 0.04f));
  return Union(Union(Polygon(p, cup) - 0.02f, handles), stand);
}
float Language(P p) {
  // A globe: its outline, the equator and two parallels, the central meridian and an oval one.
  const float r = 0.64f;
  float outline = std::fabs(Circle(p, {0, 0}, r)) - 0.075f;
  float lines = Capsule(p, {-r, 0}, {r, 0}, 0.06f);
  lines = Union(lines, Capsule(p, {-0.54f, -0.33f}, {0.54f, -0.33f}, 0.055f));
  lines = Union(lines, Capsule(p, {-0.54f, 0.33f}, {0.54f, 0.33f}, 0.055f));
  lines = Union(lines, Capsule(p, {0, -r}, {0, r}, 0.06f));
  // The oval is a circle seen in an x stretched 2.1 times, so it reaches 0.64 / 2.1 = 0.30 to each
  // side. Dividing by 2.1 restores icon units there; toward the poles the line comes out thicker.
  lines = Union(lines, std::fabs(Len(P{p.x * 2.1f, p.y}) - r) / 2.1f - 0.05f);
  // The max clips the lines to the globe's disc.
  return Union(outline, std::max(lines, Circle(p, {0, 0}, r)));
}
float Exit(P p) {
  // A door frame open on the right, and an arrow going out through the opening.
  float frame = std::fabs(Box(p, {-0.28f, 0}, {0.34f, 0.62f}, 0.08f)) - 0.07f;
  // frame is a band along the box's edge, whose right side lies at -0.28 + 0.34 = 0.06; this cut
  // from -0.1 to 0.3 opens it there.
  frame = Subtract(frame, Box(p, {0.1f, 0}, {0.2f, 0.26f}, 0));
  float arrow = Capsule(p, {-0.2f, 0}, {0.64f, 0}, 0.085f);
  arrow = Union(arrow, Union(Capsule(p, {0.64f, 0}, {0.38f, -0.26f}, 0.085f),
                             Capsule(p, {0.64f, 0}, {0.38f, 0.26f}, 0.085f)));
  return Union(frame, arrow);
}
float Shield(P p) {
  const std::array<P, 6> shape{P{0, -0.72f},  P{0.56f, -0.48f}, P{0.5f, 0.12f},
                               P{0, 0.72f},   P{-0.5f, 0.12f},  P{-0.56f, -0.48f}};
  float tick = Union(Capsule(p, {-0.24f, 0.02f}, {-0.06f, 0.2f}, 0.07f),
                     Capsule(p, {-0.06f, 0.2f}, {0.26f, -0.18f}, 0.07f));
  return Subtract(Polygon(p, shape), tick);
}
float Document(P p) {
  float page = Box(p, {0, 0}, {0.44f, 0.62f}, 0.1f);
  float lines = Capsule(p, {-0.22f, -0.3f}, {0.22f, -0.3f}, 0.055f);
  lines = Union(lines, Capsule(p, {-0.22f, 0}, {0.22f, 0}, 0.055f));
  lines = Union(lines, Capsule(p, {-0.22f, 0.3f}, {0.1f, 0.3f}, 0.055f));
  return Subtract(page, lines);
}
float Chat(P p) {
  const std::array<P, 3> tail{P{-0.34f, 0.2f}, P{0.0f, 0.2f}, P{-0.42f, 0.66f}};
  float bubble = Union(Box(p, {0, -0.12f}, {0.64f, 0.42f}, 0.22f), Polygon(p, tail));
  float dots = Union(Circle(p, {-0.3f, -0.12f}, 0.09f),
                     Union(Circle(p, {0, -0.12f}, 0.09f), Circle(p, {0.3f, -0.12f}, 0.09f)));
  return Subtract(bubble, dots);
}

// The size must match the list: too large a count would leave entries with an empty name and a
// null shape.
constexpr std::array<Entry, 23> kIcons{{
    {"play", Play},
    {"pause", Pause},
    {"close", Close},
    {"arrow-left", ArrowLeft},
    {"arrow-right", ArrowRight},
    {"home", Home},
    {"restart", Restart},
    {"share", Share},
    {"help", Help},
    {"sound-on", SoundOn},
    {"sound-off", SoundOff},
    {"music-on", MusicOn},
    {"music-off", MusicOff},
    {"settings", Settings},
    {"star", Star},
    {"check", Check},
    {"menu", Menu},
    {"trophy", Trophy},
    {"language", Language},
    {"exit", Exit},
    {"shield", Shield},
    {"document", Document},
    {"chat", Chat},
}};

// Built from kIcons at compile time, so the two cannot drift apart; its static storage keeps the
// span from IconNames() valid.
constexpr auto kNames = [] {
  std::array<std::string_view, kIcons.size()> names{};
  for (std::size_t i = 0; i < kIcons.size(); ++i) names[i] = kIcons[i].name;
  return names;
}();

}  // namespace

std::span<const std::string_view> IconNames() {
  return kNames;
}

bool RasterizeIcon(std::string_view name, int size, std::vector<std::uint8_t>& out) {
  auto it =
      std::find_if(kIcons.begin(), kIcons.end(), [&](const Entry& e) { return e.name == name; });
  // An unknown name or a size below 1 leaves out as it was.
  if (it == kIcons.end() || size <= 0) return false;
  out.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
  float pixelsPerUnit = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples pixel centres: at size 64, column 0 lands at 0.5 / 32 - 1 = -0.984 and column 63
      // at 0.984.
      P p{(static_cast<float>(x) + 0.5f) / pixelsPerUnit - 1.0f,
          (static_cast<float>(y) + 0.5f) / pixelsPerUnit - 1.0f};
      float pixels = it->shape(p) * pixelsPerUnit;
      // The distance is in pixels by now, so the ramp is equally steep at every size. The outline
      // falls at 128, with higher levels inside: at size 64 a distance of -0.125 is -4 pixels,
      // four steps of kIconSdfLevelsPerPixel above 128. The clamp keeps the level within a byte.
      float level = std::clamp(128.0f - pixels * kIconSdfLevelsPerPixel, 0.0f, 255.0f);
      out[static_cast<std::size_t>(y * size + x)] = static_cast<std::uint8_t>(std::lround(level));
    }
  return true;
}

}  // namespace engine
