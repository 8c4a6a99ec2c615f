#pragma once
// The interface part of a frame: every shown widget in draw order, laid out in the 1080×1920
// reference layout and standing in the frame by its anchor (ScreenFrame.h), as a few instanced
// draws (see UiRuns.h).
//
// Looks: an Image is a rounded rectangle in its colour, with its icon (see Icons.h) drawn on it;
// an Image on a button's own object is that button's face and gets a raised plate's lip and
// shadow, and a Button without an Image is such a plate in Button::color. A button's object and
// everything under it sink while it is pressed and turn grey and faint while it is not
// interactable. A Slider is its back bar with the filled part over it. Labels are their text.
//
// Banner ads stand over everything, as the ad SDK's views stand over the game's surface: each is
// drawn as a placeholder card (light, with a thin border and "AD" in the middle).
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/ProgramTurns.h"
#include "engine/render/gl/RenderStats.h"
#include "engine/render/gl/TextCache.h"
#include "engine/render/gl/Tint.h"
#include "engine/render/gl/UiAtlas.h"
#include "engine/render/gl/UiRuns.h"
#include "engine/ui/ScreenFrame.h"
#include "engine/ui/Motion.h"

namespace engine {

class Log;
class OverdrawCounter;
class ProgramCache;
class World;
class Widget;
class Image;

class UiRenderer {
 public:
  /// Labels are drawn with `painter` (placeholder bars when it is empty); `log` must outlive it.
  UiRenderer(Log& log, TextPainter painter);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Builds the programs, buffers and atlas, taking kept programs from `cache` (may be null; it
  /// must outlive this renderer); false (with an error line) when GL refuses.
  bool Init(ProgramCache* cache = nullptr);
  /// Every shown widget of `world`, back to front.
  static std::vector<Widget*> DrawOrder(World& world);
  /// The widget that hides everything before it in `widgets` (an opaque image over the whole
  /// frame that never moves), or nullptr.
  static const Image* Backdrop(const std::vector<Widget*>& widgets, std::size_t& index);
  /// Finds the shades among `widgets` from `first` on (see Tint.h): the next Draw() of the same
  /// widgets folds each into what is drawn under it instead of drawing it. Returns the tint of
  /// everything drawn before `first` (the scene), under all of them.
  Tint FoldShades(const std::vector<Widget*>& widgets, std::size_t first);
  /// The front share of the depth range that the interface takes, in front of the scene: with a
  /// perspective projection only geometry within a thousandth of the near plane's distance of it
  /// lands there, so the scene keeps the whole range (and its exact depths) to itself.
  static constexpr float kDepthShare = 1.0f / 1024;
  /// Builds the next frame's interface: `widgets` (back to front, from `first` on; the banners
  /// are widgets on kBannersLayer) for a viewport of `viewportHeight` pixels. Paints the labels it
  /// has not painted yet.
  void Prepare(const std::vector<Widget*>& widgets, std::size_t first, int viewportHeight);
  /// Draws the inside of every opaque face Prepare() found (panels, cards, buttons, banner cards),
  /// front to back, with their depth: drawn before the scene, they keep it and the widgets under
  /// them from shading the pixels they hide. Adds to `stats`.
  void DrawOccluders(RenderStats& stats);
  /// Draws what Prepare() built over the current viewport, back to front, skipping what
  /// DrawOccluders() drew already; adds to `stats`.
  void Draw(RenderStats& stats);
  /// The frame the widgets stand in from the next Prepare() on (the screen's shape and safe area).
  void SetFrame(const ScreenFrame& frame) { frame_ = frame; }
  /// Draws with `counter`'s counting program and colours from now on (null: as normal); false
  /// (with an error line) when the counting program cannot be built.
  bool SetCounter(OverdrawCounter* counter);
  /// The language labels are written in (a hint for the choice of fonts).
  void SetLanguage(const std::string& language) { text_.SetLanguage(language); }
  /// The label texts cache (for tests and benchmarks).
  const TextCache& Texts() const { return text_; }

 private:
  struct Instance {
    float rect[4];
    float color[4];
    float uv[4];
    float shape[4];  // corner radius, mode, softness, depth (later widgets nearer)
    float clip[4];
    // A label's rim drawn with its glyphs in one layer: the rim's colour, and where its coverage
    // lies in the atlas from the glyphs' (clear: no rim).
    float rim[4];
    float rimOffset[4];  // u, v, unused, unused
  };
  static constexpr GLuint kInstanceAttributes = 7;
  /// How a widget's button (its own or an ancestor's) changes it this frame.
  struct Look {
    float dy = 0;
    float rgb = 1;  // brightness factor
    float alpha = 1;
    bool dim = false;
    bool hovered = false;
  };

  Look LookOf(const Widget& widget) const;
  /// `label`, or a stand-in with the text its motion shows instead; valid for the frame.
  const Label& Drawn(const Label& label);
  void Build(const std::vector<Widget*>& widgets, std::size_t first, std::size_t end,
             float pixelsPerReference);
  void PushIcon(const Image& image, const Rect& rect, const Look& look);
  void Push(const Rect& rect, Color color, float radius, float mode, float softness = 0,
            const AtlasRegion* region = nullptr, const Rect* clip = nullptr);
  /// `color` as the widget being built shows it: faded with its motion, under the shades after it.
  Color Shown(Color color) const;
  /// Pushes a label's glyphs (`region`) and their rim (`rim`, the same size) in `rimColor` under
  /// them as one instance: one layer where two blended ones would be, the same picture.
  void PushRimmed(const Rect& rect, Color color, const AtlasRegion& region, Color rimColor,
                  const AtlasRegion& rim);
  /// Pushes a face (a rounded rectangle, cut to `clip` when given) and, when it is opaque, what
  /// it paints fully opaque as occluders (see DrawOccluders()).
  void PushFace(const Rect& rect, Color color, float radius, const Rect* clip = nullptr);
  // Binds `program` with the frame's uniforms and the instance buffer's run at `begin`.
  void DrawRun(const GlProgram& program, std::size_t begin, std::size_t count, RenderStats& stats);
  /// Pushes a shape of which `hidden` is covered by an opaque shape pushed later: only the
  /// strips around `hidden`, so that the pixels under it are not shaded twice.
  void PushUnder(const Rect& rect, Color color, float radius, float mode, float softness,
                 const Rect& hidden);
  /// The largest rectangle that a rounded rectangle pushed in `color` paints fully opaque (empty
  /// when it is see-through).
  Rect OpaqueInside(const Rect& rect, float radius, Color color) const;
  /// Up to three rectangles that together cover most of what a rounded rectangle pushed in
  /// `color` paints fully opaque (the inside of its corners' arcs at three angles); their number.
  int OpaqueParts(const Rect& rect, float radius, Color color, Rect out[3]) const;
  bool OnWholePixels(const Rect& rect) const;
  static Color Apply(Color c, const Look& look);
  static Look Plate(const Look& look);

  Log& log_;
  GlProgram shapes_, textures_, flat_;
  // Draws every kind at once: a renderer's first frame needs one program ready, not three.
  GlProgram any_;
  bool anyRefused_ = false;
  // any_, built at the first call; null while counting or when GL refused it.
  const GlProgram* AnyProgram();
  // AnyProgram() while this renderer has not drawn a frame yet; else null.
  const GlProgram* FirstFrameProgram();
  // The program to draw a run of `kind` (0 shapes, 1 textures, 2 plain rectangles) with this
  // frame: its own once it came in, else any_.
  const GlProgram& ProgramFor(int kind);
  ProgramTurns<3> turns_;  // which kinds draw with their own program yet
  ProgramCache* programs_ = nullptr;
  GlProgram counting_;
  float scale_ = 1;  // screen pixels per reference pixel in the frame being built
  // Per widget, the tint of the shades after it (one more at the end: none); and the shades.
  std::vector<Tint> tints_;
  std::vector<bool> shades_;
  Tint tint_;  // of the widget being built
  Placement place_;  // where the widget being built is drawn
  ScreenFrame frame_;
  OverdrawCounter* counter_ = nullptr;
  bool drawingBanner_ = false;  // the widget being built is a banner's (counted apart)
  GLuint array_ = 0, buffer_ = 0;
  UiAtlas atlas_;
  TextCache text_;
  std::vector<Instance> instances_;
  std::vector<Instance> ordered_;
  // The insides of opaque faces, front to back, each at the depth of its face.
  std::vector<Instance> occluders_;
  // Each occluder's face (its instance) and the inside it paints opaque, while the frame is built.
  std::vector<std::pair<std::size_t, Rect>> occluderFaces_;
  UiRunPlan plan_;
  bool drawnBefore_ = false;  // a frame was drawn: the occluders' state is worth setting up
  struct StandIn {
    std::unique_ptr<Label> label;
    bool used = false;
  };
  std::unordered_map<const Label*, StandIn> standIns_;
};

}  // namespace engine
