#pragma once
// Small builders for the scenes' interface: panels, labels and buttons in the 1080×1920 frame,
// named after the fields and operations that refer to them.
#include <string>
#include <string_view>

#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"

namespace helix::ui {

/// The game's palette.
namespace colors {
inline constexpr engine::Color kInk{0.13f, 0.14f, 0.22f, 1};
inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kCard{1, 1, 1, 0.96f};
inline constexpr engine::Color kShade{0.08f, 0.09f, 0.16f, 0.55f};
inline constexpr engine::Color kAccent{1.0f, 0.55f, 0.15f, 1};
inline constexpr engine::Color kGood{0.22f, 0.78f, 0.55f, 1};
inline constexpr engine::Color kBad{0.93f, 0.27f, 0.33f, 1};
inline constexpr engine::Color kSoft{0.92f, 0.93f, 0.97f, 1};
}  // namespace colors

/// An object with an Image filling `rect`; the reference lives as long as the object.
engine::GameObject& Panel(engine::World& world, std::string_view name, engine::GameObject* parent,
                          engine::Rect rect, engine::Color color, float cornerRadius = 36);

/// The Image of an object made by Panel(); valid as long as the object.
engine::Image& ImageOf(engine::GameObject& panel);

/// An object with a Label in `rect`.
engine::Label& Text(engine::World& world, std::string_view name, engine::GameObject* parent,
                    engine::Rect rect, std::string_view text, float fontSize,
                    engine::Color color = colors::kInk);

/// A button bound to `method` of `target`, named after the operation, with an optional caption
/// label (named "<name>Label") and icon.
template <class T>
engine::Button& Button(engine::World& world, std::string_view name, engine::GameObject* parent,
                       engine::Rect rect, engine::Color color, T& target, void (T::*method)(),
                       std::string_view caption = {}, std::string_view icon = {},
                       std::string_view operation = {}) {
  auto& object = Panel(world, name, parent, rect, color, rect.h * 0.5f);
  ImageOf(object).icon = icon;
  auto& button = object.AddComponent<engine::Button>();
  button.rect = rect;
  button.color = color;
  button.Bind(target, method, operation.empty() ? name : operation);
  if (!caption.empty())
    Text(world, std::string(name) + "Label", &object, rect, caption, rect.h * 0.42f, colors::kWhite);
  return button;
}

}  // namespace helix::ui
