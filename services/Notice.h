#pragma once
// The menu's short notices (the share link copied, a page that could not be opened): a pill over
// the title, above everything else on screen, that fades out over the last half of its two
// seconds.
#include <string>
#include <string_view>

#include "engine/scene/Handle.h"

namespace engine {
class World;
}

namespace helix {

class Notice {
 public:
  /// How long a notice stands before it has faded out, in seconds of real time.
  static constexpr float kSeconds = 2.0f;

  /// A notice whose object is named `name` (its label `name` + "Label").
  explicit Notice(std::string_view name) : name_(name) {}

  /// Shows `text` in `language` (a BCP 47 tag) for kSeconds, making the notice in the scene
  /// being played on first use.
  void Show(engine::World& world, std::string_view text, std::string_view language);
  /// One frame of real time: the fade, and the notice's end.
  void Step(engine::World& world);

 private:
  std::string name_;
  engine::ObjectRef object_;
  float left_ = 0;
};

}  // namespace helix
