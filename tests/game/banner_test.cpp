// The two banner components and the swaps between them, on small hand-built worlds: what they ask
// of the ad SDK (a recording fake) and, through the local layer we ship, what the player sees.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/services/Ads.h"
#include "game/Settings.h"
#include "scenes/Banners.h"
#include "services/AdmobTop.h"
#include "services/AdsMiddle.h"
#include "services/BannerSwap.h"
#include "support/RecordingAds.h"

namespace helix {
namespace {

using testing_support::Journal;
using testing_support::RecordingAdSdk;

// Places both banners in a World and drives them through the two swap functions or through their
// own methods. With the recording fake, each request to the ad SDK becomes one journal line, and
// tests compare the lines in order; with the local layer they compare the screen areas covered by
// ads. The state that links the banners is AdmobTop's adsMobCheckingNumber: 0 while the top banner
// counts as up, 1 while it counts as hidden. Both components are reached through static Instance
// handles, so they exist only after PlaceAdBanners.
constexpr double kFrame = 1.0 / 60;

std::string Lines(const Journal& j) {
  std::string out;
  for (const std::string& line : j) out += "\n  " + line;
  return out.empty() ? " (nothing)" : out;
}

int Count(const Journal& j, const std::string& line) {
  return static_cast<int>(std::count(j.begin(), j.end(), line));
}

/// A world holding the two banners, started: the top banner is view 1 with request 1, the
/// middle banner view 2 with request 2.
struct BannerWorld {
  explicit BannerWorld(bool recording = true) {
    // The fake has to be in place before the banners are, because their start already creates
    // views and loads an ad.
    if (recording) RecordingAdSdk::Install(world, journal);
    PlaceAdBanners(world);
    world.Frame(kFrame);
  }
  AdmobTop& Top() { return *AdmobTop::Instance; }
  AdsMiddle& Middle() { return *AdsMiddle::Instance; }
  const engine::LocalAdSdk& Local() { return *world.GetSystem<engine::AdSystem>().Local(); }

  // Declared before the world and so destroyed after it: the fake installed in the world is given
  // this journal to write to.
  Journal journal;
  engine::World world;
};

TEST(BannerTest, StartMakesBothViewsAndLoadsOnlyTheTopBanner) {
  BannerWorld b;
  // The order is part of the check: the top banner finishes its create, request and load before
  // the middle one begins, which is what gives them views 1 and 2. The middle banner builds its
  // request but does not load it.
  Journal expected = {
      "create " + std::string(settings::kTopAdUnitId) + " smart top",
      "request",
      "load v1 r1",
      "create " + std::string(settings::kMiddleAdUnitId) + " 300x250 top",
      "request",
  };
  EXPECT_EQ(b.journal, expected) << Lines(b.journal);
  EXPECT_EQ(b.Top().banner, 1u);
  EXPECT_EQ(b.Middle().Middlebanner, 2u);
  EXPECT_EQ(b.Middle().request, 2u);
  EXPECT_EQ(b.Top().adsMobCheckingNumber, 0);
  EXPECT_EQ(b.Top().oneCount, 0);
  for (int i = 0; i < 5; ++i) b.world.Frame(kFrame);
  EXPECT_EQ(b.journal.size(), expected.size()) << "nothing more is asked frame by frame";
}

TEST(BannerTest, SwapsActOnlyFromTheirOwnStateAndDirectCallsAlwaysSetIt) {
  // The swaps look at the state first: open acts only from 0 and close only from 1, and otherwise
  // they call nothing. ShowBanner and HideBanner call the SDK in either state and then set 0 or 1.
  // The two middle methods leave the number as it was.
  struct Case {
    const char* name;
    std::int32_t before;
    void (*operation)();
    Journal calls;
    std::int32_t after;
  } cases[] = {
      {"open while up", 0, [] { PanelOpenBannerSwap(); }, {"load v2 r2", "show v2", "hide v1"}, 1},
      {"open while hidden", 1, [] { PanelOpenBannerSwap(); }, {}, 1},
      {"close while hidden", 1, [] { PanelCloseBannerSwap(); }, {"hide v2", "show v1"}, 0},
      {"close while up", 0, [] { PanelCloseBannerSwap(); }, {}, 0},
      {"show while hidden", 1, [] { AdmobTop::Instance->ShowBanner(); }, {"show v1"}, 0},
      {"show while up", 0, [] { AdmobTop::Instance->ShowBanner(); }, {"show v1"}, 0},
      {"hide while up", 0, [] { AdmobTop::Instance->HideBanner(); }, {"hide v1"}, 1},
      {"hide while hidden", 1, [] { AdmobTop::Instance->HideBanner(); }, {"hide v1"}, 1},
      {"middle show", 1, [] { AdsMiddle::Instance->MiddleShowBanner(); }, {"load v2 r2", "show v2"},
       1},
      {"middle hide", 0, [] { AdsMiddle::Instance->MiddleHideBanner(); }, {"hide v2"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BannerWorld b;
    // The state is written directly, without SDK calls, and the journal is cleared after the
    // start-up lines, so what remains comes from the one operation.
    b.Top().adsMobCheckingNumber = c.before;
    b.journal.clear();
    c.operation();
    EXPECT_EQ(b.journal, c.calls) << Lines(b.journal);
    EXPECT_EQ(b.Top().adsMobCheckingNumber, c.after);
  }
}

TEST(BannerTest, EveryActingOpenSwapLoadsAFreshMiddleAdWithTheOneRequest) {
  BannerWorld b;
  b.journal.clear();
  for (int round = 0; round < 3; ++round) {
    PanelOpenBannerSwap();
    PanelOpenBannerSwap();  // a second open on the same panel does nothing
    b.world.Frame(kFrame);
    PanelCloseBannerSwap();
    PanelCloseBannerSwap();
  }
  EXPECT_EQ(Count(b.journal, "load v2 r2"), 3) << Lines(b.journal);
  EXPECT_EQ(Count(b.journal, "request"), 0) << "the request is built once, at start";
  EXPECT_EQ(Count(b.journal, "load v1 r1"), 0) << "the top banner is loaded once per run";
  // An acting open writes three lines (load, show, hide) and an acting close two (hide, show), so
  // three rounds give 3 * 5 = 15. One repeated call that acted would push the count past that.
  EXPECT_EQ(b.journal.size(), 15u) << Lines(b.journal);
}

TEST(BannerTest, ASceneLoadedAgainKeepsTheFirstPairAndItsState) {
  Journal journal;
  engine::World world;
  RecordingAdSdk::Install(world, journal);
  for (const char* name : {"MainScene", "GameScene"})
    world.RegisterScene(name, name[0] == 'M' ? 0 : 1, [](engine::World& w) {
      // Runs on every scene load and so places a new pair each time. The pair from the first load
      // has to win, or the view numbers and the state would be lost.
      PlaceAdBanners(w);
      w.CreateObject("Other");
    });
  world.LoadSceneNow("MainScene");
  world.Frame(kFrame);
  engine::Handle<AdmobTop> top = AdmobTop::Instance;
  engine::Handle<AdsMiddle> middle = AdsMiddle::Instance;
  PanelOpenBannerSwap();
  journal.clear();

  for (const char* next : {"GameScene", "MainScene", "GameScene"}) {
    SCOPED_TRACE(next);
    world.LoadScene(next);
    world.Frame(kFrame);  // the load takes effect; the copies remove themselves at creation
    world.Frame(kFrame);  // their removal takes effect; nothing of them starts
    EXPECT_TRUE(AdmobTop::Instance == top);
    EXPECT_TRUE(AdsMiddle::Instance == middle);
    EXPECT_TRUE(top && middle) << "the kept pair survives the load";
    EXPECT_EQ(top->adsMobCheckingNumber, 1);
    EXPECT_EQ(top->banner, 1u);
    EXPECT_EQ(middle->Middlebanner, 2u);
    EXPECT_EQ(world.FindAll<AdmobTop>().size(), 1u);
    EXPECT_EQ(world.FindAll<AdsMiddle>().size(), 1u);
    EXPECT_NE(world.FindByName("Other"), nullptr);
  }
  EXPECT_TRUE(journal.empty()) << "no second view, no load:" << Lines(journal);
  PanelCloseBannerSwap();
  // The close acts only because the state of 1, set before three scene loads, is still there. A
  // fresh pair would start at 0 and leave the journal empty.
  EXPECT_EQ(journal, (Journal{"hide v2", "show v1"}));
}

TEST(BannerTest, SwapsWithoutBannerComponentsDoNothing) {
  engine::World world;
  PanelOpenBannerSwap();
  PanelCloseBannerSwap();
  // The handles are static, so they must also read as empty once the worlds of earlier tests are
  // gone.
  EXPECT_FALSE(AdmobTop::Instance);
  EXPECT_FALSE(AdsMiddle::Instance);
}

TEST(BannerTest, TheLocalLayerShowsOneBannerAtATimeInItsArea) {
  BannerWorld b(false);
  auto areas = [&] { return b.world.GetSystem<engine::AdSystem>().AreasOnScreen(); };
  auto area = [](const engine::Rect& r) { return engine::AdArea{r.x, r.y, r.w, r.h}; };
  using Areas = std::vector<engine::AdArea>;
  EXPECT_EQ(areas(), Areas{area(kTopBannerArea)}) << "the top banner shows once its ad is in";
  EXPECT_FALSE(b.Local().OnScreen(b.Middle().Middlebanner)) << "no ad loaded yet";

  PanelOpenBannerSwap();
  EXPECT_EQ(areas(), Areas{area(kMiddleBannerArea)});
  PanelCloseBannerSwap();
  EXPECT_EQ(areas(), Areas{area(kTopBannerArea)});
  PanelOpenBannerSwap();
  PanelOpenBannerSwap();
  // Two loads from three opens: the first open and the one after the close each loaded, and the
  // last came in state 1 and was ignored.
  EXPECT_EQ(b.Local().Find(b.Middle().Middlebanner)->loads, 2);
  EXPECT_EQ(b.Local().Find(b.Top().banner)->loads, 1);
  EXPECT_EQ(b.Local().ViewCount(), 2u);

  // Hiding the middle banner alone (the menu's start) while the state is 1 leaves no banner up,
  // until a closing swap brings the top one back.
  b.Middle().MiddleHideBanner();
  // MiddleHideBanner does not touch the state, so it is still 1 although no banner is visible.
  EXPECT_TRUE(areas().empty());
  PanelOpenBannerSwap();
  EXPECT_TRUE(areas().empty()) << "an open swap in state 1 does nothing";
  PanelCloseBannerSwap();
  EXPECT_EQ(areas(), Areas{area(kTopBannerArea)});
}

TEST(BannerTest, WithoutANetworkTheAreasStayEmptyAndTheSwapsGoOnAsBefore) {
  engine::World world;
  // Set before the banners are placed, since the top banner asks for its ad on the first frame.
  world.GetSystem<engine::AdSystem>().Local()->SetOnline(false);
  PlaceAdBanners(world);
  world.Frame(kFrame);
  const engine::LocalAdSdk& local = *world.GetSystem<engine::AdSystem>().Local();
  std::int32_t states[4];
  PanelOpenBannerSwap();
  states[0] = AdmobTop::Instance->adsMobCheckingNumber;
  PanelOpenBannerSwap();
  states[1] = AdmobTop::Instance->adsMobCheckingNumber;
  PanelCloseBannerSwap();
  states[2] = AdmobTop::Instance->adsMobCheckingNumber;
  PanelCloseBannerSwap();
  states[3] = AdmobTop::Instance->adsMobCheckingNumber;
  EXPECT_EQ(std::vector<std::int32_t>(states, states + 4), (std::vector<std::int32_t>{1, 1, 0, 0}));
  EXPECT_TRUE(world.GetSystem<engine::AdSystem>().AreasOnScreen().empty());
  EXPECT_EQ(local.Find(AdsMiddle::Instance->Middlebanner)->loads, 1) << "loads are still asked for";
}

}  // namespace
}  // namespace helix
