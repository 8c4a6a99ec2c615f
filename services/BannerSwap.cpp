/*
 * Swaps the banners with the top banner's adsMobCheckingNumber as the only state: opening needs 0
 * and leaves 1, closing the reverse, so a repeated call does nothing.
 */
#include "services/BannerSwap.h"

#include "services/AdmobTop.h"
#include "services/AdsMiddle.h"

namespace helix {

void PanelOpenBannerSwap() {
  AdmobTop* top = AdmobTop::Instance.Get();
  AdsMiddle* middle = AdsMiddle::Instance.Get();
  if (!top || top->adsMobCheckingNumber != 0) return;
  if (middle) middle->MiddleShowBanner();
  top->HideBanner();
}

void PanelCloseBannerSwap() {
  AdmobTop* top = AdmobTop::Instance.Get();
  AdsMiddle* middle = AdsMiddle::Instance.Get();
  if (!top || top->adsMobCheckingNumber != 1) return;
  if (middle) middle->MiddleHideBanner();
  top->ShowBanner();
}

}  // namespace helix
