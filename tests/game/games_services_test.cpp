// The games-services components on a hand-built panel, over the recording fake and over the
// local client the game ships.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/services/GamesServices.h"
#include "engine/services/LocalGamesServices.h"
#include "engine/ui/Widgets.h"
#include "services/GPGSIds.h"
#include "services/GamesClient.h"
#include "services/GoogleLogin.h"
#include "services/GoogleManager.h"
#include "support/FakeGamesServices.h"

namespace helix {
namespace {

using testing_support::FakeGamesServices;
// The tests step through frames, not elapsed time: what is asked for in one Frame call is answered
// in a later one, so the number of calls between two checks matters.
constexpr double kFrame = 1.0 / 60;

/// The panel as the menu lays it out: set-up first, then the manager with its label and buttons.
struct Panel {
  explicit Panel(engine::World& w) {
    // The batch lasts until the constructor returns, so the label, the buttons and the manager's
    // references to them are all set before it closes.
    engine::World::Batch batch(w);
    login = &w.CreateObject("GoogleLogin").AddComponent<GoogleLogin>();
    manager = &w.CreateObject("GoogleManager").AddComponent<GoogleManager>();
    label = &w.CreateObject("LogText").AddComponent<engine::Label>();
    label->SetText("before");
    signIn = &w.CreateObject("GoogleLogins");
    signOut = &w.CreateObject("GoogleLogouts");
    // The panel starts in its signed-out look: the sign-in button shown, the sign-out button
    // hidden.
    signOut->SetActive(false);
    manager->LogText = *label;
    manager->GoogleLogins = *signIn;
    manager->GoogleLogouts = *signOut;
  }
  // These pointers don't own anything. The objects belong to the world, so they outlive a Panel
  // that is dropped right after building and must not be used once their scene is gone.
  GoogleLogin* login;
  GoogleManager* manager;
  engine::Label* label;
  engine::GameObject* signIn;
  engine::GameObject* signOut;
};

// For worlds without the recording fake, since the cast needs the client to be the local one. The
// client is looked up on each call, so an answer set through one call holds for what the panel
// does later.
engine::LocalGamesServices& Local(engine::World& w) {
  auto* local = dynamic_cast<engine::LocalGamesServices*>(&GamesClient(w));
  EXPECT_NE(local, nullptr);
  return *local;
}

TEST(GoogleManagerTest, FirstStartConfiguresActivatesSignsInAndStoresTheMarkerBeforeTheAnswer) {
  engine::World w;
  // The fake has to be in place before the first frame, or the start-up calls would not be
  // recorded.
  FakeGamesServices& fake = FakeGamesServices::Install(w);
  Panel panel(w);
  w.Frame(kFrame);
  // The whole list is compared, so the order, the second Activate and the absence of further calls
  // are all fixed here.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"InitializeInstance(idToken)", "Activate",
                                                  "DebugLog(on)", "Activate", "Authenticate"}));
  // The field keeps what this start found, 0, while the store already holds 1 for the next start.
  EXPECT_EQ(panel.manager->oneCount, 0);
  EXPECT_EQ(w.Prefs().Saved().at("oneCount"), 1) << "written and saved at once";
  EXPECT_EQ(panel.label->Text(), "before") << "the answer comes in a later frame";
  w.Frame(kFrame);
  EXPECT_EQ(panel.label->Text(), "player-7 \n Mina");
  EXPECT_FALSE(panel.signIn->ActiveSelf());
  EXPECT_TRUE(panel.signOut->ActiveSelf());
}

TEST(GoogleManagerTest, LaterStartsReadTheStoredMarkerAndDoNotSignInByThemselves) {
  engine::World w;
  FakeGamesServices& fake = FakeGamesServices::Install(w);
  w.Prefs().SetInt("oneCount", 1);
  Panel panel(w);
  // One frame would be enough to catch a sign-in call, but its answer would reach the label only
  // in the next, so the label check needs more than one.
  for (int i = 0; i < 3; ++i) w.Frame(kFrame);
  EXPECT_EQ(panel.manager->oneCount, 1);
  EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "Authenticate"), 0);
  EXPECT_EQ(panel.label->Text(), "before");
  // SetInt alone does not fill Saved, so an entry here would come from a save made during the
  // frames.
  EXPECT_TRUE(w.Prefs().Saved().empty()) << "nothing to save when nothing was started";
}

TEST(GoogleManagerTest, SignInOutcomesOfTheLocalClientShowOnThePanel) {
  struct Case {
    engine::SignInAnswer answer;
    const char* text;
    bool signedIn;
  } cases[] = {{engine::SignInAnswer::kSuccess, "local-player-1 \n Player One", true},
               {engine::SignInAnswer::kFailure, "Google login False", false},
               {engine::SignInAnswer::kCancel, "Google login False", false}};
  for (const Case& c : cases) {
    engine::World w;
    // Set before the first frame, because the automatic sign-in starts there.
    Local(w).SetSignInAnswer(c.answer);
    Panel panel(w);
    panel.signIn->SetActive(c.signedIn);  // the opposite of what the answer must show
    panel.signOut->SetActive(!c.signedIn);
    w.Frame(kFrame);  // the automatic sign-in starts
    w.Frame(kFrame);  // its answer arrives
    SCOPED_TRACE(c.text);
    EXPECT_EQ(panel.label->Text(), c.text);
    EXPECT_EQ(panel.signIn->ActiveSelf(), !c.signedIn);
    EXPECT_EQ(panel.signOut->ActiveSelf(), c.signedIn);
    EXPECT_EQ(Local(w).SignedIn(), c.signedIn);
    // The button asks again the same way.
    panel.label->SetText("");
    // The label was emptied first, so the text checked after the next frame must come from this
    // request and not from the automatic one.
    panel.manager->Login();
    EXPECT_EQ(panel.label->Text(), "");
    w.Frame(kFrame);
    EXPECT_EQ(panel.label->Text(), c.text);
  }
}

TEST(GoogleManagerTest, SignOutWhileSignedOutStillShowsTheLogoutAtOnce) {
  engine::World w;
  w.Prefs().SetInt("oneCount", 1);
  FakeGamesServices& fake = FakeGamesServices::Install(w);
  Panel panel(w);
  panel.signIn->SetActive(false);
  panel.signOut->SetActive(true);
  w.Frame(kFrame);
  // No frame runs between this call and the checks: the logout changes the panel directly instead
  // of waiting for an answer.
  panel.manager->LogOut();
  EXPECT_EQ(fake.calls.back(), "SignOut");
  EXPECT_EQ(panel.label->Text(), "Google Logout");
  EXPECT_TRUE(panel.signIn->ActiveSelf());
  EXPECT_FALSE(panel.signOut->ActiveSelf());
}

TEST(GoogleManagerTest, EachButtonPassesItsOwnIdentifier) {
  engine::World w;
  // With the marker stored there is no automatic sign-in, whose answer would overwrite the
  // "before" expected at the end.
  w.Prefs().SetInt("oneCount", 1);
  FakeGamesServices& fake = FakeGamesServices::Install(w);
  Panel panel(w);
  w.Frame(kFrame);
  // The identifiers are turned into std::string so that they can be joined with + to the text
  // around them.
  auto id = [](std::string_view v) { return std::string(v); };
  struct Case {
    void (GoogleManager::*operation)();
    std::string call;
  } cases[] = {
      {&GoogleManager::UnlockAchievement_1, "ReportProgress(" + id(GPGSIds::achievement_star10) + ", 100.000000)"},
      {&GoogleManager::UnlockAchievement_2, "ReportProgress(" + id(GPGSIds::achievement_star100) + ", 100.000000)"},
      {&GoogleManager::UnlockAchievement_3, "ReportProgress(" + id(GPGSIds::achievement_star500) + ", 100.000000)"},
      {&GoogleManager::UnlockAchievement_4, "ReportProgress(" + id(GPGSIds::achievement_star1000) + ", 100.000000)"},
      {&GoogleManager::UnlockAchievement_5, "ReportProgress(" + id(GPGSIds::achievement_star1500) + ", 100.000000)"},
      {&GoogleManager::ShowAchievementUI, "ShowAchievementsUI"},
      {&GoogleManager::ShowLeaderboardUI, "ShowLeaderboardUI()"},
      {&GoogleManager::ShowLeaderboardUI_1, "ShowLeaderboardUI(" + id(GPGSIds::leaderboard_turn_mode_ranking) + ")"},
      {&GoogleManager::ShowLeaderboardUI_2, "ShowLeaderboardUI(" + id(GPGSIds::leaderboard_realtime_mode_ranking) + ")"},
      {&GoogleManager::ShowLeaderboardUI_3, "ShowLeaderboardUI(" + id(GPGSIds::leaderboard_arcade_rangking) + ")"},
      {&GoogleManager::ShowLeaderboardUI_4, "ShowLeaderboardUI(" + id(GPGSIds::leaderboard_multiplayer_ranking) + ")"},
  };
  for (const Case& c : cases) {
    (panel.manager->*c.operation)();
    // Only the newest call is compared. An operation that recorded nothing would leave the
    // previous case's call at the back.
    EXPECT_EQ(fake.calls.back(), c.call);
  }
  // The achievement results (failures, from the fake) change nothing on the panel.
  w.Frame(kFrame);
  EXPECT_EQ(panel.label->Text(), "before");
  EXPECT_TRUE(panel.signIn->ActiveSelf());
}

TEST(GoogleManagerTest, UnlocksOnTheLocalClientAreKeptInOrderAndAgainChangesNothing) {
  engine::World w;
  Panel panel(w);
  w.Frame(kFrame);
  w.Frame(kFrame);  // signed in
  panel.manager->UnlockAchievement_3();
  panel.manager->UnlockAchievement_1();
  panel.manager->UnlockAchievement_3();
  w.Frame(kFrame);
  // Three unlocks, 3, 1, 3, leave two entries in the order of first unlocking: star500, then
  // star10. The repeat neither adds an entry nor moves the first one to the end.
  EXPECT_EQ(Local(w).Store().Unlocked(),
            (std::vector<std::string>{std::string(GPGSIds::achievement_star500),
                                      std::string(GPGSIds::achievement_star10)}));
}

TEST(GoogleLoginTest, SignlnOnlyLogsTheOutcome) {
  for (bool ok : {true, false}) {
    engine::World w;
    // Keeps the manager from signing in by itself, so the only sign-in outcome in this test is the
    // one asked for through GoogleLogin.
    w.Prefs().SetInt("oneCount", 1);
    Local(w).SetSignInAnswer(ok ? engine::SignInAnswer::kSuccess : engine::SignInAnswer::kFailure);
    Panel panel(w);
    w.Frame(kFrame);
    // Drops the start-up lines, so that a match below can only come from Signln or the frame after
    // it.
    w.GetLog().Clear();
    panel.login->Signln();
    // The two Korean texts mean "login succeeded" and "login failed". Neither outcome is known
    // until the next frame.
    EXPECT_FALSE(w.GetLog().Contains(ok ? "로그인 성공" : "로그인 실패"));
    w.Frame(kFrame);
    EXPECT_TRUE(w.GetLog().Contains(ok ? "로그인 성공" : "로그인 실패"));
    EXPECT_FALSE(w.GetLog().Contains(ok ? "로그인 실패" : "로그인 성공"));
    EXPECT_EQ(panel.label->Text(), "before") << "the panel is GoogleManager's alone";
    EXPECT_TRUE(Local(w).Config().requestIdToken);
  }
}

TEST(GoogleManagerTest, AnAnswerArrivingAfterTheMenuWasLeftIsDropped) {
  engine::World w;
  w.RegisterScene("Menu", 0, [](engine::World& world) { Panel panel(world); });
  w.RegisterScene("Elsewhere", 1, [](engine::World&) {});
  w.LoadSceneNow("Menu");
  w.Frame(kFrame);  // the automatic sign-in is on its way
  auto& services = w.GetSystem<engine::GamesServices>();
  ASSERT_EQ(services.Pending(), 1u);
  w.LoadSceneNow("Elsewhere");
  // The answer falls due in this frame, when the panel it was meant for is already gone.
  w.Frame(kFrame);
  EXPECT_EQ(services.Pending(), 0u);
  EXPECT_EQ(w.FindByName("LogText"), nullptr);
  // An exception in a result goes to the log instead of reaching the test, so the log has to be
  // searched for trouble.
  for (const auto& line : w.GetLog().Lines()) EXPECT_NE(line.level, engine::LogLevel::kError) << line.text;
  EXPECT_TRUE(Local(w).SignedIn()) << "the client itself did sign in";
}

TEST(GamesServicesTest, ResultsRunInALaterFrameThanTheOneThatPostedThem) {
  engine::World w;
  auto& services = w.GetSystem<engine::GamesServices>();
  std::vector<long long> ranIn;
  // Posted before any frame, this runs in frame 1. The result it posts from inside waits for frame
  // 2 instead of joining the same pass, and still runs although the outer one throws afterwards.
  // The third frame shows that neither runs twice.
  services.Deliver([&] {
    ranIn.push_back(w.FrameNumber());
    services.Deliver([&] { ranIn.push_back(w.FrameNumber()); });
    throw std::runtime_error("boom");
  });
  for (int i = 0; i < 3; ++i) w.Frame(kFrame);
  EXPECT_EQ(ranIn, (std::vector<long long>{1, 2}));
  EXPECT_TRUE(w.GetLog().Contains("exception in a games-services result: boom"));
}

}  // namespace
}  // namespace helix
