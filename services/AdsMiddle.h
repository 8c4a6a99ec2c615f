#pragma once
// The middle banner: a 300 × 250 rectangle that takes the top banner's place while certain
// panels are open. One kept instance serves the whole run.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/services/AdSdk.h"

namespace helix {

class AdsMiddle : public engine::ComponentOf<AdsMiddle> {
 public:
  /// The kept instance; empty until the first one is created.
  static engine::Handle<AdsMiddle> Instance;

  /// The middle banner view, made at start and never replaced (0 before start).
  engine::AdViewHandle Middlebanner = 0;
  /// The ad request built at start; every load of the middle banner reuses it.
  engine::AdRequestHandle request = 0;

  void OnCreate() override;
  void OnStart() override;

  /// Loads a fresh ad into the middle banner, then shows it.
  void MiddleShowBanner();
  /// Hides the middle banner (the swap state is not touched).
  void MiddleHideBanner();

 private:
  void RequestBanner();
};

}  // namespace helix
