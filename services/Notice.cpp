#include "services/Notice.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"

namespace helix {

void Notice::Show(engine::World& world, std::string_view text, std::string_view language) {
  engine::GameObject* notice = object_.Get();
  if (!notice) {
    // Over the title, where it covers no button; wide enough for the longer translations,
    // which still keep clear of the pill's round ends.
    constexpr engine::Rect kRect{240, 208, 600, 115};
    constexpr float kInset = 40;
    notice = &world.CreateObject(name_);
    auto& image = notice->AddComponent<engine::Image>();
    image.rect = kRect;
    image.cornerRadius = kRect.h * 0.5f;
    image.blocksPointer = false;
    image.layer = 1000;
    image.anchor = engine::Anchor::kTop;  // over the title, which keeps to the top
    auto& label = world.CreateObject(name_ + "Label", notice).AddComponent<engine::Label>();
    label.rect = {kRect.x + kInset, kRect.y, kRect.w - 2 * kInset, kRect.h};
    label.fontSize = 52;
    label.layer = 1001;
    object_ = notice;
  }
  for (engine::GameObject* child : notice->Children())
    if (auto* label = child->GetComponent<engine::Label>()) {
      label->SetText(text);
      label->language = language;
    }
  notice->SetActive(true);
  left_ = kSeconds;
  Step(world);
}

void Notice::Step(engine::World& world) {
  engine::GameObject* notice = object_.Get();
  if (!notice || !notice->ActiveSelf()) return;
  // Real time: the notice fades the same whether or not the game is paused.
  float fade = std::clamp(left_ / 0.5f, 0.0f, 1.0f);
  if (auto* image = notice->GetComponent<engine::Image>())
    image->color = {0.13f, 0.14f, 0.22f, 0.96f * fade};
  for (engine::GameObject* child : notice->Children())
    if (auto* label = child->GetComponent<engine::Label>()) label->color = {1, 1, 1, fade};
  if (left_ <= 0) {
    notice->SetActive(false);
    return;
  }
  left_ -= world.GetTime().UnscaledDeltaTime();
}

}  // namespace helix
