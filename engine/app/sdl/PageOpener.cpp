/*
 * Opens web pages without making the caller wait for the network. Open() leaves the slow part to a
 * detached thread, which looks the host up and, on desktop Linux, then runs the desktop's opener;
 * on other systems SDL has already taken the page before the thread starts. Failures go onto a
 * mutex-guarded list that TakeFailed() empties.
 */
#include "engine/app/sdl/PageOpener.h"

#include <SDL.h>
#include <fcntl.h>
#include <netdb.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace engine {

namespace {

bool HostFound(const std::string& url) {
  std::string host = HostOf(url);
  if (host.empty()) return false;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return false;
  freeaddrinfo(found);
  return true;
}

#if defined(__linux__) && !defined(__ANDROID__)
// The desktop's own opener, waited for: it says when it finds nothing to show the page with.
bool OpenWithXdgOpen(const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard streams go to /dev/null, so what the opener prints stays out of the
  // game's terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string program = "xdg-open", page = url;
  char* argv[] = {program.data(), page.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  auto start = std::chrono::steady_clock::now();
  int status = 0;
  // A signal can interrupt the wait, so it is repeated; collecting the child also keeps it from
  // staying behind as a zombie.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // An exit status of 3 after one second is a failure, but after twelve seconds it counts as
  // opened.
  bool late = std::chrono::steady_clock::now() - start >
              std::chrono::seconds(PageOpener::kVerdictSeconds);
  return late || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
#endif

}  // namespace

std::string HostOf(const std::string& url) {
  std::size_t start = url.find("://");
  if (start == std::string::npos) return {};
  start += 3;
  std::size_t end = url.find_first_of("/?#", start);
  std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // user:password@host:port, or [an IPv6 address]:port
  if (std::size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
  // In "[::1]:80" the closing bracket is at index 4, so 3 characters from index 1 give "::1";
  // cutting at the first colon would leave nothing useful.
  if (!host.empty() && host[0] == '[') return host.substr(1, host.find(']') - 1);
  return host.substr(0, host.find(':'));
}

PageOpener::PageOpener() : failures_(std::make_shared<Failures>()) {}

PageOpener::~PageOpener() = default;

bool PageOpener::Open(const std::string& url) {
#if !defined(__linux__) || defined(__ANDROID__)
  // The system's own way (an intent on a phone) answers at once.
  if (SDL_OpenURL(url.c_str()) != 0) return false;
  bool launch = false;
#else
  bool launch = true;
#endif
  // The thread holds its own share of the list instead of `this`, so it can still report after the
  // opener is destroyed.
  std::shared_ptr<Failures> failures = failures_;
  std::thread([failures, url, launch] {
    // Where SDL took the page already, a failed lookup still reports it as failed.
    bool ok = HostFound(url);
#if defined(__linux__) && !defined(__ANDROID__)
    // Without a network there is nothing to show: no browser is started for it.
    if (ok && launch) ok = OpenWithXdgOpen(url);
#else
    (void)launch;
#endif
    if (ok) return;
    std::lock_guard<std::mutex> lock(failures->mutex);
    failures->urls.push_back(url);
  }).detach();
  return true;
}

std::vector<std::string> PageOpener::TakeFailed() {
  std::lock_guard<std::mutex> lock(failures_->mutex);
  std::vector<std::string> out;
  out.swap(failures_->urls);
  return out;
}

}  // namespace engine
