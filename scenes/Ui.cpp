#include "scenes/Ui.h"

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

engine::Image& ImageOf(engine::GameObject& panel) {
  auto* image = panel.GetComponent<engine::Image>();
  HELIX_ASSERT(image != nullptr, "not a panel");
  return *image;
}

engine::Label& Text(engine::World& world, std::string_view name, engine::GameObject* parent,
                    engine::Rect rect, std::string_view text, float fontSize, engine::Color color) {
  auto& label = world.CreateObject(name, parent).AddComponent<engine::Label>();
  label.rect = rect;
  label.fontSize = fontSize;
  label.color = color;
  label.SetText(text);
  return label;
}

}  // namespace helix::ui
