#pragma once
// The world's ad layer: the SDK that banner components talk to. The local layer is installed
// until something else is; tests put a recording fake in its place.
#include <memory>
#include <vector>

#include "engine/scene/System.h"
#include "engine/services/AdSdk.h"
#include "engine/services/LocalAdSdk.h"

namespace engine {

class AdSystem : public System {
 public:
  /// Starts with the local ad layer.
  explicit AdSystem(World& world);

  /// The SDK in use; valid until SetSdk().
  AdSdk& Sdk() { return *sdk_; }
  /// Puts `sdk` in place of the current one (views made by the old one are forgotten); null puts
  /// a fresh local layer back.
  void SetSdk(std::unique_ptr<AdSdk> sdk);
  /// The local layer when it is the SDK in use, else nullptr; valid until SetSdk().
  LocalAdSdk* Local() { return local_; }
  const LocalAdSdk* Local() const { return local_; }

  /// Where banners stand on screen now (reference pixels, back to front); empty unless the
  /// local layer is in use, since only it knows what it would show.
  std::vector<AdArea> AreasOnScreen() const;

 private:
  std::unique_ptr<AdSdk> sdk_;
  LocalAdSdk* local_ = nullptr;
};

}  // namespace engine
