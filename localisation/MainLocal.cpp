/*
 * Turns the stored language number into the words on the menu, and a press on a language button
 * into a new stored number. OnStart resolves the number to a language, walks kMenuTexts to copy
 * cells of "expp" into the fields and labels, then walks the buttons to lock one. A press runs the
 * other way: a language member calls Pick, which writes the preference and raises the
 * confirmation, and LanguageOK saves and restarts. The two halves meet in the preference, so no
 * label changes until OnStart runs again.
 */
#include "localisation/MainLocal.h"

#include <optional>

#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "game/Panels.h"
#include "game/PrefKeys.h"
#include "localisation/CSVReader.h"
#include "localisation/Languages.h"
#include "localisation/TableText.h"
#include "services/AppRestart.h"

namespace helix {

namespace {

// Member pointers let one loop in OnStart fill every text without naming the fields. Rows count
// data rows from 0, so the largest one below, 68, needs a table of at least 69 data rows.
struct MenuText {
  std::string MainLocal::*field;
  engine::Handle<engine::Label> MainLocal::*label;
  std::size_t row;
};

// Where each menu text stands in "expp", in the order the texts are written.
constexpr MenuText kMenuTexts[] = {
    {&MainLocal::GameTitle, &MainLocal::GameTitleText, 65},
    {&MainLocal::MainSettings, &MainLocal::MainSettingsText, 11},
    {&MainLocal::Reviews, &MainLocal::ReviewsText, 5},
    {&MainLocal::Helps, &MainLocal::HelpsText, 12},
    {&MainLocal::Termsofservices, &MainLocal::TermsofservicesText, 13},
    {&MainLocal::privacypolicy, &MainLocal::privacypolicyText, 14},
    {&MainLocal::GameEnd, &MainLocal::GameEndText, 30},
    {&MainLocal::SoundON, &MainLocal::SoundONText, 39},
    {&MainLocal::SoundOFF, &MainLocal::SoundOFFText, 40},
    {&MainLocal::LanguageName, &MainLocal::LanguageNameText, 16},
    {&MainLocal::LanguageChoice, &MainLocal::LanguageChoiceText, 15},
    {&MainLocal::Languageyesno, &MainLocal::LanguageyesnoText, 41},
    {&MainLocal::Score, &MainLocal::ScoreText, 46},
    {&MainLocal::BestScore, &MainLocal::BestSocreText, 47},
    {&MainLocal::GameStart, &MainLocal::GameStartText, 49},
    {&MainLocal::HelpString1, &MainLocal::HelpStringText1, 66},
    {&MainLocal::HelpString2, &MainLocal::HelpStringText2, 67},
    {&MainLocal::HelpString3, &MainLocal::HelpStringText3, 68},
};

// Kept in language-number order, because LanguageButton indexes it with number - 1; a handle out
// of place would lock another language's button.
constexpr engine::Handle<engine::GameObject> MainLocal::*kButtons[] = {
    &MainLocal::Laguagebuttn1,  &MainLocal::Laguagebuttn2,  &MainLocal::Laguagebuttn3,
    &MainLocal::Laguagebuttn4,  &MainLocal::Laguagebuttn5,  &MainLocal::Laguagebuttn6,
    &MainLocal::Laguagebuttn7,  &MainLocal::Laguagebuttn8,  &MainLocal::Laguagebuttn9,
    &MainLocal::Laguagebuttn10, &MainLocal::Laguagebuttn11, &MainLocal::Laguagebuttn12,
    &MainLocal::Laguagebuttn13, &MainLocal::Laguagebuttn14, &MainLocal::Laguagebuttn15,
    &MainLocal::Laguagebuttn16, &MainLocal::Laguagebuttn17, &MainLocal::Laguagebuttn18,
    &MainLocal::Laguagebuttn19, &MainLocal::Laguagebuttn20, &MainLocal::Laguagebuttn21,
    &MainLocal::Laguagebuttn22, &MainLocal::Laguagebuttn23, &MainLocal::Laguagebuttn24,
    &MainLocal::Laguagebuttn25, &MainLocal::Laguagebuttn26, &MainLocal::Laguagebuttn27,
    &MainLocal::Laguagebuttn28, &MainLocal::Laguagebuttn29, &MainLocal::Laguagebuttn30,
};

}  // namespace

// The position matters as much as the name: entry 11 has to be the member that calls Pick(12). A
// shorter list would still compile, its tail holding empty names and null member pointers.
const std::array<MainLocal::LanguageOperation, 30> MainLocal::kLanguageOperations = {{
    {"EnglishLANGUAGE", &MainLocal::EnglishLANGUAGE},
    {"JapaneseLANGUAGE", &MainLocal::JapaneseLANGUAGE},
    {"KoreanLANGUAGE", &MainLocal::KoreanLANGUAGE},
    {"ARABICLANGUAGE", &MainLocal::ARABICLANGUAGE},
    {"CZECHLANGUAGE", &MainLocal::CZECHLANGUAGE},
    {"DANISHLANGUAGE", &MainLocal::DANISHLANGUAGE},
    {"GERMANLANGUAGE", &MainLocal::GERMANLANGUAGE},
    {"GREEKLANGUAGE", &MainLocal::GREEKLANGUAGE},
    {"SPANISHLANGUAGE", &MainLocal::SPANISHLANGUAGE},
    {"FINNISHLANGUAGE", &MainLocal::FINNISHLANGUAGE},
    {"FRENCHLANGUAGE", &MainLocal::FRENCHLANGUAGE},
    {"HEBREWLANGUAGE", &MainLocal::HEBREWLANGUAGE},
    {"HINDILANGUAGE", &MainLocal::HINDILANGUAGE},
    {"SERBOCROATIANLANGUAGE", &MainLocal::SERBOCROATIANLANGUAGE},
    {"HUNGARIANLANGUAGE", &MainLocal::HUNGARIANLANGUAGE},
    {"INDONESIANLANGUAGE", &MainLocal::INDONESIANLANGUAGE},
    {"ITALIANLANGUAGE", &MainLocal::ITALIANLANGUAGE},
    {"DUTCHLANGUAGE", &MainLocal::DUTCHLANGUAGE},
    {"NORWEGIANLANGUAGE", &MainLocal::NORWEGIANLANGUAGE},
    {"POLISHLANGUAGE", &MainLocal::POLISHLANGUAGE},
    {"PORTUGUESELANGUAGE", &MainLocal::PORTUGUESELANGUAGE},
    {"ROMANIANLANGUAGE", &MainLocal::ROMANIANLANGUAGE},
    {"RUSSIANLANGUAGE", &MainLocal::RUSSIANLANGUAGE},
    {"SLOVAKLANGUAGE", &MainLocal::SLOVAKLANGUAGE},
    {"SWEDISHLANGUAGE", &MainLocal::SWEDISHLANGUAGE},
    {"THAILANGUAGE", &MainLocal::THAILANGUAGE},
    {"TURKISHLANGUAGE", &MainLocal::TURKISHLANGUAGE},
    {"VIETNAMESELANGUAGE", &MainLocal::VIETNAMESELANGUAGE},
    {"CHINESESIMPLIFIEDLANGUAGE", &MainLocal::CHINESESIMPLIFIEDLANGUAGE},
    {"CHINESETRADITIONALLANGUAGE", &MainLocal::CHINESETRADITIONALLANGUAGE},
}};

// Language 12 reads kButtons[11], which is Laguagebuttn12. The number is not checked, so callers
// must keep it within 1 to 30. The result refers to the handle itself, so a caller can also assign
// the button through it.
engine::Handle<engine::GameObject>& MainLocal::LanguageButton(int number) {
  return this->*kButtons[static_cast<std::size_t>(number - 1)];
}

void MainLocal::OnStart() {
  engine::World& world = GetWorld();
  // A missing preference reads as 0, which leaves the choice to the device's language.
  LanguageStats = world.Prefs().GetInt(prefs::kLanguageStats, 0);
  CsvTable table = CSVReader::Read("expp");
  std::optional<int> number = DisplayLanguage(LanguageStats, world.GetPlatform().SystemLanguage());
  // With no language to show, the fields, labels and buttons keep what they had.
  if (!number) return;
  // Dereferenced unchecked, which relies on DisplayLanguage giving only numbers that
  // LanguageByNumber knows.
  const LanguageInfo& language = *LanguageByNumber(*number);
  if (language.number == 1) world.GetLog().Info("영어");
  // A device set to Thai gets the language panel's three texts in Thai too, like a stored pick.
  for (const MenuText& step : kMenuTexts) {
    // The reference points into the local table, so the field takes its own copy. A bad row or
    // cell throws out of OnStart here, before the button loop is reached.
    const std::string& text = TableText(table, "expp", step.row, language.columnKey);
    this->*step.field = text;
    // An empty handle skips only the label; the field has its text either way.
    if (engine::Label* label = (this->*step.label).Get()) {
      label->SetText(text);
      label->language = language.fontTag;
    }
  }
  // The comparison uses the resolved language, not LanguageStats: with 0 stored and a device
  // resolved to language 2, button 2 is the locked one. The other buttons found are made
  // pressable. kLanguages must not outgrow kButtons, since the first sets the bound and the second
  // is indexed.
  for (int k = 1; k <= static_cast<int>(kLanguages.size()); ++k)
    if (engine::GameObject* o = LanguageButton(k).Get())
      if (auto* button = o->GetComponent<engine::Button>()) button->interactable = k != language.number;
}

void MainLocal::LANGUAGEPannelOpen() { Show(LANGUAGEPannelObj, true); }

void MainLocal::LANGUAGEPannelExit() { Show(LANGUAGEPannelObj, false); }

// Field and preference change together, while labels and button states stay those of the running
// language. Picking 5 and then 9 leaves 9 stored.
void MainLocal::Pick(int number) {
  Show(LANGUAGEPYesorNo, true);
  LanguageStats = number;
  GetWorld().Prefs().SetInt(prefs::kLanguageStats, number);
}

// Each language has its own member without arguments, so that a button can be bound through
// kLanguageOperations. The number must agree with the member's place in that array and with its
// button in kButtons.
void MainLocal::EnglishLANGUAGE() { Pick(1); }
void MainLocal::JapaneseLANGUAGE() { Pick(2); }
void MainLocal::KoreanLANGUAGE() { Pick(3); }
void MainLocal::ARABICLANGUAGE() { Pick(4); }
void MainLocal::CZECHLANGUAGE() { Pick(5); }
void MainLocal::DANISHLANGUAGE() { Pick(6); }
void MainLocal::GERMANLANGUAGE() { Pick(7); }
void MainLocal::GREEKLANGUAGE() { Pick(8); }
void MainLocal::SPANISHLANGUAGE() { Pick(9); }
void MainLocal::FINNISHLANGUAGE() { Pick(10); }
void MainLocal::FRENCHLANGUAGE() { Pick(11); }
void MainLocal::HEBREWLANGUAGE() { Pick(12); }
void MainLocal::HINDILANGUAGE() { Pick(13); }
void MainLocal::SERBOCROATIANLANGUAGE() { Pick(14); }
void MainLocal::HUNGARIANLANGUAGE() { Pick(15); }
void MainLocal::INDONESIANLANGUAGE() { Pick(16); }
void MainLocal::ITALIANLANGUAGE() { Pick(17); }
void MainLocal::DUTCHLANGUAGE() { Pick(18); }
void MainLocal::NORWEGIANLANGUAGE() { Pick(19); }
void MainLocal::POLISHLANGUAGE() { Pick(20); }
void MainLocal::PORTUGUESELANGUAGE() { Pick(21); }
void MainLocal::ROMANIANLANGUAGE() { Pick(22); }
void MainLocal::RUSSIANLANGUAGE() { Pick(23); }
void MainLocal::SLOVAKLANGUAGE() { Pick(24); }
void MainLocal::SWEDISHLANGUAGE() { Pick(25); }
void MainLocal::THAILANGUAGE() { Pick(26); }
void MainLocal::TURKISHLANGUAGE() { Pick(27); }
void MainLocal::VIETNAMESELANGUAGE() { Pick(28); }
void MainLocal::CHINESESIMPLIFIEDLANGUAGE() { Pick(29); }
void MainLocal::CHINESETRADITIONALLANGUAGE() { Pick(30); }

void MainLocal::LanguageOK() {
  engine::World& world = GetWorld();
  Show(LANGUAGEPYesorNo, false);
  // Pick only set the number, so it is saved before either restart below; the next OnStart reads
  // it back.
  world.Prefs().Save();
  world.Prefs().SetInt(prefs::kLanguageCheck, 1);
  if (world.GetPlatform().IsAndroid()) {
    AppRestart();
  } else {
    // The confirmation promises a restart: elsewhere than on a phone the game starts again by
    // its platform's own means (the desktop program anew, the page reloaded).
    world.GetPlatform().Restart();
  }
}

// Nothing is rolled back: LanguageStats and the preference still hold the pick, while the screen
// stays as OnStart left it.
void MainLocal::LanguageNO() { Show(LANGUAGEPYesorNo, false); }

void MainLocal::AppRestart() { RestartAppThroughAlarm(GetWorld()); }

}  // namespace helix
