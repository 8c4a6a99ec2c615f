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
  if (lang == "zh" && sep != std::string_view::npos) {
    std::string region;
    for (char c : locale.substr(sep + 1))
      region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Traditional script regions; everything else reads as simplified.
    bool traditional = region == "TW" || region == "HK" || region == "MO" || region == "HANT";
    return traditional ? "zh-TW" : "zh-CN";
  }
  return lang;
}

std::string Platform::LanguageFromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) return LanguageFromLocale(value);
  }
  return "en";
}

void Platform::OpenURL(std::string_view url) {
  // Only web pages leave the game; anything else (file:, intent:, javascript:) is refused.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return;
  openedUrls_.emplace_back(url);
  if (urlOpener_) urlOpener_(openedUrls_.back());
  if (openedUrls_.size() > 2 * kKeptUrls)
    openedUrls_.erase(openedUrls_.begin(),
                      openedUrls_.end() - static_cast<std::ptrdiff_t>(kKeptUrls));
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

}  // namespace engine
