#pragma once
// A private X server (Xvfb) for graphical tests and the windowed benchmark: started on a free
// display number, stopped with the object.
#include <sys/types.h>
#include <memory>
#include <string>

namespace testing_support {

class Xvfb {
 public:
  /// True when the Xvfb program can be found on PATH.
  static bool Installed();
  /// Starts a server with one `width` × `height` × 24 screen; null with a reason in `error`.
  static std::unique_ptr<Xvfb> Start(int width, int height, std::string& error);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  /// The display name to put in DISPLAY (":N").
  const std::string& Display() const { return display_; }

 private:
  Xvfb() = default;
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace testing_support
