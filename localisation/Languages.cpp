/*
 * Holds the language table and the rules that turn a stored pick and a device language code into
 * one of its rows. DisplayLanguage lets a valid pick win and asks MapSystemLanguage only when 0 is
 * stored; that function splits the code into lower-case subtags and matches the first against the
 * aliases, with Chinese decided by the later subtags. PickShownInstead runs the same rule with 0
 * to learn what the device alone would show.
 */
#include "localisation/Languages.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace helix {

// The rows must stay in number order without gaps, because lookup is by index. The aliases and
// ChineseNumber hold these numbers as literals, so renumbering a row means changing them too.
const std::array<LanguageInfo, 30> kLanguages = {{
    {1, "English", "en", "English", "en"},
    {2, "Japanese", "ja", "日本語", "ja"},
    {3, "Korean", "ko", "한국어", "ko"},
    {4, "Arabic", "ar", "العربية", "ar", true},
    {5, "Czech", "cs", "Čeština", "cs"},
    {6, "Danish", "da", "Dansk", "da"},
    {7, "German", "de", "Deutsch", "de"},
    {8, "Greek", "el", "Ελληνικά", "el"},
    {9, "Spanish", "es", "Español", "es"},
    {10, "Finnish", "fi", "Suomi", "fi"},
    {11, "French", "fr", "Français", "fr"},
    {12, "Hebrew", "he", "עברית", "he", true},
    {13, "Hindi", "hi", "हिन्दी", "hi"},
    {14, "Serbo-Croatian", "hr", "Hrvatski/Srpskohrvatski", "hr"},
    {15, "Hungarian", "hu", "Magyar", "hu"},
    {16, "Indonesian", "id", "Bahasa Indonesia", "id"},
    {17, "Italian", "it", "Italiano", "it"},
    {18, "Dutch", "nl", "Nederlands", "nl"},
    {19, "Norwegian", "no", "Norsk", "nb"},
    {20, "Polish", "pl", "Polski", "pl"},
    {21, "Portuguese", "pt", "Português", "pt"},
    {22, "Romanian", "ro", "Română", "ro"},
    {23, "Russian", "ru", "Русский", "ru"},
    {24, "Slovak", "sk", "Slovenčina", "sk"},
    {25, "Swedish", "sv", "Svenska", "sv"},
    {26, "Thai", "th", "ไทย", "th"},
    {27, "Turkish", "tr", "Türkçe", "tr"},
    {28, "Vietnamese", "vi", "Tiếng Việt", "vi"},
    {29, "Chinese (Simplified)", "zh-rcn", "简体中文", "zh-CN"},
    {30, "Chinese (Traditional)", "zh-rtw", "繁體中文", "zh-TW"},
}};

const LanguageInfo* LanguageByNumber(int number) {
  if (number < 1 || number > static_cast<int>(kLanguages.size())) return nullptr;
  return &kLanguages[static_cast<std::size_t>(number - 1)];
}

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which a plain char may hold.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "zh_Hant_TW.UTF-8@x" -> {"zh", "hant", "tw"}; the encoding and modifier are no part of it.
std::vector<std::string> Subtags(std::string_view code) {
  auto cut = code.find_first_of(".@");
  if (cut != std::string_view::npos) code = code.substr(0, cut);
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Runs one step past the end so that the last subtag is stored too. An empty code therefore
  // gives one empty subtag, and callers can rely on front().
  for (std::size_t i = 0; i <= code.size(); ++i) {
    if (i == code.size() || code[i] == '_' || code[i] == '-') {
      parts.push_back(Lower(code.substr(start, i - start)));
      start = i + 1;
    }
  }
  return parts;
}

// "zh-Hans-HK" gives 29, as the script is looked for in all subtags before any region; "zh-HK"
// gives 30 and a bare "zh" gives 29.
int ChineseNumber(const std::vector<std::string>& tags) {
  // The script decides when it is given; else the region's usual script; else Simplified.
  for (std::size_t i = 1; i < tags.size(); ++i) {
    if (tags[i] == "hant") return 30;
    if (tags[i] == "hans") return 29;
  }
  for (std::size_t i = 1; i < tags.size(); ++i)
    if (tags[i] == "tw" || tags[i] == "hk" || tags[i] == "mo") return 30;
  return 29;
}

struct Alias {
  std::string_view code;
  int number;
};

// Language subtags that select a row, including the older and sibling codes devices report.
constexpr Alias kAliases[] = {
    {"en", 1},  {"ja", 2},  {"ko", 3},  {"ar", 4},  {"cs", 5},  {"da", 6},  {"de", 7},
    {"el", 8},  {"es", 9},  {"fi", 10}, {"fr", 11}, {"he", 12}, {"iw", 12}, {"hr", 14},
    {"sr", 14}, {"bs", 14}, {"sh", 14}, {"hu", 15}, {"id", 16}, {"in", 16}, {"it", 17},
    {"nl", 18}, {"no", 19}, {"nb", 19}, {"nn", 19}, {"pl", 20}, {"pt", 21}, {"ro", 22},
    {"ru", 23}, {"sk", 24}, {"sv", 25}, {"th", 26}, {"tr", 27}, {"vi", 28},
};

// Languages a device reports that the game has no texts for: they leave the scene's texts.
constexpr std::string_view kKnownOthers[] = {"af", "eu", "be", "bg", "ca", "et",
                                             "fo", "is", "lv", "lt", "sl", "uk"};

}  // namespace

SystemLanguageChoice MapSystemLanguage(std::string_view code) {
  std::vector<std::string> tags = Subtags(code);
  const std::string& language = tags.front();
  // The plain C and POSIX locales name no language and select English; "C.UTF-8" arrives here as
  // "c" once its encoding is cut.
  if (language == "c" || language == "posix") return {SystemLanguageChoice::kSelects, 1};
  if (language == "zh") return {SystemLanguageChoice::kSelects, ChineseNumber(tags)};
  // Only the first subtag is compared, so "pt-BR" and "pt-PT" both select 21.
  for (const Alias& a : kAliases)
    if (a.code == language) return {SystemLanguageChoice::kSelects, a.number};
  for (std::string_view other : kKnownOthers)
    if (other == language) return {SystemLanguageChoice::kKnownOther, 0};
  return {SystemLanguageChoice::kUnknown, 0};
}

std::optional<int> DisplayLanguage(int languageStats, std::string_view systemLanguage) {
  // A stored 7 gives 7 on any device, while 31 or -1 gives nothing. With 0 stored, "de_DE" gives
  // 7, "bg" gives nothing and an empty code gives 1.
  if (LanguageByNumber(languageStats)) return languageStats;
  if (languageStats != 0) return std::nullopt;
  SystemLanguageChoice choice = MapSystemLanguage(systemLanguage);
  switch (choice.kind) {
    case SystemLanguageChoice::kSelects:
      return choice.number;
    case SystemLanguageChoice::kKnownOther:
      return std::nullopt;
    case SystemLanguageChoice::kUnknown:
      break;
  }
  return 1;  // an unrecognised language reads as English
}

const LanguageInfo* PickShownInstead(int languageStats, std::string_view systemLanguage) {
  const LanguageInfo* picked = LanguageByNumber(languageStats);
  if (!picked) return nullptr;
  // An empty optional equals no number, so on a device set to "bg" every valid pick is returned. A
  // pick of 7 gives nullptr on a "de" device and the German row on a "fr" one.
  return DisplayLanguage(0, systemLanguage) == picked->number ? nullptr : picked;
}

}  // namespace helix
