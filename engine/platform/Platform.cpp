#include "engine/platform/Platform.h"

#include <cctype>
#include <cstdlib>

namespace engine {

std::string Platform::LanguageFromLocale(std::string_view locale) {
  // "de_DE.UTF-8@euro" -> language "de", region "DE".
  auto cut = locale.find_first_of(".@");
  if (cut != std::string_view::npos) locale = locale.substr(0, cut);
  if (locale.empty() || locale == "C" || locale == "POSIX") return "en";
  auto sep = locale.find_first_of("_-");
  std::string lang;
  for (char c : locale.substr(0, sep)) lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lang.empty() || lang == "und") return "en";
  // Java still spells a few languages with their withdrawn codes.
  if (lang == "iw") return "he";
  if (lang == "in") return "id";
  if (lang == "zh" && sep != std::string_view::npos) {
    // "zh_TW", "zh-Hant", "zh_Hant_TW", "zh-Hans-HK": the script decides when it is given, else
    // the region's usual script; everything else reads as simplified.
    std::string rest;
    for (char c : locale.substr(sep + 1))
      rest += static_cast<char>(std::toupper(static_cast<unsigned char>(c == '_' ? '-' : c)));
    rest = "-" + rest + "-";
    bool traditional = rest.find("-HANT-") != std::string::npos ||
                       (rest.find("-HANS-") == std::string::npos &&
                        (rest.find("-TW-") != std::string::npos || rest.find("-HK-") != std::string::npos ||
                         rest.find("-MO-") != std::string::npos));
    return traditional ? "zh-TW" : "zh-CN";
  }
  return lang;
}

std::string Platform::LanguageFromEnvironment() {
  std::string_view locale;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  // LANGUAGE, the desktop's list of preferred languages, comes first, but only under a real
  // locale: under C every desktop program ignores it.
  bool plain = locale.empty() || locale == "C" || locale.rfind("C.", 0) == 0 || locale == "POSIX";
  const char* preferred = std::getenv("LANGUAGE");
  if (preferred && *preferred && !plain) {
    std::string_view list = preferred;
    std::string_view first = list.substr(0, list.find(':'));
    if (!first.empty()) return LanguageFromLocale(first);
  }
  return locale.empty() ? "en" : LanguageFromLocale(locale);
}

void Platform::OpenURL(std::string_view url) {
  // Only web pages leave the game; anything else (file:, intent:, javascript:) is refused.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return;
  openedUrls_.emplace_back(url);
  if (urlOpener_ && !urlOpener_(openedUrls_.back())) ReportPageFailed(url);
  if (openedUrls_.size() > 2 * kKeptUrls)
    openedUrls_.erase(openedUrls_.begin(),
                      openedUrls_.end() - static_cast<std::ptrdiff_t>(kKeptUrls));
}

void Platform::ReportPageFailed(std::string_view url) {
  failedPages_.emplace_back(url);
  if (failedPages_.size() > kKeptUrls) failedPages_.erase(failedPages_.begin());
}

std::vector<std::string> Platform::TakeFailedPages() {
  std::vector<std::string> out;
  out.swap(failedPages_);
  return out;
}

void Platform::ReportPause(bool paused) {
  pendingPause_.push_back(paused);
  if (pendingPause_.size() > kMaxPendingPause) pendingPause_.erase(pendingPause_.begin());
}

void Platform::SetResolution(int width, int height, bool fullScreen) {
  width_ = width;
  height_ = height;
  fullScreen_ = fullScreen;
}

std::vector<bool> Platform::TakePauseReports() {
  std::vector<bool> out;
  out.swap(pendingPause_);
  if (!out.empty()) inBackground_ = out.back();
  return out;
}

void Platform::SetClipboardText(std::string_view text) {
  clipboard_ = text;
  if (clipboardWriter_) clipboardWriter_(clipboard_);
}

void Platform::Vibrate(int milliseconds) {
  // A runaway request must not buzz the phone for minutes.
  if (milliseconds < 1 || milliseconds > 5000) return;
  vibrations_.push_back(milliseconds);
  // Only the runner's dumps take these; a windowed session keeps the latest few.
  if (vibrations_.size() > kKeptVibrations) vibrations_.erase(vibrations_.begin());
  if (vibrator_) vibrator_(vibratorContext_, milliseconds);
}

std::vector<int> Platform::TakeVibrations() {
  std::vector<int> out;
  out.swap(vibrations_);
  return out;
}

}  // namespace engine
