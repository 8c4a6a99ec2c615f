// The phone's language and vibrator through the Android bridge, and the platform's records of
// vibration and clipboard requests.
#include <gtest/gtest.h>

#include "engine/platform/AndroidDevice.h"
#include "engine/platform/Platform.h"
#include "support/FakeAndroidBridge.h"

namespace {

TEST(AndroidDeviceTest, LanguageAndVibrationReleaseEveryHandleWhateverHappens) {
  testing_support::FakeAndroidBridge bridge;
  EXPECT_EQ(engine::SystemLanguageThroughBridge(bridge), "text#3");  // the fake's tag text
  engine::VibrateThroughBridge(bridge, 40);
  EXPECT_EQ(bridge.Lines("call #6.vibrate"), std::vector<std::string>{"call #6.vibrate(40L)"});
  EXPECT_TRUE(bridge.Live().empty());
  EXPECT_TRUE(bridge.releaseFaults.empty());
  for (const char* failing : {"java.util.Locale", "getDefault", "toLanguageTag", "text", "host",
                              "activity", "getSystemService", "vibrate"}) {
    SCOPED_TRACE(failing);
    // A fresh bridge for each name, so handles or faults left by one failure cannot show up in the
    // next.
    testing_support::FakeAndroidBridge b;
    b.failOnName = failing;
    // Some names belong to the language call and others to the vibration, so both run in one
    // block: whichever meets the failing name throws and ends it.
    EXPECT_THROW(
        {
          engine::SystemLanguageThroughBridge(b);
          engine::VibrateThroughBridge(b, 40);
        },
        engine::JavaError);
    EXPECT_TRUE(b.Live().empty());
    EXPECT_TRUE(b.releaseFaults.empty());
  }
}

TEST(PlatformTest, VibrationsAndTheClipboardAreRecorded) {
  engine::Platform platform;
  // Durations outside 1 to 5000 ms are dropped, not clamped: 0, -5 and 5001 leave no entry, while
  // both limits do.
  for (int ms : {40, 0, -5, 5001, 5000, 1}) platform.Vibrate(ms);
  EXPECT_EQ(platform.TakeVibrations(), (std::vector<int>{40, 5000, 1}));
  EXPECT_TRUE(platform.TakeVibrations().empty());
  static int buzzed = 0;
  // The lambda captures nothing, so the total travels through the context pointer; 30 also shows
  // that the earlier vibrations are not replayed.
  platform.SetVibrator([](void* context, int ms) { *static_cast<int*>(context) += ms; }, &buzzed);
  platform.Vibrate(30);
  EXPECT_EQ(buzzed, 30);
  platform.SetClipboardText("https://example.com/\xF0\x9F\x98\x80");
  EXPECT_EQ(platform.ClipboardText(), "https://example.com/\xF0\x9F\x98\x80");
}

}  // namespace
