#pragma once
// The game's thirty display languages and how one is chosen: the player's stored pick
// ("LanguageStats" 1 to 30) or, with 0 stored, the device's language. Both screens decide the
// same way through DisplayLanguage().
#include <array>
#include <optional>
#include <string_view>

namespace helix {

struct LanguageInfo {
  int number;                  ///< 1 to 30, the value stored under "LanguageStats"
  std::string_view english;    ///< "Serbo-Croatian"
  std::string_view columnKey;  ///< the string tables' column ("zh-rcn")
  std::string_view nativeName; ///< the name as its speakers write it, for its button
  std::string_view fontTag;    ///< BCP 47 tag the text layer picks faces by ("zh-CN")
  bool rightToLeft = false;    ///< written right to left (Arabic, Hebrew): screens are mirrored
};

/// The language table in number order: kLanguages[k - 1] is language k.
extern const std::array<LanguageInfo, 30> kLanguages;

/// Language k (1 to 30), or nullptr for any other number.
const LanguageInfo* LanguageByNumber(int number);

/// What the device's language means to the game.
struct SystemLanguageChoice {
  enum Kind {
    kSelects,     ///< one of the table's languages (`number`)
    kKnownOther,  ///< a language the game knows but has no texts for: nothing is selected
    kUnknown,     ///< a language not recognised at all: English is selected
  } kind = kUnknown;
  int number = 0;
};

/// Maps a device language ("ko", "de_DE.UTF-8", "zh-Hant-HK", "nb", "iw") to the game's choice.
/// No device language selects Hindi.
SystemLanguageChoice MapSystemLanguage(std::string_view code);

/// The display language for a stored "LanguageStats" and the device's language: 1 to 30 picks
/// that language, 0 follows the device, anything else selects nothing (nullopt).
std::optional<int> DisplayLanguage(int languageStats, std::string_view systemLanguage);

/// The language picked on the menu ("LanguageStats" 1 to 30) when it is shown instead of what
/// `systemLanguage` alone would show; nullptr when nothing is picked or the two agree.
const LanguageInfo* PickShownInstead(int languageStats, std::string_view systemLanguage);

}  // namespace helix
