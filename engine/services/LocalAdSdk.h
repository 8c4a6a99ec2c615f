#pragma once
// The ad layer we ship: no network, no ad network account. A load "arrives" at once with a
// placeholder ad (unless the layer is told it is offline), each view counts its loads, and the
// windowed renderer draws a placeholder card where a visible view with an ad stands.
//
// The device it models is the game's 1080×1920 reference frame at 8/3 pixels per SDK unit, where
// a smart banner is 170 pixels high.
#include <functional>
#include <string>
#include <vector>

#include "engine/services/AdSdk.h"

namespace engine {

/// A rectangle in reference pixels ((0, 0) at the top left of the 1080×1920 frame).
struct AdArea {
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const AdArea&) const = default;
};

class LocalAdSdk : public AdSdk {
 public:
  /// Reference pixels per SDK unit.
  static constexpr float kPixelsPerUnit = 8.0f / 3.0f;
  /// The smart banner's height on this device, in reference pixels.
  static constexpr float kSmartBannerHeight = 170;

  /// What the layer knows of one banner view.
  struct View {
    std::string adUnitId;
    AdSize size;
    AdPosition position = AdPosition::kTop;
    bool hidden = false;  ///< hidden by the game (a new view is not)
    bool hasAd = false;   ///< an ad has arrived
    int loads = 0;        ///< loads asked for
  };

  // The SDK's five operations, as AdSdk states them; loads arrive at once (see SetOnline()).
  AdViewHandle CreateBannerView(std::string_view adUnitId, AdSize size,
                                AdPosition position) override;
  AdRequestHandle BuildRequest() override;
  void LoadAd(AdViewHandle view, AdRequestHandle request) override;
  void Show(AdViewHandle view) override;
  void Hide(AdViewHandle view) override;

  /// Without a network loads are counted but no ad arrives, so the banner areas stay empty.
  void SetOnline(bool online) { online_ = online; }
  /// Called after every operation that may change what is on screen (an ad arriving, a view
  /// shown or hidden); empty: nothing.
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

  /// The view behind `handle`, or nullptr; valid until the next view is created.
  const View* Find(AdViewHandle handle) const;
  /// True when `handle` is on screen: not hidden and holding an ad.
  bool OnScreen(AdViewHandle handle) const;
  /// Where `view` stands in the reference frame.
  static AdArea AreaOf(const View& view);
  /// The areas of the views on screen, in creation order (later ones are drawn over earlier).
  std::vector<AdArea> AreasOnScreen() const;
  /// Banner views created so far.
  std::size_t ViewCount() const { return views_.size(); }
  /// Requests built so far.
  int Requests() const { return requests_; }

 private:
  View* Lookup(AdViewHandle handle);

  std::vector<View> views_;  // handle N is views_[N - 1]
  int requests_ = 0;
  bool online_ = true;
  std::function<void()> onChange_;
};

}  // namespace engine
