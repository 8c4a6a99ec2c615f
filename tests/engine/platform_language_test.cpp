// The device's language as the desktop reports it: locale strings and the environment.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <utility>
#include <vector>
#include <string>

#include "engine/platform/Platform.h"

namespace engine {
namespace {

// Desktop locale strings and the BCP 47 tags a phone reports read alike.
TEST(PlatformLanguageTest, LocaleStringsAndTagsGiveTheLanguageAndTheChineseScript) {
  // Where a Chinese tag names a script, the script decides over the region: zh-Hans-HK gives
  // zh-CN, while zh_HK alone gives zh-TW. A bare zh stays zh, as nothing in it picks a script. The
  // outdated codes iw and in come back as he and id, and an empty string, C, POSIX and und all
  // fall to en.
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de"}, {"pt_BR", "pt"},          {"C", "en"},          {"POSIX", "en"},
      {"", "en"},            {"zh", "zh"},             {"zh_CN.UTF-8", "zh-CN"}, {"zh_TW", "zh-TW"},
      {"zh_HK", "zh-TW"},    {"zh_Hant", "zh-TW"},     {"zh_Hant_TW", "zh-TW"}, {"zh-Hans-HK", "zh-CN"},
      {"zh_SG", "zh-CN"},    {"sr_RS@latin", "sr"},    {"en-US", "en"},      {"zh-Hans-CN", "zh-CN"},
      {"zh-Hant-HK", "zh-TW"}, {"zh-MO", "zh-TW"},     {"iw-IL", "he"},      {"in-ID", "id"},
      {"nb-NO", "nb"},       {"und", "en"},            {"DE_de", "de"},
  };
  for (const auto& [locale, language] : cases) EXPECT_EQ(Platform::LanguageFromLocale(locale), language) << locale;
}

// Sets the locale variables for one case and puts them back afterwards.
class Environment {
 public:
  Environment(std::optional<std::string> lcAll, std::optional<std::string> lang, std::optional<std::string> language) {
    Save("LC_ALL", lcAll);
    // Cleared for every case, so a value set on the machine running the tests can't decide the
    // result.
    Save("LC_MESSAGES", std::nullopt);
    Save("LANG", lang);
    Save("LANGUAGE", language);
  }
  ~Environment() {
    // An empty optional means the variable was unset before, so it is removed again, not left as
    // an empty string.
    for (const auto& [name, value] : saved_) value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }

 private:
  void Save(const char* name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name);
    // Copied before the change below, since setenv may invalidate the pointer getenv returned.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(PlatformLanguageTest, TheEnvironmentPrefersLanguageUnderARealLocale) {
  struct Case {
    std::optional<std::string> lcAll, lang, language;
    const char* expected;
  };
  // LC_ALL outranks LANG, so fr beats ko; of a LANGUAGE list such as nb:de the first entry is
  // taken.
  const Case cases[] = {
      {std::nullopt, "ko_KR.UTF-8", std::nullopt, "ko"},
      {"fr_FR.UTF-8", "ko_KR.UTF-8", std::nullopt, "fr"},
      {std::nullopt, "de_DE.UTF-8", "nb:de", "nb"},
      {std::nullopt, "en_US.UTF-8", "zh_TW:en", "zh-TW"},
      {std::nullopt, "C.UTF-8", "ja", "en"},  // under C the list counts for nothing
      {std::nullopt, std::nullopt, std::nullopt, "en"},
  };
  for (const Case& c : cases) {
    // Lives for one pass of the loop: its destructor restores the variables before the next case
    // saves them.
    Environment env(c.lcAll, c.lang, c.language);
    EXPECT_EQ(Platform::LanguageFromEnvironment(), c.expected)
        << c.lang.value_or("-") << " / " << c.language.value_or("-");
  }
}

}  // namespace
}  // namespace engine
