/*
 * Creates two separate objects in the given world, each carrying one banner component.
 */
#include "scenes/Banners.h"

#include "services/AdmobTop.h"
#include "services/AdsMiddle.h"

namespace helix {

void PlaceAdBanners(engine::World& world) {
  world.CreateObject("AdmobTop").AddComponent<AdmobTop>();
  world.CreateObject("AdsMiddle").AddComponent<AdsMiddle>();
}

}  // namespace helix
