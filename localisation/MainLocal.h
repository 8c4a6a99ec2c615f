#pragma once
// The menu in the display language, and the language chooser: at start the menu's eighteen texts
// come from the string table "expp" in the stored language (or the device's), and the current
// language's button is the one that cannot be pressed. A pick is stored at once and shows from
// the next start; confirming it restarts the app (through the alarm on Android, by the platform's
// own means elsewhere).
#include <array>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace helix {

class MainLocal : public engine::ComponentOf<MainLocal> {
 public:
  // The texts, each the one last written to its label, and their labels.
  std::string GameTitle, MainSettings, Reviews, Helps, Termsofservices, privacypolicy, GameEnd,
      SoundON, SoundOFF, LanguageName, LanguageChoice, Languageyesno, Score, BestScore, GameStart,
      HelpString1, HelpString2, HelpString3;
  engine::Handle<engine::Label> GameTitleText, MainSettingsText, ReviewsText, HelpsText,
      TermsofservicesText, privacypolicyText, GameEndText, SoundONText, SoundOFFText,
      LanguageNameText, LanguageChoiceText, LanguageyesnoText, ScoreText, BestSocreText,
      GameStartText, HelpStringText1, HelpStringText2, HelpStringText3;

  /// The language panel and the confirmation panel.
  engine::Handle<engine::GameObject> LANGUAGEPannelObj;
  engine::Handle<engine::GameObject> LANGUAGEPYesorNo;
  /// 0: follow the device; 1 to 30: the language picked (Languages.h).
  int LanguageStats = 0;
  /// The button objects of languages 1 to 30.
  engine::Handle<engine::GameObject> Laguagebuttn1, Laguagebuttn2, Laguagebuttn3, Laguagebuttn4,
      Laguagebuttn5, Laguagebuttn6, Laguagebuttn7, Laguagebuttn8, Laguagebuttn9, Laguagebuttn10,
      Laguagebuttn11, Laguagebuttn12, Laguagebuttn13, Laguagebuttn14, Laguagebuttn15,
      Laguagebuttn16, Laguagebuttn17, Laguagebuttn18, Laguagebuttn19, Laguagebuttn20,
      Laguagebuttn21, Laguagebuttn22, Laguagebuttn23, Laguagebuttn24, Laguagebuttn25,
      Laguagebuttn26, Laguagebuttn27, Laguagebuttn28, Laguagebuttn29, Laguagebuttn30;

  /// Reads the stored language and "expp", writes the texts and marks the current button.
  void OnStart() override;

  void LANGUAGEPannelOpen();
  void LANGUAGEPannelExit();
  /// Each shows the confirmation and stores its language's number (without saving).
  void EnglishLANGUAGE();
  void JapaneseLANGUAGE();
  void KoreanLANGUAGE();
  void ARABICLANGUAGE();
  void CZECHLANGUAGE();
  void DANISHLANGUAGE();
  void GERMANLANGUAGE();
  void GREEKLANGUAGE();
  void SPANISHLANGUAGE();
  void FINNISHLANGUAGE();
  void FRENCHLANGUAGE();
  void HEBREWLANGUAGE();
  void HINDILANGUAGE();
  void SERBOCROATIANLANGUAGE();
  void HUNGARIANLANGUAGE();
  void INDONESIANLANGUAGE();
  void ITALIANLANGUAGE();
  void DUTCHLANGUAGE();
  void NORWEGIANLANGUAGE();
  void POLISHLANGUAGE();
  void PORTUGUESELANGUAGE();
  void ROMANIANLANGUAGE();
  void RUSSIANLANGUAGE();
  void SLOVAKLANGUAGE();
  void SWEDISHLANGUAGE();
  void THAILANGUAGE();
  void TURKISHLANGUAGE();
  void VIETNAMESELANGUAGE();
  void CHINESESIMPLIFIEDLANGUAGE();
  void CHINESETRADITIONALLANGUAGE();
  /// Hides the confirmation, saves, marks the choice confirmed, then restarts the app (Android: the
  /// alarm of AppRestart; elsewhere Platform::Restart).
  void LanguageOK();
  /// Hides the confirmation; the pick stays stored.
  void LanguageNO();
  /// The Android restart: the launch screen is scheduled a second ahead and the process ends.
  void AppRestart();

  /// A language operation: its name and member, for binding buttons.
  struct LanguageOperation {
    std::string_view name;
    void (MainLocal::*operation)();
  };
  /// The thirty language operations in number order: entry k - 1 picks language k.
  static const std::array<LanguageOperation, 30> kLanguageOperations;
  /// The button object field of language k (1 to 30).
  engine::Handle<engine::GameObject>& LanguageButton(int number);

 private:
  void Pick(int number);
};

}  // namespace helix
