#include "engine/services/Ads.h"

namespace engine {

AdSystem::AdSystem(World&) : sdk_(std::make_unique<LocalAdSdk>()) {
  local_ = static_cast<LocalAdSdk*>(sdk_.get());
}

void AdSystem::SetSdk(std::unique_ptr<AdSdk> sdk) {
  sdk_ = sdk ? std::move(sdk) : std::make_unique<LocalAdSdk>();
  local_ = dynamic_cast<LocalAdSdk*>(sdk_.get());
}

std::vector<AdArea> AdSystem::AreasOnScreen() const {
  return local_ ? local_->AreasOnScreen() : std::vector<AdArea>{};
}

}  // namespace engine
