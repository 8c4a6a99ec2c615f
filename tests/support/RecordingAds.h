#pragma once
// An ad SDK that writes every call into a journal and shows nothing, for tests of the banner
// components and swaps. Views and requests are numbered from 1 in the order they are made, so
// journal lines read "create <unit> smart top" -> v1, "request" -> r1, "load v2 r2", "show v1",
// "hide v2".
#include <memory>
#include <string>

#include "engine/services/Ads.h"
#include "support/Recorder.h"

namespace testing_support {

class RecordingAdSdk : public engine::AdSdk {
 public:
  explicit RecordingAdSdk(Journal& journal) : journal_(journal) {}

  /// Installs a recording SDK in `world`'s ad layer; the journal must outlive the world.
  static RecordingAdSdk& Install(engine::World& world, Journal& journal) {
    auto sdk = std::make_unique<RecordingAdSdk>(journal);
    RecordingAdSdk& ref = *sdk;
    world.GetSystem<engine::AdSystem>().SetSdk(std::move(sdk));
    return ref;
  }

  engine::AdViewHandle CreateBannerView(std::string_view adUnitId, engine::AdSize size,
                                        engine::AdPosition position) override {
    std::string shape =
        size.smart ? "smart" : std::to_string(size.width) + "x" + std::to_string(size.height);
    journal_.push_back("create " + std::string(adUnitId) + " " + shape + " " +
                       (position == engine::AdPosition::kTop ? "top" : "?"));
    return ++views_;
  }
  engine::AdRequestHandle BuildRequest() override {
    journal_.push_back("request");
    return ++requests_;
  }
  void LoadAd(engine::AdViewHandle view, engine::AdRequestHandle request) override {
    journal_.push_back("load v" + std::to_string(view) + " r" + std::to_string(request));
  }
  void Show(engine::AdViewHandle view) override {
    journal_.push_back("show v" + std::to_string(view));
  }
  void Hide(engine::AdViewHandle view) override {
    journal_.push_back("hide v" + std::to_string(view));
  }

 private:
  Journal& journal_;
  engine::AdViewHandle views_ = 0;
  engine::AdRequestHandle requests_ = 0;
};

}  // namespace testing_support
