#pragma once
// SDL itself: started with the hints the game wants, stopped when the session goes.
#include <string>

namespace engine {

class SdlSession {
 public:
  /// Starts SDL's video and events (and the sensors where there are any).
  SdlSession();
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

  /// False when SDL's video could not start; Error() says why.
  bool Ok() const { return ok_; }
  /// Why SDL could not start (empty when it did).
  const std::string& Error() const { return error_; }

 private:
  bool ok_ = false;
  std::string error_;
};

}  // namespace engine
