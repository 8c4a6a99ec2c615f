// The JNI bridge on a real JVM: the share sheet and the restart as the stand-in framework sees
// them, failures at every step, method choice among overloads, text outside the BMP, and no
// reference left behind on any path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "JavaVm.h"
#include "engine/platform/AndroidDevice.h"
#include "engine/platform/Platform.h"
#include "engine/platform/jni/JniBridge.h"
#include "engine/platform/jni/Utf16.h"
#include "engine/scene/World.h"
#include "services/AndroidShare.h"
#include "services/AppRestart.h"

namespace {

using engine::JavaArg;
using engine::JavaError;
using engine::JavaRef;
using engine::JavaReturn;
using engine::jni::JniBridge;
using Lines = std::vector<std::string>;

// Taken from the component's own constant, so the expected journal follows whatever text the share
// really sends.
const std::string kBody(helix::AndroidShare::body);

/// A world whose platform has a JNI bridge, with the stand-ins' journal cleared.
struct BridgeWorld {
  engine::World world;
  // Built over the one VM of the process: each test gets a fresh bridge, but loaded classes and
  // Java static state carry over from the tests before it.
  JniBridge bridge{jnitest::Vm()};
  // Baseline for the leak check. References the bridge makes while it is being set up are part of
  // it, so only growth after the constructor counts as something kept.
  std::uint64_t globalsAtStart = 0;
  // The bridge member is already built when this body runs, so the reset also drops whatever its
  // construction put in the journal. The baseline is read last, once the bridge is attached.
  explicit BridgeWorld(bool withActivity = true) {
    jnitest::ResetJournal(withActivity);
    world.GetPlatform().SetBridge(&bridge);
    world.GetLog().SetEcho(false);
    globalsAtStart = Held();
  }
  // The difference of two running counters, so a reference made and deleted in between cancels
  // out: 12 made and 9 deleted gives 3 held.
  std::uint64_t Held() const { return bridge.GlobalRefsMade() - bridge.GlobalRefsDeleted(); }
  /// Nothing kept: no handle, no extra global reference, no stand-in object reachable, and no
  /// Java exception left pending.
  void ExpectNothingKept() {
    // Call this only after the test's JavaScope objects have ended, because a handle still kept by
    // a scope counts as live here.
    EXPECT_EQ(bridge.LiveHandles(), 0u);
    EXPECT_EQ(Held(), globalsAtStart) << "global references made by the bridge and not deleted";
    // JNI allows very few calls while an exception is pending, and the thread's environment
    // outlives this bridge, so one left behind would upset a later test.
    EXPECT_FALSE(bridge.Env()->ExceptionCheck());
    EXPECT_EQ(jnitest::LiveStandIns(), 0) << "a stand-in object is still referenced";
  }
};

// The journal of a complete share. Objects are numbered in the order they are made, so the send
// intent is 1 and the chooser 2. The chooser's "new" line comes before the line of createChooser
// itself, which therefore has index 7 and not 6; the failure test below counts on these positions.
Lines ShareJournal() {
  return {
      "new Intent#1",
      "Intent#1.setAction(android.intent.action.SEND)",
      "Intent#1.setType(text/plain)",
      "Intent#1.putExtra(android.intent.extra.SUBJECT, String )",
      "Intent#1.putExtra(android.intent.extra.TEXT, String " + kBody + ")",
      "SDLActivity.getContext()",
      "new Intent#2",
      "Intent.createChooser(Intent#1, Share Via) = Intent#2",
      "Activity.startActivity(Intent#2)",
  };
}

TEST(JniShareTest, TheFrameworkSeesTheSendIntentAndTheChooserInOrder) {
  BridgeWorld w;
  auto& share = w.world.CreateObject("Share").AddComponent<helix::AndroidShare>();
  share.Share();
  EXPECT_EQ(jnitest::TakeJournal(), ShareJournal());
  w.ExpectNothingKept();
}

// Makes one call of the sequence throw per case and checks that the error names that call, that
// the journal stops there, and that the bridge let go of what it held so far. The second putExtra
// has no case of its own, since the throw is chosen by method name and hits the first one.
TEST(JniShareTest, AJavaExceptionAtAnyStepFailsTheShareAndLeavesNoReference) {
  struct Case {
    const char* call;
    std::size_t linesBefore;  // journal lines before the throwing call's own line
  } cases[] = {{"Intent.<init>", 0},        {"Intent.setAction", 1},       {"Intent.setType", 2},
               {"Intent.putExtra", 3},      {"SDLActivity.getContext", 5}, {"Intent.createChooser", 7},
               {"Activity.startActivity", 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    BridgeWorld w;
    auto& share = w.world.CreateObject("Share").AddComponent<helix::AndroidShare>();
    // Has to come after the BridgeWorld, whose constructor resets the journal and with it any call
    // chosen to throw.
    jnitest::ThrowOn(c.call);
    try {
      share.Share();
      // Records the failure without leaving the test, so the journal and reference checks below
      // still run when nothing was thrown.
      ADD_FAILURE() << "no failure";
    } catch (const JavaError& e) {
      // The message of the Java exception must survive into the C++ error, not just the fact that
      // something failed.
      EXPECT_NE(std::string(e.what()).find("stand-in failure in " + std::string(c.call)), std::string::npos)
          << e.what();
    }
    Lines all = ShareJournal();
    Lines expected(all.begin(), all.begin() + static_cast<long>(c.linesBefore + 1));
    EXPECT_EQ(jnitest::TakeJournal(), expected);
    w.ExpectNothingKept();
  }
}

TEST(JniShareTest, NoCurrentActivityIsAFailureToo) {
  BridgeWorld w(false);
  auto& share = w.world.CreateObject("Share").AddComponent<helix::AndroidShare>();
  EXPECT_THROW(share.Share(), JavaError);
  w.ExpectNothingKept();
}

// The journal of a complete restart; the alarm time is a parameter because it changes with each
// run. One counter numbers all kinds of objects, so the package manager is 1, the launch intent 2,
// the pending intent 3 and the alarm manager 4. The alarm line has index 7, which the failure test
// below relies on.
Lines RestartJournal(long long alarmAt) {
  return {
      "SDLActivity.getContext()",
      "Activity.getPackageManager() = PackageManager#1",
      "PackageManager#1.getLaunchIntentForPackage(com.helixstudio.helixdrop)",
      "new Intent#2",
      "Intent#2.setFlags(536870912)",
      "PendingIntent.getActivity(Activity, 0, Intent#2, 134217728) = PendingIntent#3",
      "Activity.getSystemService(alarm) = AlarmManager#4",
      "AlarmManager#4.set(1, " + std::to_string(alarmAt) + ", PendingIntent#3)",
      "Activity.finish()",
      "Process.myPid() = 4242",
      "Process.killProcess(4242)",
  };
}

// Milliseconds since the Unix epoch, the same scale as Java's wall clock, so the two can be
// compared directly.
long long WallMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

/// The alarm time of the restart's log line, or -1.
long long LoggedAlarm(engine::World& world) {
  // No valid alarm time is negative, so -1 can stand for "no such line". If several lines match,
  // the last one wins.
  long long at = -1;
  for (const auto& line : world.GetLog().TakeNew()) {
    const std::string prefix(helix::kAlarmLogPrefix);
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test. What follows the prefix has to be a number, or stoll throws and the test fails.
    if (line.level == engine::LogLevel::kError && line.text.rfind(prefix, 0) == 0)
      at = std::stoll(line.text.substr(prefix.size()));
  }
  return at;
}

TEST(JniRestartTest, AnRtcAlarmOneSecondAfterTheJavaClockThenFinishAndKill) {
  BridgeWorld w;
  // The Java clock is read somewhere between these two readings, so the alarm must lie between
  // them plus one second. With 5000 before and 5003 after, anything from 6000 to 6003 passes, and
  // no fixed tolerance is needed.
  long long before = WallMillis();
  helix::RestartAppThroughAlarm(w.world);
  long long after = WallMillis();
  long long at = LoggedAlarm(w.world);
  EXPECT_GE(at, before + 1000);
  EXPECT_LE(at, after + 1000);
  // The time comes from the log line and is looked for in the journal, which also proves that the
  // logged time is the one given to the alarm.
  EXPECT_EQ(jnitest::TakeJournal(), RestartJournal(at));
  w.ExpectNothingKept();
}

// Unlike the share, a restart that fails late has already had effects: an alarm that was set stays
// set when finish or a later call throws. Each case checks how far the sequence came and whether
// the log tells the same story.
TEST(JniRestartTest, AJavaExceptionAtAnyStepPassesOnWithEarlierStepsDone) {
  struct Case {
    const char* call;
    std::size_t linesBefore;
  } cases[] = {{"SDLActivity.getContext", 0},  {"Activity.getPackageManager", 1},
               {"PackageManager.getLaunchIntentForPackage", 2}, {"Intent.setFlags", 4},
               {"PendingIntent.getActivity", 5}, {"Activity.getSystemService", 6},
               {"AlarmManager.set", 7},        {"Activity.finish", 8},
               {"Process.myPid", 9},           {"Process.killProcess", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    BridgeWorld w;
    jnitest::ThrowOn(c.call);
    EXPECT_THROW(helix::RestartAppThroughAlarm(w.world), JavaError);
    long long at = LoggedAlarm(w.world);
    // Index 7 is the alarm call. When that call itself throws, its line is in the journal but no
    // alarm was set, so the comparison is strict: AlarmManager.set (7) expects no log line,
    // Activity.finish (8) expects one.
    bool alarmSet = c.linesBefore > 7;
    EXPECT_EQ(at >= 0, alarmSet) << "the log line follows a set alarm, and only that";
    Lines journal = jnitest::TakeJournal();
    // An assertion that ends the test, because the loop below uses these positions to index the
    // full journal and a longer one could run past its end.
    ASSERT_EQ(journal.size(), c.linesBefore + 1);
    Lines all = RestartJournal(at);
    for (std::size_t i = 0; i < journal.size(); ++i) {
      // When the alarm call throws there is no log line, so the expected text was built with -1
      // and cannot match the time in the journal.
      if (i == 7) continue;  // the alarm line holds that run's time
      EXPECT_EQ(journal[i], all[i]);
    }
    w.ExpectNothingKept();
  }
}

TEST(JniBridgeTest, MethodsAreChosenByNameArgumentKindsAndResult) {
  BridgeWorld w;
  engine::AndroidBridge& b = w.bridge;
  {
    // The scope gives up its kept handles at the closing brace, before the final check that no
    // handle is live.
    engine::JavaScope scope(b);
    JavaRef intent = scope.Keep(b.NewObject("android.content.Intent"));
    b.CallVoid(intent, "putExtra", {JavaArg::String("k"), JavaArg::String("v")});
    // Same name and argument count as the call above; only the kind of the second argument
    // differs. The journal shows which overload ran by printing "String v" or "int 3".
    b.CallVoid(intent, "putExtra", {JavaArg::String("k"), JavaArg::Int(3)});
    // setType hands back the intent itself: a new handle on the same object.
    JavaRef same = scope.Keep(b.CallObject(intent, "setType", {JavaArg::String("a/b")}));
    // Handles are compared by their own value, not by the Java object behind them, so two handles
    // on one object are unequal. The journal proves it is one object: setFlags through the second
    // handle is recorded on Intent#1.
    EXPECT_NE(same, intent);
    b.CallVoid(same, "setFlags", {JavaArg::Int(5)});
    JavaRef journal = scope.Keep(b.OpenClass("helix.jnitest.Journal"));
    // An object's handle is accepted where a class is wanted: the static field is looked up in the
    // class of the intent.
    EXPECT_EQ(b.StaticString(intent, "ACTION_SEND"), "android.intent.action.SEND");
    JavaRef notText = scope.Keep(b.StaticObject(journal, "NOT_TEXT"));
    EXPECT_NE(notText, JavaRef::kNone);
    // Taken before the failing calls below, so the comparison covers the successful calls alone.
    EXPECT_EQ(jnitest::TakeJournal(), (Lines{"new Intent#1", "Intent#1.putExtra(k, String v)",
                                             "Intent#1.putExtra(k, int 3)", "Intent#1.setType(a/b)",
                                             "Intent#1.setFlags(5)"}));

    // Calls the bridge itself has to refuse, whether in finding the class, choosing the method,
    // reading the field or resolving the handle. The lambdas capture the handles above by
    // reference, so they must run inside this block.
    struct Failing {
      const char* what;
      std::function<void()> call;
    } failing[] = {
        {"missing class", [&] { b.OpenClass("android.content.NoSuchThing"); }},
        {"bad class name", [&] { b.OpenClass("java/lang/String"); }},
        {"no plain constructor", [&] { b.NewObject("java.lang.Integer"); }},
        {"missing method", [&] { b.CallVoid(intent, "setNothing", {JavaArg::String("x")}); }},
        {"wrong argument kind", [&] { b.CallVoid(intent, "setFlags", {JavaArg::String("5")}); }},
        {"wrong argument count", [&] { b.CallVoid(intent, "setFlags"); }},
        {"wrong result kind", [&] { b.Call(intent, "setType", {JavaArg::String("t")}, JavaReturn::kLong); }},
        {"static called as instance", [&] { b.CallObject(intent, "createChooser", {JavaArg::Object(intent), JavaArg::String("t")}); }},
        {"instance called as static", [&] { b.CallStaticVoid(intent, "setType", {JavaArg::String("t")}); }},
        {"ambiguous overloads", [&] { b.CallStaticVoid(journal, "either", {JavaArg::String("t")}); }},
        {"missing field", [&] { b.StaticString(intent, "ACTION_NOTHING"); }},
        {"field not a String", [&] { b.StaticString(journal, "NOT_TEXT"); }},
        {"primitive field", [&] { b.StaticObject(journal, "NUMBER"); }},
        {"instance field", [&] { b.StaticString(journal, "instanceField"); }},
        {"unknown handle", [&] { b.CallVoid(static_cast<JavaRef>(999999), "toString"); }},
        {"text of a non-String", [&] { b.Text(intent); }},
    };
    for (const auto& f : failing) {
      SCOPED_TRACE(f.what);
      EXPECT_THROW(f.call(), JavaError);
      // Checked after each case, as a failed lookup in JNI raises a Java exception that would
      // otherwise spill into the next case.
      EXPECT_FALSE(w.bridge.Env()->ExceptionCheck());
    }
    // The four kept above: intent, same, journal and notText. A higher count means that one of the
    // failing calls left a handle behind.
    EXPECT_EQ(w.bridge.LiveHandles(), 4u);
  }
  w.ExpectNothingKept();
}

TEST(JniBridgeTest, TextOutsideTheBmpCrossesBothWaysIntact) {
  BridgeWorld w;
  engine::AndroidBridge& b = w.bridge;
  // Two characters of four UTF-8 bytes each. JNI's own string functions use modified UTF-8, which
  // writes such a character as two three-byte halves, so passing these bytes straight through them
  // would garble the text.
  const std::string text = "\xF0\x9F\x98\x80\xF0\x9D\x84\x9E";  // 😀𝄞
  {
    engine::JavaScope scope(b);
    JavaRef journal = scope.Keep(b.OpenClass("helix.jnitest.Journal"));
    // Java to C++ only. The echo below goes both ways, and its journal line shows what arrived on
    // the Java side.
    EXPECT_EQ(b.StaticString(journal, "NON_BMP"), text);
    JavaRef back = scope.Keep(b.CallStaticObject(journal, "echo", {JavaArg::String(text)}));
    EXPECT_EQ(b.Text(back), text);
    // Four UTF-16 units on the Java side: two surrogate pairs, not modified UTF-8's halves.
    EXPECT_EQ(b.Call(back, "length", {}, JavaReturn::kInt).number, 4);
    // The four units must pair up into two code points; four units that did not form pairs would
    // count as four.
    EXPECT_EQ(b.Call(back, "codePointCount", {JavaArg::Int(0), JavaArg::Int(4)}, JavaReturn::kInt).number, 2);
  }
  EXPECT_EQ(jnitest::TakeJournal(), Lines{"echo " + text});
  w.ExpectNothingKept();
}

TEST(JniBridgeTest, SystemLanguageAndVibrationThroughTheBridge) {
  BridgeWorld w;
  engine::AndroidBridge& b = w.bridge;
  // The default locale belongs to the whole VM, so the first pass remembers it and the end of the
  // test puts it back for the tests that follow.
  std::string original;
  for (const char* tag : {"ko-KR", "zh-Hant-TW", "pt-BR", "en-US"}) {
    SCOPED_TRACE(tag);
    engine::JavaScope scope(b);
    JavaRef localeClass = scope.Keep(b.OpenClass("java.util.Locale"));
    // True only in the first pass, before setDefault has run; reading it later would save one of
    // the test's own locales.
    if (original.empty()) {
      JavaRef current = scope.Keep(b.CallStaticObject(localeClass, "getDefault"));
      JavaRef currentTag = scope.Keep(b.CallObject(current, "toLanguageTag"));
      original = b.Text(currentTag);
    }
    JavaRef locale = scope.Keep(b.CallStaticObject(localeClass, "forLanguageTag", {JavaArg::String(tag)}));
    b.CallStaticVoid(localeClass, "setDefault", {JavaArg::Object(locale)});
    EXPECT_EQ(engine::SystemLanguageThroughBridge(b), engine::Platform::LanguageFromLocale(tag));
  }
  // The loop compares two computed values and would miss a mistake common to both, so one result
  // is pinned to a literal: the script part goes and the region stays.
  EXPECT_EQ(engine::Platform::LanguageFromLocale("zh-Hant-TW"), "zh-TW");
  {
    engine::JavaScope scope(b);
    JavaRef localeClass = scope.Keep(b.OpenClass("java.util.Locale"));
    JavaRef locale = scope.Keep(b.CallStaticObject(localeClass, "forLanguageTag", {JavaArg::String(original)}));
    b.CallStaticVoid(localeClass, "setDefault", {JavaArg::Object(locale)});
  }
  engine::VibrateThroughBridge(b, 40);
  EXPECT_EQ(jnitest::TakeJournal(), (Lines{"SDLActivity.getContext()",
                                           "Activity.getSystemService(vibrator) = Vibrator#1",
                                           "Vibrator#1.vibrate(40)"}));
  w.ExpectNothingKept();
}

// Checks how much input one replacement character stands for. In E2 82 followed by x, the two
// bytes of the unfinished sequence give a single U+FFFD and the x survives; F4 90 80 80 would
// decode to 0x110000, one past the last code point, and gives one for all four bytes.
TEST(Utf16Test, MalformedUtf8BecomesOneReplacementPerBrokenSequence) {
  struct Case {
    std::string in;
    std::u16string out;
  } cases[] = {
      {"abc", u"abc"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xC3", u"\uFFFD"},                  // cut short
      {"\xE2\x82x", u"\uFFFDx"},             // a continuation byte missing
      {"\xC0\xAF", u"\uFFFD"},              // overlong '/'
      {"\xED\xA0\x80", u"\uFFFD"},          // a surrogate written as UTF-8
      {"\xF4\x90\x80\x80", u"\uFFFD"},      // past U+10FFFF
      {"\x80z", u"\uFFFDz"},                // a stray continuation byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::jni::Utf8ToUtf16(c.in), c.out) << c.in;
  }
  EXPECT_EQ(engine::jni::Utf16ToUtf8(u"\U0001D11E"), "\xF0\x9D\x84\x9E");
  EXPECT_EQ(engine::jni::Utf16ToUtf8(std::u16string(1, u'\xD800') + u"x"), "\xEF\xBF\xBDx");
}

// ---- a framework class or method missing: each case runs in a child process (the test binary
// again) whose class path lacks it; a VM cannot unload a class once it has seen it ----

/// In a child process started by the two tests below only.
TEST(JniChild, TheSequencesThatNeedWhatIsMissingFailCleanly) {
  // The same variable gives the VM its class path, so its presence marks a child that runs over a
  // changed copy of the classes.
  if (!std::getenv("HELIX_JNI_CLASSPATH")) GTEST_SKIP() << "runs as a child process only";
  bool activity = std::getenv("HELIX_JNI_NO_ACTIVITY_CLASS") == nullptr;
  // The environment is the only channel from parent to child. The list names the sequences that
  // must fail; one that is not named must succeed in full. An empty reason would match any
  // message.
  std::string failing = std::getenv("HELIX_JNI_FAILING") ? std::getenv("HELIX_JNI_FAILING") : "";
  std::string reason = std::getenv("HELIX_JNI_REASON") ? std::getenv("HELIX_JNI_REASON") : "";
  auto expectFailure = [&](const std::function<void()>& run) {
    try {
      run();
      ADD_FAILURE() << "no failure";
    } catch (const JavaError& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
  };
  {
    // When the activity class is hidden, no current activity can be installed either, so the reset
    // is told to leave it out.
    BridgeWorld w(activity);
    auto& share = w.world.CreateObject("Share").AddComponent<helix::AndroidShare>();
    if (failing.find("share") != std::string::npos) {
      expectFailure([&] { share.Share(); });
      // Steps before the missing one may have run, but the share sheet itself must not have been
      // started.
      for (const auto& line : jnitest::TakeJournal())
        EXPECT_EQ(line.find("startActivity"), std::string::npos) << line;
    } else {
      EXPECT_NO_THROW(share.Share());
      jnitest::TakeJournal();
    }
    w.ExpectNothingKept();
  }
  {
    BridgeWorld w(activity);
    if (failing.find("restart") != std::string::npos) {
      expectFailure([&] { helix::RestartAppThroughAlarm(w.world); });
      // The process must not be killed after a failed step. With myPid missing, for instance,
      // finish has already run and the sequence still has to stop there.
      for (const auto& line : jnitest::TakeJournal())
        EXPECT_EQ(line.find("killProcess"), std::string::npos) << line;
    } else {
      EXPECT_NO_THROW(helix::RestartAppThroughAlarm(w.world));
      jnitest::TakeJournal();
    }
    w.ExpectNothingKept();
  }
}

namespace fs = std::filesystem;

/// The warnings -Xcheck:jni wrote in a log: every one is a JNI call made wrongly (an exception
/// left pending, a reference misused, too many local references).
int JniWarnings(const fs::path& log) {
  std::ifstream in(log);
  int warnings = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find("WARNING in native method") != std::string::npos || line.find("FATAL ERROR in native method") != std::string::npos)
      ++warnings;
  return warnings;
}

/// A copy of the compiled stand-ins for one case, removed when it goes.
struct ClassCopy {
  fs::path dir;
  explicit ClassCopy(const std::string& label) {
    // The process id keeps parallel test runs apart and the label keeps the cases of one run
    // apart. A folder left by an earlier process with the same id is cleared first.
    dir = fs::temp_directory_path() / ("helix-jni-" + std::to_string(::getpid()) + "-" + label);
    fs::remove_all(dir);
    fs::copy(HELIX_JNI_CLASSES, dir, fs::copy_options::recursive);
  }
  ~ClassCopy() { fs::remove_all(dir); }
  /// Runs the child test over this copy; its exit status (0: every expectation held).
  int RunChild(const std::string& failing, const std::string& reason, bool noActivity) const {
    // Beside the folder and not in it, so the log outlives this object and can be read after a
    // failure.
    std::string log = dir.string() + ".log";
    // Variables written before the command are set for the child alone. The values stand in single
    // quotes and must not contain one. The path of this binary is resolved here, since inside the
    // shell /proc/self/exe would mean the shell.
    std::string command = "HELIX_JNI_CLASSPATH='" + dir.string() + "' HELIX_JNI_FAILING='" + failing +
                          "' HELIX_JNI_REASON='" + reason + "' " +
                          (noActivity ? "HELIX_JNI_NO_ACTIVITY_CLASS=1 " : "") +
                          fs::read_symlink("/proc/self/exe").string() +
                          " --gtest_filter=JniChild.* > '" + log + "' 2>&1";
    // This is a wait status and not an exit code: a child that exits with 1 shows up as 256. Only
    // zero is read as success.
    int status = std::system(command.c_str());
    if (status == 0 && JniWarnings(log) == 0) fs::remove(log);
    // A child that passed but drew warnings returns their number, so the caller sees a failure. If
    // the log was just removed, this second count finds no file to read and gives 0.
    return status == 0 ? JniWarnings(log) : status;
  }
};

/// Renames method `name` wherever a class file of `dir` names it (its constant-pool entry, same
/// length, so the class stays valid): as if the framework had no such method.
int RenameMethod(const fs::path& dir, const std::string& name) {
  // Only the last letter changes, so the length stays right: getContext becomes getContexQ. A name
  // that already ends in Q gets an R, so the result differs from the original in either case.
  std::string renamed = name.substr(0, name.size() - 1) + (name.back() == 'Q' ? 'R' : 'Q');
  // A text entry is a tag byte of 1, a two-byte length with the high byte first, and the
  // characters. Including the length makes the match exact: "set" is searched with length 3 and
  // does not hit setAction, which has length 9.
  std::string entry = std::string("\x01") + static_cast<char>(name.size() >> 8) +
                      static_cast<char>(name.size() & 0xFF) + name;
  int changed = 0;
  for (const auto& file : fs::recursive_directory_iterator(dir)) {
    if (file.path().extension() != ".class") continue;
    std::ostringstream read;
    read << std::ifstream(file.path(), std::ios::binary).rdbuf();
    std::string bytes = read.str();
    bool touched = false;
    for (auto at = bytes.find(entry); at != std::string::npos; at = bytes.find(entry, at + 1)) {
      // Skips the tag and the two length bytes, which stay as they are.
      bytes.replace(at + 3, name.size(), renamed);
      touched = true;
      ++changed;
    }
    if (touched) std::ofstream(file.path(), std::ios::binary | std::ios::trunc) << bytes;
  }
  return changed;
}

TEST(JniCheckTest, TheVmsOwnJniCheckFindsNoMisuse) {
  // The suites above again in a child process, whose output is searched for the VM's reports.
  fs::path log = fs::temp_directory_path() / ("helix-jni-check-" + std::to_string(::getpid()) + ".log");
  // The filter must not take in this suite, or each child would start another one.
  std::string command = fs::read_symlink("/proc/self/exe").string() +
                        " --gtest_filter='JniShareTest.*:JniRestartTest.*:JniBridgeTest.*' > '" +
                        log.string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << "see " << log.string();
  // The VM only prints its reports and carries on, so a child can exit with 0 and still have
  // misused JNI.
  EXPECT_EQ(JniWarnings(log), 0) << "see " << log.string();
  if (!HasFailure()) fs::remove(log);
}

TEST(JniMissingTest, AMissingClassFailsTheSequencesThatNeedIt) {
  struct Case {
    const char* hidden;
    const char* failing;
  } cases[] = {{"android/content/Intent", "share restart"},
               {"org/libsdl/app/SDLActivity", "share restart"},
               {"android/app/PendingIntent", "restart"},
               {"android/os/Process", "restart"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hidden);
    ClassCopy copy(fs::path(c.hidden).filename().string());
    // Removing a file that is not there returns false, so a mistyped class name ends the test here
    // and does not pass as a hidden class.
    ASSERT_TRUE(fs::remove(copy.dir / (std::string(c.hidden) + ".class")));
    bool noActivity = std::string(c.hidden) == "org/libsdl/app/SDLActivity";
    // The test's activity goes together with SDLActivity, and the child is told to start without
    // one.
    if (noActivity) fs::remove(copy.dir / "helix/jnitest/TestActivity.class");
    EXPECT_EQ(copy.RunChild(c.failing, "NoClassDefFoundError", noActivity), 0)
        << "see " << copy.dir.string() << ".log";
  }
}

// Each case spoils one method name in a fresh copy of the classes, where the class itself still
// loads, so the failure has to come from the method lookup and its message must contain "no
// public". As putExtra is one name, both of its overloads vanish together.
TEST(JniMissingTest, AMissingMethodAtAnyStepFailsItsSequence) {
  struct Case {
    const char* method;
    const char* failing;
  } cases[] = {{"getContext", "share restart"},     {"setAction", "share"},
               {"setType", "share"},                {"putExtra", "share"},
               {"createChooser", "share"},          {"startActivity", "share"},
               {"getPackageManager", "restart"},    {"getLaunchIntentForPackage", "restart"},
               {"setFlags", "restart"},             {"getActivity", "restart"},
               {"getSystemService", "restart"},     {"set", "restart"},
               {"finish", "restart"},               {"myPid", "restart"},
               {"killProcess", "restart"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    ClassCopy copy(c.method);
    // At least one class must have held the name; otherwise the child would run over unchanged
    // classes and prove nothing.
    ASSERT_GT(RenameMethod(copy.dir, c.method), 0);
    EXPECT_EQ(copy.RunChild(c.failing, "no public", false), 0) << "see " << copy.dir.string() << ".log";
  }
}

}  // namespace
