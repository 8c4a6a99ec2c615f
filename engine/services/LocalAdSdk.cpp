/*
 * Keeps the banner views of a local ad layer and works out which of them stand on screen and
 * where. LoadAd, Show and Hide find a view through Lookup, change its state and then call the
 * change callback. OnScreen and AreasOnScreen compute their answers from that state at each call.
 */
#include "engine/services/LocalAdSdk.h"

#include <cmath>

#include "engine/input/Input.h"

namespace engine {

AdViewHandle LocalAdSdk::CreateBannerView(std::string_view adUnitId, AdSize size,
                                          AdPosition position) {
  View view;
  view.adUnitId = adUnitId;
  view.size = size;
  view.position = position;
  views_.push_back(std::move(view));
  // The size after the push is the handle, so the first view gets 1 and 0 is left to mean no view.
  return static_cast<AdViewHandle>(views_.size());
}

AdRequestHandle LocalAdSdk::BuildRequest() {
  return static_cast<AdRequestHandle>(++requests_);
}

LocalAdSdk::View* LocalAdSdk::Lookup(AdViewHandle handle) {
  if (handle == 0 || handle > views_.size()) return nullptr;
  return &views_[handle - 1];
}

const LocalAdSdk::View* LocalAdSdk::Find(AdViewHandle handle) const {
  return const_cast<LocalAdSdk*>(this)->Lookup(handle);
}

void LocalAdSdk::LoadAd(AdViewHandle handle, AdRequestHandle request) {
  View* view = Lookup(handle);
  // Request handles run from 1 to requests_. A load with an unknown view or request is not counted
  // and does not call onChange_.
  if (!view || request == 0 || static_cast<int>(request) > requests_) return;
  ++view->loads;
  // A real network answers later; ours answers at once, which the game cannot tell apart since
  // nothing reports back. An ad that arrives stays until the next one replaces it.
  if (online_) view->hasAd = true;
  if (onChange_) onChange_();
}

void LocalAdSdk::Show(AdViewHandle handle) {
  if (View* view = Lookup(handle)) view->hidden = false;
  if (onChange_) onChange_();
}

void LocalAdSdk::Hide(AdViewHandle handle) {
  if (View* view = Lookup(handle)) view->hidden = true;
  if (onChange_) onChange_();
}

bool LocalAdSdk::OnScreen(AdViewHandle handle) const {
  const View* view = Find(handle);
  return view && !view->hidden && view->hasAd;
}

AdArea LocalAdSdk::AreaOf(const View& view) {
  float w = kReferenceWidth, h = kSmartBannerHeight;
  if (!view.size.smart) {
    // With a reference width of 1080, a 320 by 50 banner becomes 853 by 133 pixels and starts at x
    // = 114, rounded from 113.5.
    w = std::round(static_cast<float>(view.size.width) * kPixelsPerUnit);
    h = std::round(static_cast<float>(view.size.height) * kPixelsPerUnit);
  }
  // Anchored at the top edge, centred across.
  return {std::round((kReferenceWidth - w) * 0.5f), 0, w, h};
}

std::vector<AdArea> LocalAdSdk::AreasOnScreen() const {
  std::vector<AdArea> out;
  for (AdViewHandle h = 1; h <= views_.size(); ++h)
    if (OnScreen(h)) out.push_back(AreaOf(views_[h - 1]));
  return out;
}

}  // namespace engine
