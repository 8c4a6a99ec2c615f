// The two banner components. Neither listens to the ad layer: what the game shows depends only on
// what it asked for, so a load that never arrives leaves an empty banner area and nothing else.
#include "engine/scene/World.h"
#include "engine/core/LaunchResets.h"
#include "engine/services/Ads.h"
#include "game/Settings.h"
#include "services/AdmobTop.h"
#include "services/AdsMiddle.h"

namespace helix {

engine::Handle<AdmobTop> AdmobTop::Instance;
engine::Handle<AdsMiddle> AdsMiddle::Instance;

// Every launch of the game starts with this as a new process has it.
namespace {
[[maybe_unused]] const bool kResetsAtLaunch =
    engine::RegisterLaunchReset("AdmobTop::Instance, AdsMiddle::Instance", [] {
      AdmobTop::Instance.Reset();
      AdsMiddle::Instance.Reset();
    });
}  // namespace

namespace {

engine::AdSdk& Sdk(engine::Component& c) {
  return c.GetWorld().GetSystem<engine::AdSystem>().Sdk();
}

// A scene loaded again brings a copy of its own: the banner of the first one stays, kept across
// loads, and the copy removes its object.
template <class Banner>
void KeepFirst(engine::Handle<Banner>& instance, Banner& self) {
  if (instance) {
    self.GetWorld().Remove(self.Object());
    return;
  }
  instance = self;
  self.GetWorld().KeepAcrossLoads(self.Object());
}

}  // namespace

void AdmobTop::OnCreate() {
  adsMobCheckingNumber = 0;
  KeepFirst(Instance, *this);
}

void AdmobTop::OnStart() {
  RequestBanner();
}

void AdmobTop::RequestBanner() {
  engine::AdSdk& sdk = Sdk(*this);
  banner = sdk.CreateBannerView(settings::kTopAdUnitId, engine::AdSize::SmartBanner(),
                                engine::AdPosition::kTop);
  // Never shown explicitly: a loaded view shows its ad by itself unless it has been hidden.
  sdk.LoadAd(banner, sdk.BuildRequest());
}

void AdmobTop::ShowBanner() {
  // Before start there is no view to act on; the state still records what the game asked for.
  if (banner) Sdk(*this).Show(banner);
  adsMobCheckingNumber = 0;
}

void AdmobTop::HideBanner() {
  if (banner) Sdk(*this).Hide(banner);
  adsMobCheckingNumber = 1;
}

void AdsMiddle::OnCreate() { KeepFirst(Instance, *this); }

void AdsMiddle::OnStart() {
  RequestBanner();
}

void AdsMiddle::RequestBanner() {
  engine::AdSdk& sdk = Sdk(*this);
  Middlebanner = sdk.CreateBannerView(settings::kMiddleAdUnitId, engine::AdSize::Fixed(300, 250),
                                      engine::AdPosition::kTop);
  // No ad yet: the middle banner stays empty until its first show.
  request = sdk.BuildRequest();
}

void AdsMiddle::MiddleShowBanner() {
  if (!Middlebanner) return;
  engine::AdSdk& sdk = Sdk(*this);
  sdk.LoadAd(Middlebanner, request);
  sdk.Show(Middlebanner);
}

void AdsMiddle::MiddleHideBanner() {
  if (Middlebanner) Sdk(*this).Hide(Middlebanner);
}

}  // namespace helix
