#pragma once
// Web pages the game opens on a desktop or a phone, and the ones that could not be opened: the
// page's host must be found (it is not when there is no network, or for an address that is no
// one's), and the system must take the page (a desktop's xdg-open must find a browser, a phone
// an app for it). The search and the desktop's opener run beside the game, so a slow network
// never holds up a frame; the pages that failed are collected for the main thread.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class PageOpener {
 public:
  PageOpener();
  ~PageOpener();
  PageOpener(const PageOpener&) = delete;
  PageOpener& operator=(const PageOpener&) = delete;

  /// Starts opening `url` (an http or https address); returns at once. False when it is known
  /// at once that it cannot be opened.
  bool Open(const std::string& url);
  /// The pages found since the last call to be impossible to open, oldest first.
  std::vector<std::string> TakeFailed();

  /// An opener's time to say it failed: a browser still running after it opened the page (its
  /// first window, say) has succeeded.
  static constexpr int kVerdictSeconds = 10;

 private:
  // Shared with the workers, which may outlive the opener at the program's end.
  struct Failures {
    std::mutex mutex;
    std::vector<std::string> urls;
  };
  std::shared_ptr<Failures> failures_;
};

/// The host part of an http or https address ("example.com" of "https://example.com:8080/a").
std::string HostOf(const std::string& url);

}  // namespace engine
