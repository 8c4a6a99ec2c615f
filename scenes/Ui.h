#pragma once
// Small builders for the scenes' interface: panels, labels and buttons in the 1080×1920 frame,
// named after the fields and operations that refer to them.
#include <string>
#include <string_view>

#include "engine/scene/World.h"
#include "engine/ui/MotionSystem.h"
#include "engine/ui/Widgets.h"

namespace helix::ui {

/// The game's palette.
namespace colors {
inline constexpr engine::Color kInk{0.13f, 0.14f, 0.22f, 1};
inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kCard{1, 1, 1, 1};
inline constexpr engine::Color kShade{0.08f, 0.09f, 0.16f, 0.62f};
// The faces that carry white captions are deep enough for them: white on each reads at 3.3:1 or
// more (orange, the lightest), the contrast that text of the captions' size needs; the titles in
// these colours on the white cards read the same.
inline constexpr engine::Color kAccent{0.92f, 0.38f, 0.02f, 1};
inline constexpr engine::Color kGood{0.06f, 0.58f, 0.37f, 1};
inline constexpr engine::Color kBad{0.88f, 0.22f, 0.28f, 1};
inline constexpr engine::Color kBlue{0.20f, 0.48f, 0.86f, 1};
inline constexpr engine::Color kSoft{0.92f, 0.93f, 0.97f, 1};
inline constexpr engine::Color kSky{0.36f, 0.62f, 0.93f, 1};
inline constexpr engine::Color kCalm{0.38f, 0.44f, 0.60f, 1};
// The tower's own colours (the ring materials and the ball take them; the level palettes then
// recolour the safe segments), for the pictures that explain them.
inline constexpr engine::Color kSafeRing{0.24f, 0.70f, 0.96f, 1};
inline constexpr engine::Color kUnsafeRing{0.95f, 0.25f, 0.32f, 1};
inline constexpr engine::Color kLastRing{1.0f, 0.78f, 0.20f, 1};
inline constexpr engine::Color kColumn{0.90f, 0.89f, 0.86f, 1};
inline constexpr engine::Color kBall{1.0f, 0.52f, 0.16f, 1};
}  // namespace colors

/// An object with an Image filling `rect`; the reference lives as long as the object.
engine::GameObject& Panel(engine::World& world, std::string_view name, engine::GameObject* parent,
                          engine::Rect rect, engine::Color color, float cornerRadius = 36);

/// Stands the widgets of `object`, and with them what lies under it, by `anchor` on a screen of
/// another shape than the layout's (at the top of the screen, its middle or its bottom).
void AnchorTo(engine::GameObject& object, engine::Anchor anchor);

/// The Image of an object made by Panel(); valid as long as the object.
engine::Image& ImageOf(engine::GameObject& panel);

/// An object with a Label in `rect`.
engine::Label& Text(engine::World& world, std::string_view name, engine::GameObject* parent,
                    engine::Rect rect, std::string_view text, float fontSize,
                    engine::Color color = colors::kInk,
                    engine::FontWeight weight = engine::FontWeight::kRegular);

/// The weights the screens use: titles and numbers black, captions and headings bold, running
/// text regular.
inline constexpr engine::FontWeight kTitleWeight = engine::FontWeight::kBlack;
inline constexpr engine::FontWeight kCaptionWeight = engine::FontWeight::kBold;

/// A dimmed full-screen backdrop named after a panel: the panel's object, hidden and shown as a
/// whole, which also keeps taps from reaching what lies under it.
engine::GameObject& Backdrop(engine::World& world, std::string_view name, engine::GameObject* parent);

/// Lets `panel` come onto the screen with `style` every time it is shown, and fade away when it is
/// hidden; a panel made by Backdrop() keeps its shade still while its card moves.
engine::Entrance& Enters(engine::GameObject& panel, engine::MotionStyle style, float duration = 0.34f);

/// An opaque card (a panel's face) in `rect`.
engine::GameObject& Card(engine::World& world, std::string_view name, engine::GameObject* parent,
                         engine::Rect rect);

/// A yes/no question: a Backdrop named `name` holding a card (`cardName`, else "<name>Card") in
/// the middle of the screen, below the middle banner; the question and its buttons go on it
/// (y 740 to 1410).
engine::GameObject& Confirmation(engine::World& world, std::string_view name, engine::GameObject& canvas,
                                 std::string_view cardName = {});

/// The questions' one style, on a Confirmation() card: a badge with an icon at the top, a title
/// when there is one, the question, and one row of a wide confirm (what it does, with its icon)
/// and a pale cancel (a cross).
inline constexpr engine::Rect kConfirmRect{190, 1240, 460, 120};
inline constexpr engine::Rect kCancelRect{670, 1240, 220, 120};
/// The question's badge.
engine::GameObject& QuestionBadge(engine::World& world, engine::GameObject& question, std::string_view name,
                                  std::string_view icon, engine::Color color);
/// The question's title, under the badge.
engine::Label& QuestionTitle(engine::World& world, engine::GameObject& question, std::string_view name,
                             std::string_view text);
/// The question itself: under the badge, or under the title when there is one.
engine::Label& QuestionText(engine::World& world, engine::GameObject& question, std::string_view name,
                            std::string_view text, bool belowTitle = false);

/// What a button shows besides its face.
struct ButtonLook {
  std::string_view caption = {};      ///< text on the face ("" for an icon button)
  std::string_view icon = {};         ///< icon name (see engine/render/gl/Icons.h)
  std::string_view captionName = {};  ///< the caption label's object name; "<name>Label" when empty
  std::string_view operation = {};    ///< the bound operation; the button's name when empty
};

/// True for a face light enough to carry ink rather than white (a secondary button); the renderer
/// draws its icon in ink too.
constexpr bool IsPale(engine::Color c) { return c.r * 0.3f + c.g * 0.59f + c.b * 0.11f > 0.78f; }

/// The caption's place on a button face: beside a leading icon when there is one, wrapping onto
/// two lines when a long text needs it; in the captions' weight.
engine::Label& Caption(engine::World& world, std::string_view name, engine::GameObject& button,
                       engine::Rect rect, std::string_view text, bool besideIcon,
                       engine::Color color = colors::kWhite);

/// A button bound to `method` of `target`, named after the operation (or `Operation@Panel` when a
/// second button calls the same operation), with an optional caption and icon.
template <class T>
engine::Button& Button(engine::World& world, std::string_view name, engine::GameObject* parent,
                       engine::Rect rect, engine::Color color, T& target, void (T::*method)(),
                       const ButtonLook& look = {}) {
  auto& object = Panel(world, name, parent, rect, color, rect.h * 0.5f);
  ImageOf(object).icon = look.icon;
  auto& button = object.AddComponent<engine::Button>();
  button.rect = rect;
  button.color = color;
  std::string_view operation = look.operation.empty() ? name : look.operation;
  button.Bind(target, method, operation);
  if (!look.caption.empty())
    Caption(world, look.captionName.empty() ? std::string(name) + "Label" : std::string(look.captionName),
            object, rect, look.caption, !look.icon.empty(), IsPale(color) ? colors::kInk : colors::kWhite);
  return button;
}

}  // namespace helix::ui
