#include "engine/services/Ads.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"

namespace engine {

AdSystem::AdSystem(World& world) : world_(world) {
  // The card every banner on screen is a copy of: its face with the frame, and the caption.
  GameObject& card = world.CreateTemplate("AD banner");
  auto& face = card.AddComponent<Image>();
  face.color = kCardColor;
  face.cornerRadius = 0;
  face.frameColor = kFrameColor;
  face.frameWidth = kFrameWidth;
  face.layer = kBannersLayer;
  // At the top of the screen, under a notch, whatever the screen's shape.
  face.anchor = Anchor::kTop;
  // A banner takes no taps from the game: what is under it is still reached.
  face.blocksPointer = false;
  auto& caption = world.CreateObject("AD", &card).AddComponent<Label>();
  caption.SetText("AD");
  caption.color = kInkColor;
  caption.layer = kBannersLayer;
  world.KeepAcrossLoads(card);
  cardTemplate_ = ObjectRef(card);
  sdk_ = std::make_unique<LocalAdSdk>();
  UseLocal();
}

void AdSystem::UseLocal() {
  local_ = dynamic_cast<LocalAdSdk*>(sdk_.get());
  if (local_) local_->SetOnChange([this] { ShowCards(); });
  ShowCards();
}

void AdSystem::SetSdk(std::unique_ptr<AdSdk> sdk) {
  sdk_ = sdk ? std::move(sdk) : std::make_unique<LocalAdSdk>();
  UseLocal();
}

std::vector<AdArea> AdSystem::AreasOnScreen() const {
  return local_ ? local_->AreasOnScreen() : std::vector<AdArea>{};
}

void AdSystem::ShowCards() {
  std::vector<AdArea> areas = AreasOnScreen();
  GameObject* model = cardTemplate_.Get();
  while (model && cards_.size() < areas.size()) {
    GameObject& card = world_.Instantiate(*model, {}, {});
    world_.KeepAcrossLoads(card);
    cards_.emplace_back(card);
  }
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    GameObject* card = cards_[i].Get();
    if (!card) continue;
    bool shown = i < areas.size();
    if (shown) {
      const AdArea& a = areas[i];
      Rect area{a.x, a.y, a.w, a.h};
      if (auto* face = card->GetComponent<Image>()) face->rect = area;
      for (GameObject* child : card->Children())
        if (auto* caption = child->GetComponent<Label>()) {
          caption->rect = area;
          caption->fontSize = std::min(a.h * 0.42f, 140.0f);
        }
    }
    if (card->ActiveSelf() != shown) card->SetActive(shown);
  }
}

}  // namespace engine
