#pragma once
// The notice that a page of the menu could not be opened (no browser, refused, no network): each
// frame it takes the pages the platform could not open, and when there are any it says so for
// two seconds, in the display language (the menu's localisation sets the text).
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "services/Notice.h"

namespace helix {

class PageNotice : public engine::ComponentOf<PageNotice> {
 public:
  /// The notice's object name.
  static constexpr std::string_view kName = "PageNotice";
  /// What the notice says as built, and the BCP 47 tag of its language.
  static constexpr std::string_view kText = "This page could not be opened";
  std::string noticeText{kText};
  std::string noticeLanguage;

  /// Forgets failures from before this menu: they were for another screen's time.
  void OnStart() override;
  void OnFrame() override;

 private:
  Notice notice_{kName};
};

}  // namespace helix
