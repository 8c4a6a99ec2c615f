// The share sheet and the self-restart, call by call, over a recording Android bridge; and the
// desktop share, which has no bridge to go through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "services/AndroidShare.h"
#include "services/AppRestart.h"
#include "support/FakeAndroidBridge.h"

namespace helix {
namespace {

using testing_support::FakeAndroidBridge;
using Lines = std::vector<std::string>;

// Has to stay above kShareCalls, which is built from it: globals in one file are initialised in
// the order they are written.
const std::string kBody(AndroidShare::body);

// Each line is one bridge call as the fake journals it. An ending of =# and a number means the
// call opened a handle; handles are numbered in the order they are opened, and later lines refer
// to them by that number. The static field reads open none. The tests pick lines by position and
// by handle number, so adding or moving a call here means changing those too.
const Lines kShareCalls = {
    "class android.content.Intent =#1",
    "new android.content.Intent =#2",
    "static #2.ACTION_SEND",
    "call #2.setAction(\"value:ACTION_SEND\")",
    "call #2.setType(\"text/plain\")",
    "static #2.EXTRA_SUBJECT",
    "call #2.putExtra(\"value:EXTRA_SUBJECT\", \"\")",
    "static #2.EXTRA_TEXT",
    "call #2.putExtra(\"value:EXTRA_TEXT\", \"" + kBody + "\")",
    "host =#3",
    "activity #3 =#4",
    "static-call #1.createChooser(#2, \"Share Via\") =#5",
    "call #4.startActivity(#5)",
};

// With currentTimeMillis at 1'700'000'000'000.
const Lines kRestartCalls = {
    "host =#1",
    "activity #1 =#2",
    "call #2.getPackageManager() =#3",
    "call #3.getLaunchIntentForPackage(\"com.helixstudio.helixdrop\") =#4",
    "call #4.setFlags(536870912)",
    "class android.app.PendingIntent =#5",
    "static-call #5.getActivity(#2, 0, #4, 134217728) =#6",
    "call #2.getSystemService(\"alarm\") =#7",
    "class java.lang.System =#8",
    "static-call #8.currentTimeMillis() =1700000000000",
    "call #7.set(1, 1700000001000L, #6)",
    "call #2.finish()",
    "class android.os.Process =#9",
    "static-call #9.myPid() =4242",
    "static-call #9.killProcess(4242)",
};

/// The handles alive just before call `n` (1-based) of a sequence, read off its journal lines.
std::vector<int> OpenBefore(const Lines& calls, std::size_t n) {
  // Stops short of call n itself, since a failing call opens nothing. For n = 5 in kShareCalls it
  // reads four lines and returns {1, 2}. Plain results such as =4242 lack the # and are not taken
  // for handles.
  std::vector<int> open;
  for (std::size_t i = 0; i + 1 < n && i < calls.size(); ++i) {
    auto at = calls[i].rfind(" =#");
    if (at != std::string::npos) open.push_back(std::stoi(calls[i].substr(at + 3)));
  }
  return open;
}

// Handles are expected back newest first: {1, 2, 3} gives the releases of #3, #2 and #1.
Lines Releases(std::vector<int> open) {
  Lines out;
  for (auto it = open.rbegin(); it != open.rend(); ++it) out.push_back("release #" + std::to_string(*it));
  return out;
}

// The first list is taken by value, so the shared constants passed in stay as they are.
Lines Concat(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The bridge is set before the component is made, and one frame is run so that the component has
// been created and started before a test calls it. Without a bridge the same component takes the
// desktop path. The platform is given the bridge's address, so this struct must stay where it was
// made.
struct ShareWorld {
  engine::World world;
  FakeAndroidBridge bridge;
  AndroidShare* share = nullptr;
  explicit ShareWorld(bool withBridge) {
    if (withBridge) world.GetPlatform().SetBridge(&bridge);
    share = &world.CreateObject("Share").AddComponent<AndroidShare>();
    world.Frame(1.0 / 60);
  }
};

TEST(AndroidShareTest, BuildsThePlainTextIntentOpensTheChooserAndReleasesInnermostFirst) {
  ShareWorld w(true);
  w.share->Share();
  EXPECT_EQ(w.bridge.journal, Concat(kShareCalls, Releases({1, 2, 3, 4, 5})));
  EXPECT_TRUE(w.bridge.releaseFaults.empty());
  EXPECT_TRUE(w.bridge.Live().empty());
  EXPECT_EQ(w.world.GetPlatform().ClipboardText(), "");  // a phone shares, it does not copy
}

TEST(AndroidShareTest, ARunsLinkIsASecondShareTextAndTheRulesOwnStaysAsItIs) {
  const std::string link = "https://helixdrop.example.com/play/index.html#run=SHgBBTAuMS4w";
  Lines withLink = kShareCalls;
  // Index 8 is the EXTRA_TEXT line; every other call has to be the same as for the button's own
  // text.
  withLink[8] = "call #2.putExtra(\"value:EXTRA_TEXT\", \"" + link + "\")";
  {
    ShareWorld w(true);
    w.share->ShareText(link);
    EXPECT_EQ(w.bridge.journal, Concat(withLink, Releases({1, 2, 3, 4, 5})));
    EXPECT_TRUE(w.bridge.Live().empty());
    // The share button's own text is the rules' still, after a run's link went out.
    w.bridge.journal.clear();
    w.share->Share();
    ASSERT_EQ(w.bridge.journal.size(), kShareCalls.size() + 5);
    // Clearing the journal does not restart the handle numbers. The first share used 1 to 5, so
    // the second one's class is #6 and its intent #7.
    EXPECT_EQ(w.bridge.journal[8], "call #7.putExtra(\"value:EXTRA_TEXT\", \"" + kBody + "\")");
  }
  // On desktop the link is what the clipboard gets.
  ShareWorld desk(false);
  desk.share->ShareText(link);
  EXPECT_EQ(desk.world.GetPlatform().ClipboardText(), link);
}

TEST(AndroidShareTest, AFailureAtAnyCallReleasesWhatWasOpenedAndPassesTheFailureOn) {
  for (std::size_t n = 1; n <= kShareCalls.size(); ++n) {
    SCOPED_TRACE("failing call " + std::to_string(n) + ": " + kShareCalls[n - 1]);
    ShareWorld w(true);
    w.bridge.failAtCall = static_cast<int>(n);
    EXPECT_THROW(w.share->Share(), engine::JavaError);
    Lines done(kShareCalls.begin(), kShareCalls.begin() + static_cast<long>(n - 1));
    // The failing line is copied from the journal, so its place is checked but not its wording.
    // With n = 5 the journal holds four normal lines, the failed setType, and then the releases of
    // #2 and #1.
    Lines expected = Concat(done, {w.bridge.journal.at(n - 1)});  // the "fail ..." line
    EXPECT_EQ(w.bridge.journal, Concat(expected, Releases(OpenBefore(kShareCalls, n))));
    EXPECT_TRUE(w.bridge.Lines("call #4.startActivity").empty());
    EXPECT_TRUE(w.bridge.releaseFaults.empty());
    EXPECT_TRUE(w.bridge.Live().empty());
  }
}

TEST(AndroidShareTest, AFailureFromAButtonIsAnErrorLineAndChangesNothingElse) {
  ShareWorld w(true);
  w.bridge.failOnName = "android.content.Intent";  // the class is missing
  auto& button = w.world.CreateObject("Share").AddComponent<engine::Button>();
  button.Bind(*w.share, &AndroidShare::Share, "Share");
  // Drops what was logged during set-up, so that the count below covers the click alone.
  w.world.GetLog().TakeNew();
  w.world.Guard(*w.share, "Share", [&] { button.Click(); });
  auto lines = w.world.GetLog().TakeNew();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, engine::LogLevel::kError);
  EXPECT_NE(lines[0].text.find("android.content.Intent"), std::string::npos) << lines[0].text;
  EXPECT_TRUE(w.bridge.Live().empty());
  // A failed share on a phone does not fall back to the desktop notice.
  EXPECT_EQ(w.world.FindByName(AndroidShare::kNoticeName), nullptr);
}

TEST(AndroidShareTest, OnDesktopTheLinkIsCopiedAndANoticeFadesAfterTwoSeconds) {
  ShareWorld w(false);
  w.share->Share();
  EXPECT_EQ(w.world.GetPlatform().ClipboardText(), kBody);
  engine::GameObject* notice = w.world.FindByName(AndroidShare::kNoticeName);
  ASSERT_NE(notice, nullptr);
  ASSERT_EQ(notice->Children().size(), 1u);
  auto* label = notice->Children()[0]->GetComponent<engine::Label>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Text(), "Link copied");
  EXPECT_TRUE(notice->ActiveInHierarchy());
  w.world.GetTime().SetScale(0);  // a paused game still sees the notice go
  // Sixty frames make one second. The next 55 reach about 1.92 s, inside the fade, and the last
  // ten pass the two-second mark at about 2.08 s.
  for (int i = 0; i < 60; ++i) w.world.Frame(1.0 / 60);
  EXPECT_TRUE(notice->ActiveInHierarchy()) << "gone after one second";
  EXPECT_FLOAT_EQ(label->color.a, 1.0f);
  for (int i = 0; i < 55; ++i) w.world.Frame(1.0 / 60);
  EXPECT_LT(label->color.a, 1.0f) << "fading in the last half second";
  for (int i = 0; i < 10; ++i) w.world.Frame(1.0 / 60);
  EXPECT_FALSE(notice->ActiveInHierarchy());
  // A second share brings the same notice back.
  w.share->Share();
  EXPECT_TRUE(notice->ActiveInHierarchy());
  // The share object, the notice and its label: the second share reused the notice instead of
  // making another.
  EXPECT_EQ(w.world.Objects().size(), 3u);
}

// RestartAppThroughAlarm takes the world itself, so no component has to be made and no frame run
// first.
struct RestartWorld {
  engine::World world;
  FakeAndroidBridge bridge;
  RestartWorld() { world.GetPlatform().SetBridge(&bridge); }
};

TEST(AppRestartTest, SetsAnRtcAlarmOneSecondAheadFinishesAndEndsTheProcess) {
  RestartWorld w;
  w.world.GetLog().TakeNew();
  RestartAppThroughAlarm(w.world);
  // killProcess returned (it does not on a phone): every handle goes back, newest first.
  EXPECT_EQ(w.bridge.journal, Concat(kRestartCalls, Releases({1, 2, 3, 4, 5, 6, 7, 8, 9})));
  EXPECT_TRUE(w.bridge.releaseFaults.empty());
  auto lines = w.world.GetLog().TakeNew();
  ASSERT_EQ(lines.size(), 1u);
  // The time is logged at error level even though the restart went through.
  EXPECT_EQ(lines[0].level, engine::LogLevel::kError);
  EXPECT_EQ(lines[0].text, "alarm_manager set time 1700000001000");
}

TEST(AppRestartTest, TheAlarmFollowsTheClockReadInTheSameRun) {
  // Zero, a time below one second, one too large for 32 bits, and one near the top of 64 bits,
  // where adding 1000 still fits below the limit of about 9.22e18.
  for (std::int64_t now : {0LL, 999LL, 1'234'567'890'123LL, 9'000'000'000'000'000'000LL}) {
    RestartWorld w;
    w.bridge.nowMillis = now;
    w.world.GetLog().TakeNew();
    RestartAppThroughAlarm(w.world);
    std::string at = std::to_string(now + 1000);
    EXPECT_EQ(w.bridge.Lines("call #7.set"), Lines{"call #7.set(1, " + at + "L, #6)"});
    auto lines = w.world.GetLog().TakeNew();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "alarm_manager set time " + at);
  }
}

TEST(AppRestartTest, AFailureAtAnyStepReleasesTheHandlesAndPassesOnWithEarlierStepsDone) {
  for (std::size_t n = 1; n <= kRestartCalls.size(); ++n) {
    SCOPED_TRACE("failing call " + std::to_string(n) + ": " + kRestartCalls[n - 1]);
    RestartWorld w;
    w.bridge.failAtCall = static_cast<int>(n);
    w.world.GetLog().TakeNew();
    EXPECT_THROW(RestartAppThroughAlarm(w.world), engine::JavaError);
    Lines done(kRestartCalls.begin(), kRestartCalls.begin() + static_cast<long>(n - 1));
    Lines expected = Concat(done, {w.bridge.journal.at(n - 1)});
    // For n = 11, the setting of the alarm, handles #1 to #8 are open, because the clock reading
    // in call 10 returns a number and opens none.
    EXPECT_EQ(w.bridge.journal, Concat(expected, Releases(OpenBefore(kRestartCalls, n))));
    EXPECT_TRUE(w.bridge.releaseFaults.empty());
    EXPECT_TRUE(w.bridge.Live().empty());
    // The log line follows the alarm: written once it is set, and only then.
    bool alarmSet = n > 11;
    // A failure in call 11 leaves the log empty. One in call 12, finish, comes after the alarm is
    // set: no call takes the alarm back, and its log line stays.
    EXPECT_EQ(w.world.GetLog().TakeNew().size(), alarmSet ? 1u : 0u);
  }
}

TEST(AppRestartTest, NoBridgeAndAMissingMethodAreErrorsNotCrashes) {
  {
    engine::World desktop;
    // Sharing can fall back to the clipboard, but a restart has no desktop path, so it throws.
    EXPECT_THROW(RestartAppThroughAlarm(desktop), engine::JavaError);
  }
  RestartWorld w;
  // setFlags is the fifth call, well before the alarm, so a failure there must leave no alarm
  // behind.
  w.bridge.failOnName = "setFlags";
  EXPECT_THROW(RestartAppThroughAlarm(w.world), engine::JavaError);
  EXPECT_TRUE(w.bridge.Lines("call #7.set").empty());
  EXPECT_TRUE(w.bridge.Live().empty());
}

}  // namespace
}  // namespace helix
