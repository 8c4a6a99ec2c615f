#pragma once
// The share button: on a phone, the system's app chooser for the store link; on desktop, the
// link goes to the clipboard and a short notice says so.
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/Settings.h"
#include "services/Notice.h"

namespace engine {
class AndroidBridge;
}

namespace helix {

class AndroidShare : public engine::ComponentOf<AndroidShare> {
 public:
  /// The message subject.
  static constexpr std::string_view subject = "";
  /// The message text: the store page of the maker's apps.
  static constexpr std::string_view body = settings::kShareText;
  /// The chooser's title.
  static constexpr std::string_view kChooserTitle = "Share Via";
  /// The desktop notice, and how long it stands before it has faded out.
  static constexpr std::string_view kCopiedNotice = "Link copied";
  static constexpr float kNoticeSeconds = Notice::kSeconds;
  /// The notice's object name.
  static constexpr std::string_view kNoticeName = "ShareNotice";
  /// What the notice says, and the BCP 47 tag of its language (the menu's localisation sets both).
  std::string noticeText{kCopiedNotice};
  std::string noticeLanguage;

  /// Opens the chooser through the Android bridge; a failing call releases every handle opened
  /// so far and throws. Without a bridge: copies `body` to the clipboard and shows the notice.
  void Share();
  /// The same for another text (a link to a recorded run): a second share text beside the
  /// rules' own, which Share() keeps to.
  void ShareText(std::string_view text);

  void OnFrame() override;

 private:
  void ShareThroughBridge(engine::AndroidBridge& bridge, std::string_view text);
  void ShowCopiedNotice();

  Notice notice_{kNoticeName};
};

}  // namespace helix
