#pragma once
// Device and application facilities: system language, running platform, application identity,
// web pages, quitting, screen settings, and the background/return reports.
//
// The headless backend keeps everything in memory and records what the game asked for; the
// windowed backend reads and acts on the real desktop (and, on a phone, the Android side).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AndroidBridge;

enum class RuntimePlatform { kDesktop, kAndroid };

class Platform {
 public:
  /// The application identifier (the Android package name on a phone).
  static constexpr std::string_view kApplicationId = "com.helixstudio.helixdrop";

  /// The system language as a lower-case BCP 47-ish code ("en", "ko", "zh-TW", ...).
  const std::string& SystemLanguage() const { return systemLanguage_; }
  void SetSystemLanguage(std::string_view code) { systemLanguage_ = code; }
  /// The language code from a POSIX locale string such as "de_DE.UTF-8" ("de") or a BCP 47 tag
  /// such as Java's Locale.toLanguageTag() gives ("zh-Hant-HK"), keeping the script for Chinese
  /// ("zh-CN", "zh-TW", from a region or a script subtag); "C", "POSIX" and "und" give "en", the
  /// withdrawn "iw" and "in" give "he" and "id".
  static std::string LanguageFromLocale(std::string_view locale);
  /// The first of LC_ALL, LC_MESSAGES and LANG that is set, unless LANGUAGE (the desktop's list
  /// of preferred languages) names one first under a locale other than C.
  static std::string LanguageFromEnvironment();

  RuntimePlatform Running() const { return running_; }
  bool IsAndroid() const { return running_ == RuntimePlatform::kAndroid; }
  void SetRunning(RuntimePlatform platform) { running_ = platform; }
  /// True where the player has a back key: on Android, and wherever the backend says it gives
  /// one (a page, whose back button and back gesture stand for it).
  bool HasBackKey() const { return IsAndroid() || backKey_; }
  /// Backend hook: this backend delivers a back key.
  void SetBackKey(bool has) { backKey_ = has; }

  /// Asks the system to open a web page. Only http and https addresses are passed on.
  void OpenURL(std::string_view url);
  /// Pages kept in the record at least; past twice this the oldest go.
  static constexpr std::size_t kKeptUrls = 64;
  /// The last kKeptUrls to 2 × kKeptUrls pages asked for, in order.
  const std::vector<std::string>& OpenedURLs() const { return openedUrls_; }

  /// Asks the application to quit at the end of the frame.
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  /// Asks the application to quit at the end of the frame and start again as it was started (the
  /// desktop program runs anew with the same options, the page reloads).
  void Restart() {
    quitRequested_ = true;
    restartRequested_ = true;
  }
  /// True once Restart() was asked for: the quit is to be followed by a new start.
  bool RestartRequested() const { return restartRequested_; }

  /// The screen never dims or sleeps while the game runs.
  void SetNeverSleep(bool never) { neverSleep_ = never; }
  bool NeverSleep() const { return neverSleep_; }
  /// The resolution and full-screen request of the game's screen set-up. On desktop a portrait
  /// frame of this size is fitted to the display.
  void SetResolution(int width, int height, bool fullScreen);
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool FullScreen() const { return fullScreen_; }

  /// Backend hook: the application goes to the background (true) or comes back (false). The
  /// report reaches components in the next frame's event step.
  /// At most kMaxPendingPause reports wait; older ones go (the latest decides where the game is).
  void ReportPause(bool paused);
  static constexpr std::size_t kMaxPendingPause = 64;
  /// Reports waiting for the next frame; the world takes them.
  std::vector<bool> TakePauseReports();
  bool InBackground() const { return inBackground_; }

  /// Backend hook that really opens a page (the headless backend records only); false when the
  /// page cannot be opened at once (refused, no browser), which OpenURL reports as a failure.
  using UrlOpener = bool (*)(const std::string& url);
  void SetUrlOpener(UrlOpener opener) { urlOpener_ = opener; }
  /// Backend hook: a page asked for could not be opened (no browser, refused, no network),
  /// possibly some frames after it was asked for.
  void ReportPageFailed(std::string_view url);
  /// The pages that could not be opened since the last call, oldest first (the latest
  /// kKeptUrls).
  std::vector<std::string> TakeFailedPages();

  /// The bridge to the Android side, or nullptr (desktop, the headless runner). Set by the
  /// backend; the bridge must outlive every later use of the platform.
  AndroidBridge* Bridge() const { return bridge_; }
  void SetBridge(AndroidBridge* bridge) { bridge_ = bridge; }

  /// Puts UTF-8 text on the system clipboard (recorded; the windowed backend also writes it).
  void SetClipboardText(std::string_view text);
  /// The text last put on the clipboard through SetClipboardText ("" before any).
  const std::string& ClipboardText() const { return clipboard_; }
  /// Backend hook that really writes the clipboard.
  using ClipboardWriter = void (*)(const std::string& text);
  void SetClipboardWriter(ClipboardWriter writer) { clipboardWriter_ = writer; }

  /// True where the game can buzz the device: on Android, and wherever the backend has a
  /// vibrator (a page whose browser offers one).
  bool CanVibrate() const { return IsAndroid() || vibrator_ != nullptr; }
  /// A short vibration of `milliseconds` (1 to 5000; others are ignored). Nothing happens on
  /// desktop; a phone's backend vibrates. Every request is recorded.
  void Vibrate(int milliseconds);
  /// Vibrations kept for TakeVibrations at most; older ones go.
  static constexpr std::size_t kKeptVibrations = 64;
  /// Vibrations asked for since the last call (the latest kKeptVibrations), in milliseconds,
  /// oldest first.
  std::vector<int> TakeVibrations();
  /// Backend hook that really vibrates; a context pointer is handed back to it.
  using Vibrator = void (*)(void* context, int milliseconds);
  void SetVibrator(Vibrator vibrator, void* context) {
    vibrator_ = vibrator;
    vibratorContext_ = context;
  }

 private:
  std::string systemLanguage_ = "en";
  RuntimePlatform running_ = RuntimePlatform::kDesktop;
  bool backKey_ = false;
  std::vector<std::string> openedUrls_;
  std::vector<std::string> failedPages_;
  bool quitRequested_ = false;
  bool restartRequested_ = false;
  bool neverSleep_ = false;
  int width_ = 1080;
  int height_ = 1920;
  bool fullScreen_ = false;
  bool inBackground_ = false;
  std::vector<bool> pendingPause_;
  UrlOpener urlOpener_ = nullptr;
  AndroidBridge* bridge_ = nullptr;
  std::string clipboard_;
  ClipboardWriter clipboardWriter_ = nullptr;
  std::vector<int> vibrations_;
  Vibrator vibrator_ = nullptr;
  void* vibratorContext_ = nullptr;
};

}  // namespace engine
