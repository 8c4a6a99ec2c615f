// Placeholder bodies of the two banner components until the ad layer is in: the single-instance
// rule and the swap state only.
#include "engine/scene/World.h"
#include "services/AdmobTop.h"
#include "services/AdsMiddle.h"

namespace helix {

engine::Handle<AdmobTop> AdmobTop::Instance;
engine::Handle<AdsMiddle> AdsMiddle::Instance;

void AdmobTop::OnCreate() {
  adsMobCheckingNumber = 0;
  if (Instance) {
    GetWorld().Remove(Object());
    return;
  }
  Instance = *this;
  GetWorld().KeepAcrossLoads(Object());
}
void AdmobTop::OnStart() { RequestBanner(); }
void AdmobTop::RequestBanner() {}
void AdmobTop::ShowBanner() { adsMobCheckingNumber = 0; }
void AdmobTop::HideBanner() { adsMobCheckingNumber = 1; }

void AdsMiddle::OnCreate() {
  if (Instance) {
    GetWorld().Remove(Object());
    return;
  }
  Instance = *this;
  GetWorld().KeepAcrossLoads(Object());
}
void AdsMiddle::OnStart() { RequestBanner(); }
void AdsMiddle::RequestBanner() {}
void AdsMiddle::MiddleShowBanner() {}
void AdsMiddle::MiddleHideBanner() {}

}  // namespace helix
