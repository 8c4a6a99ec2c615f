#pragma once
// The advertising SDK as the game uses it: banner views made once and then shown, hidden and fed
// with ads. Five operations and nothing else; no result or callback ever reaches the caller.
//
// Handles are small numbers issued by the SDK; 0 is never issued, so it stands for "none".
#include <cstdint>
#include <string_view>

namespace engine {

/// A banner view; 0 is no view.
using AdViewHandle = std::uint32_t;
/// An ad request, reusable for any number of loads; 0 is no request.
using AdRequestHandle = std::uint32_t;

/// A banner's size: the smart-banner size (as wide as the screen, the SDK picks the height for
/// the device), or an explicit width × height in the SDK's density-independent units.
struct AdSize {
  bool smart = false;
  int width = 0, height = 0;

  /// The smart-banner size.
  static constexpr AdSize SmartBanner() { return {true, 0, 0}; }
  /// An explicit size, such as the 300 × 250 medium rectangle.
  static constexpr AdSize Fixed(int w, int h) { return {false, w, h}; }
  bool operator==(const AdSize&) const = default;
};

/// Where a banner view is anchored on the screen.
enum class AdPosition { kTop };

class AdSdk {
 public:
  virtual ~AdSdk() = default;
  /// Creates a banner view for `adUnitId` and returns its handle at once; the view shows nothing
  /// until an ad has loaded into it, and shows that ad by itself unless it is hidden.
  virtual AdViewHandle CreateBannerView(std::string_view adUnitId, AdSize size,
                                        AdPosition position) = 0;
  /// Builds an ad request with no options (no keywords, test devices, extras or targeting).
  virtual AdRequestHandle BuildRequest() = 0;
  /// Starts loading an ad into `view`; returns at once, the ad arrives later. Unknown handles
  /// are ignored.
  virtual void LoadAd(AdViewHandle view, AdRequestHandle request) = 0;
  /// Makes `view` visible (with its ad, when it has one). Unknown handles are ignored.
  virtual void Show(AdViewHandle view) = 0;
  /// Makes `view` invisible; its ad is kept and nothing is fetched. Unknown handles are ignored.
  virtual void Hide(AdViewHandle view) = 0;
};

}  // namespace engine
