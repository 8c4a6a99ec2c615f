/*
 * Builds interface objects in 1080×1920 frame coordinates; the builders rest on Panel(), which
 * makes an object with an Image, and Text(), which makes one with a Label. A question is put
 * together by Confirmation() first, then the badge, title and text, which become children of the
 * backdrop and not of its card. A child's rectangle is not relative to its parent's, so these
 * pieces fit the card by their numbers alone: moving the card means moving them too.
 */
#include "scenes/Ui.h"

#include <algorithm>
#include <string>

namespace helix::ui {

engine::GameObject& Panel(engine::World& world, std::string_view name, engine::GameObject* parent,
                          engine::Rect rect, engine::Color color, float cornerRadius) {
  auto& object = world.CreateObject(name, parent);
  auto& image = object.AddComponent<engine::Image>();
  image.rect = rect;
  image.color = color;
  image.cornerRadius = cornerRadius;
  return object;
}

void AnchorTo(engine::GameObject& object, engine::Anchor anchor) {
  // Components that are not widgets fail the cast and are skipped; the children's own anchors are
  // not written.
  for (const auto& c : object.Components())
    if (auto* widget = dynamic_cast<engine::Widget*>(c.get())) widget->anchor = anchor;
}

engine::Image& ImageOf(engine::GameObject& panel) {
  auto* image = panel.GetComponent<engine::Image>();
  HELIX_ASSERT(image != nullptr, "not a panel");
  return *image;
}

engine::Label& Text(engine::World& world, std::string_view name, engine::GameObject* parent,
                    engine::Rect rect, std::string_view text, float fontSize, engine::Color color,
                    engine::FontWeight weight) {
  auto& label = world.CreateObject(name, parent).AddComponent<engine::Label>();
  label.rect = rect;
  label.fontSize = fontSize;
  label.color = color;
  label.weight = weight;
  label.SetText(text);
  return label;
}

engine::GameObject& Backdrop(engine::World& world, std::string_view name, engine::GameObject* parent) {
  return Panel(world, name, parent, {0, 0, 1080, 1920}, colors::kShade, 0);
}

engine::Entrance& Enters(engine::GameObject& panel, engine::MotionStyle style, float duration) {
  auto& entrance = panel.AddComponent<engine::Entrance>();
  entrance.style = style;
  entrance.duration = duration;
  // A shade over the whole frame is the panel's own image: it fades, what stands on it moves.
  const engine::Image* own = panel.GetComponent<engine::Image>();
  // Measured once, so the panel's rectangle must be set before this call. A Backdrop() gives true;
  // an 800 × 670 card, or an object without an Image, gives false.
  entrance.overShade = own && own->rect.w >= 1080 && own->rect.h >= 1920;
  return entrance;
}

engine::GameObject& Card(engine::World& world, std::string_view name, engine::GameObject* parent,
                         engine::Rect rect) {
  return Panel(world, name, parent, rect, colors::kCard, 56);
}

engine::GameObject& Confirmation(engine::World& world, std::string_view name, engine::GameObject& canvas,
                                 std::string_view cardName) {
  auto& panel = Backdrop(world, name, &canvas);
  Card(world, cardName.empty() ? std::string(name) + "Card" : std::string(cardName), &panel,
       {140, 740, 800, 670});
  return panel;
}

engine::GameObject& QuestionBadge(engine::World& world, engine::GameObject& question, std::string_view name,
                                  std::string_view icon, engine::Color color) {
  // Half of 130 as the corner radius makes the badge round; 475 + 65 = 540 centres it in the
  // frame, and it ends at y 895, where the title begins.
  auto& badge = Panel(world, name, &question, {475, 765, 130, 130}, color, 65);
  ImageOf(badge).icon = icon;
  return badge;
}

engine::Label& QuestionTitle(engine::World& world, engine::GameObject& question, std::string_view name,
                             std::string_view text) {
  auto& title = Text(world, name, &question, {190, 895, 700, 130}, text, 60, colors::kInk, kTitleWeight);
  title.wrap = true;
  return title;
}

engine::Label& QuestionText(engine::World& world, engine::GameObject& question, std::string_view name,
                            std::string_view text, bool belowTitle) {
  // Both places end above the button row at y 1240: 1025 + 205 = 1230 under a title, 910 + 310 =
  // 1220 without one.
  engine::Rect place = belowTitle ? engine::Rect{190, 1025, 700, 205} : engine::Rect{190, 910, 700, 310};
  auto& label = Text(world, name, &question, place, text, belowTitle ? 46 : 50, colors::kInk);
  label.wrap = true;
  return label;
}

engine::Label& Caption(engine::World& world, std::string_view name, engine::GameObject& button,
                       engine::Rect rect, std::string_view text, bool besideIcon, engine::Color color) {
  // The leading icon takes a square of about the face's height; the caption keeps clear of it
  // and of the rounded end opposite.
  engine::Rect place = rect;
  if (besideIcon) {
    // For a 600 × 130 face the caption starts 110.5 in and stops 39 short of the far end, leaving
    // 450.5.
    place.x += rect.h * 0.85f;
    place.w -= rect.h * 0.85f + rect.h * 0.3f;
  } else {
    // A 220 × 120 face takes 26.4 a side, not 36, and keeps 167.2 for the text.
    float inset = std::min(rect.h * 0.3f, rect.w * 0.12f);  // narrow buttons keep their width
    place.x += inset;
    place.w -= 2 * inset;
  }
  auto& label = Text(world, name, &button, place, text, std::min(rect.h * 0.36f, 60.0f), color,
                     kCaptionWeight);
  label.wrap = true;
  return label;
}

}  // namespace helix::ui
