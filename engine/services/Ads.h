#pragma once
// The world's ad layer: the SDK that banner components talk to. The local layer is installed
// until something else is; tests put a recording fake in its place.
//
// What the local layer shows is drawn as ordinary widgets: a placeholder card marked "AD" for
// each banner on screen, on the banners' own layer (kBannersLayer), kept across scene loads. The
// cards are run-time copies of a template of the system's own, so nothing that looks at the
// scenes' objects (the dump, the layout checks) takes them for the game's.
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Handle.h"
#include "engine/scene/System.h"
#include "engine/services/AdSdk.h"
#include "engine/services/LocalAdSdk.h"

namespace engine {

class GameObject;

class AdSystem : public System {
 public:
  static constexpr SystemPhase kPhase = SystemPhase::kServices;
  /// The face of a placeholder banner card, inside its frame.
  static constexpr Color kCardColor{0.96f, 0.96f, 0.94f, 1};
  /// The card's frame.
  static constexpr Color kFrameColor{0.58f, 0.6f, 0.66f, 1};
  /// The frame's width, in reference pixels.
  static constexpr float kFrameWidth = 3;
  /// The "AD" caption's colour.
  static constexpr Color kInkColor{0.52f, 0.54f, 0.6f, 1};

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
  void UseLocal();
  /// One card for each area on screen, the rest hidden.
  void ShowCards();

  World& world_;
  std::unique_ptr<AdSdk> sdk_;
  LocalAdSdk* local_ = nullptr;
  ObjectRef cardTemplate_;
  std::vector<ObjectRef> cards_;
};

}  // namespace engine
