#pragma once
// The top banner: a full-width banner at the top of the screen that stands during normal use.
// One kept instance serves the whole run; a later copy removes its own object at creation.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/services/AdSdk.h"

namespace helix {

class AdmobTop : public engine::ComponentOf<AdmobTop> {
 public:
  /// The kept instance; empty until the first one is created.
  static engine::Handle<AdmobTop> Instance;

  /// The top banner view, made at start and never replaced (0 before start).
  engine::AdViewHandle banner = 0;
  /// 0: the top banner is up; 1: the game has hidden it (the middle banner stands in its place).
  std::int32_t adsMobCheckingNumber = 0;
  /// 0 at creation; the main menu's exit confirmation sets it to 0 again.
  std::int32_t oneCount = 0;

  void OnCreate() override;
  void OnStart() override;

  /// Shows the top banner; the state becomes 0.
  void ShowBanner();
  /// Hides the top banner; the state becomes 1.
  void HideBanner();

 private:
  void RequestBanner();
};

}  // namespace helix
