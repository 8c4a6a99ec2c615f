#pragma once
// Interface widgets as components, laid out in the 1080×1920 reference layout ((0, 0) at the top
// left), which stands in a frame of the screen's shape by each widget's anchor (ScreenFrame.h). A widget is shown and hidden through its object's active flag. Drawing is the
// renderer's business; here is what the game and the hit testing need.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

/// Where a widget stands on a screen of another shape than the layout's (see ScreenFrame.h): at
/// the top of the screen's safe area, in its middle or at its bottom, each centred across, or
/// stretched over the whole screen; kAuto takes it from the widget's rectangle and its parents.
enum class Anchor : std::uint8_t { kAuto, kTop, kMiddle, kBottom, kFill };

/// Widgets on this layer or above belong to a screen that covers the whole application (a
/// service's own screen): they are drawn over the banners too.
inline constexpr int kOverBannersLayer = 100000;
/// The banners' own layer: over every widget of the game's screens, under the screens that cover
/// the whole application.
inline constexpr int kBannersLayer = kOverBannersLayer - 1;

/// Base of every widget: where it stands and whether it catches the pointer.
class Widget : public Component {
 public:
  Rect rect;
  /// A widget that blocks the pointer for whatever lies under it (panels do, labels do not).
  bool blocksPointer = true;
  /// Draw order among widgets: higher is in front; equal layers go by creation order.
  int layer = 0;
  /// Where it stands when the screen is not the layout's shape.
  Anchor anchor = Anchor::kAuto;
  /// Laid out right to left (UiSystem::SetRightToLeft): `rect` is the mirror of the
  /// left-to-right layout's, a captioned icon stands at the right end, arrows and the exit icon
  /// point the other way, and a slider fills from the right.
  bool mirrored = false;

 protected:
  Widget() = default;
  Widget(const Widget&) = default;
};

/// A filled (rounded) rectangle: panels, backgrounds and icons.
class Image : public ComponentOf<Image, Widget> {
 public:
  Color color{1, 1, 1, 1};
  float cornerRadius = 24;
  /// A frame of this colour just inside the rectangle, `frameWidth` reference pixels wide, with
  /// the face (`color`) inside it; a width of 0 or a clear colour draws none.
  Color frameColor{0, 0, 0, 0};
  float frameWidth = 0;
  /// A simple icon drawn by the renderer inside the rectangle ("", "sound-on", "arrow-left", ...).
  std::string icon;
};

enum class TextAlign { kLeft, kCenter, kRight };

/// How heavy a label's strokes are: running text regular, captions bold, titles and big numbers
/// black (where a script has no black face, its boldest).
enum class FontWeight { kRegular, kBold, kBlack };

/// A text label.
class Label : public ComponentOf<Label, Widget> {
 public:
  Label() { blocksPointer = false; }
  const std::string& Text() const { return text_; }
  /// Sets the text (UTF-8). Setting the same text again costs nothing downstream.
  void SetText(std::string_view text) {
    if (text_ != text) {
      text_ = text;
      ++revision_;
    }
  }
  /// Changes each time the text changes, so renderers can cache what they drew.
  unsigned Revision() const { return revision_; }

  float fontSize = 64;
  Color color{0.1f, 0.1f, 0.15f, 1};
  TextAlign align = TextAlign::kCenter;
  /// Long texts wrap onto several lines inside the rectangle.
  bool wrap = false;
  /// BCP 47 tag of the text's language ("ja", "zh-TW"), which picks the faces it is drawn with;
  /// empty: the display's language.
  std::string language;
  FontWeight weight = FontWeight::kRegular;
  /// A rim of this colour around every glyph (the outlines stroked with round joins),
  /// `outlineWidth` reference pixels wide, so the text reads on any background; a width of 0 (or
  /// a clear colour) draws none.
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;
  /// A copy of the text (with its rim) in this colour behind it, `shadowOffset` reference pixels
  /// lower; a clear colour or an offset of 0 draws none.
  Color shadowColor{0, 0, 0, 0};
  float shadowOffset = 0;

 private:
  std::string text_;
  unsigned revision_ = 0;
};

/// A button bound to one public operation of a component.
class Button : public ComponentOf<Button, Widget> {
 public:
  /// Makes sure the world does hit testing once a button exists.
  void OnCreate() override;

  /// Binds the button to `operation` of `target`: a tap calls it. The target is held weakly: a
  /// target that is gone makes the tap do nothing.
  template <class T>
  void Bind(T& target, void (T::*method)(), std::string_view operation) {
    operation_ = operation;
    Handle<T> handle(target);
    action_ = [handle, method] {
      if (T* t = handle.Get()) (t->*method)();
    };
  }
  /// Binds to any callable, for engine and tool buttons.
  void BindAction(std::function<void()> action, std::string_view operation) {
    operation_ = operation;
    action_ = std::move(action);
  }
  /// The name of the bound public operation ("" when unbound).
  const std::string& Operation() const { return operation_; }
  /// Calls the bound operation (what a completed tap does).
  void Click() {
    if (action_) action_();
  }

  /// A non-interactable button looks dimmed and ignores taps.
  bool interactable = true;
  /// A press that begins on this button is the interface's alone: the play does not see it as a
  /// new press (a button on a panel that any other tap moves on from).
  bool keepsPressFromPlay = false;
  Color color{1, 1, 1, 1};
  /// True between a press that landed on this button and its release.
  bool Pressed() const { return pressed_; }
  /// Pressed, with the pointer still on the button: a release now taps it, so it looks pressed.
  bool HeldDown() const { return pressed_ && pointerOn_; }
  /// A mouse rests on the button without pressing (only a desktop's pointer hovers).
  bool Hovered() const { return hovered_; }

 private:
  friend class UiSystem;
  std::string operation_;
  std::function<void()> action_;
  bool pressed_ = false;
  bool pointerOn_ = false;
  bool hovered_ = false;
};

/// A horizontal bar showing a value in a range.
class Slider : public ComponentOf<Slider, Widget> {
 public:
  Slider() { blocksPointer = false; }
  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  float Value() const { return value_; }
  /// Sets the range; the value is clamped into it.
  void SetRange(float minValue, float maxValue) {
    min_ = minValue;
    max_ = maxValue < minValue ? minValue : maxValue;
    SetValue(value_);
  }
  /// Sets the value, clamped into the range.
  void SetValue(float value) { value_ = value < min_ ? min_ : (value > max_ ? max_ : value); }
  /// 0 to 1 along the bar.
  float Fraction() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

  Color fillColor{0.3f, 0.8f, 0.5f, 1};
  Color backColor{0.9f, 0.9f, 0.92f, 1};

 private:
  float min_ = 0, max_ = 1, value_ = 0;
};

}  // namespace engine
