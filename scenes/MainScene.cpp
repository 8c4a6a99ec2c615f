// "MainScene": the main menu. The title, the stored scores, the way into the play with the games
// services and sharing beside it, the sound, help and language settings, the maker's pages and
// the way out; then the panels that open over it (help, games services, languages, the exit
// confirmation).
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/World.h"
#include "localisation/ExtraTexts.h"
#include "localisation/MainLocal.h"
#include "scenes/Banners.h"
#include "scenes/GamesPanel.h"
#include "scenes/HelpPanel.h"
#include "scenes/LanguageChooser.h"
#include "scenes/MenuTower.h"
#include "scenes/Sounds.h"
#include "scenes/Ui.h"
#include "screens/MainManager.h"
#include "services/AndroidShare.h"

namespace helix {

namespace {

using engine::Rect;
namespace colors = ui::colors;

constexpr engine::Color kCaptionRim{0.10f, 0.08f, 0.22f, 0.6f};

// A round icon button of the settings row with its caption underneath.
template <class T>
engine::GameObject& SettingButton(engine::World& world, std::string_view name, engine::GameObject& parent,
                                  float centreX, T& target, void (T::*method)(), std::string_view icon,
                                  std::string_view captionName, std::string_view caption,
                                  std::string_view operation = {}) {
  constexpr float kTop = 945, kSide = 160;
  auto& button = ui::Button(world, name, &parent, {centreX - kSide / 2, kTop, kSide, kSide},
                            colors::kCalm, target, method, {.icon = icon, .operation = operation});
  auto& label = ui::Text(world, captionName, &button.Object(), {centreX - 160, kTop + kSide + 12, 320, 108},
                         caption, 38, colors::kWhite, ui::kCaptionWeight);
  label.wrap = true;
  // White on the tinted sky with the tower behind it: a thin dark rim keeps it readable.
  label.outlineColor = kCaptionRim;
  label.outlineWidth = 3;
  return button.Object();
}

void BuildTop(engine::World& world, engine::GameObject& canvas, MainManager& menu, AndroidShare& share) {
  MenuTitleLook(ui::Text(world, "GameTitleText", &canvas, {60, 185, 960, 160}, "HELIX DROP", 120,
                         colors::kWhite, ui::kTitleWeight));
  ui::Card(world, "ScoreCard", &canvas, {140, 365, 800, 260});
  menu.bestScoreText =
      ui::Text(world, "bestScoreText", &canvas, {160, 445, 380, 160}, "0", 112, colors::kInk, ui::kTitleWeight);
  menu.ScoreText =
      ui::Text(world, "ScoreText", &canvas, {540, 445, 380, 160}, "0", 112, colors::kInk, ui::kTitleWeight);
  // The captions above the numbers. The menu's "ScoreText" is the last score's digits, so the
  // caption the localisation writes is the second object of that name.
  ui::Text(world, "BestSocreText", &canvas, {160, 385, 380, 64}, "Best", 42, colors::kCalm, ui::kCaptionWeight);
  ui::Text(world, "ScoreText@MainLocal", &canvas, {540, 385, 380, 64}, "Last", 42, colors::kCalm,
           ui::kCaptionWeight);

  ui::Button(world, "GooglePannelOpen", &canvas, {70, 675, 160, 160}, colors::kAccent, menu,
             &MainManager::GooglePannelOpen, {.icon = "trophy"});
  ui::Button(world, "GameStart", &canvas, {270, 655, 540, 200}, colors::kGood, menu, &MainManager::GameStart,
             {.caption = "Play", .icon = "play", .captionName = "GameStartText"});
  ui::Button(world, "Share", &canvas, {850, 675, 160, 160}, colors::kCalm, share, &AndroidShare::Share,
             {.icon = "share"});
  // On a taller screen the title, the scores and the way into the play keep to the top, under
  // the banner; the settings take the middle and the maker's card the bottom.
  for (const char* name : {"GameTitleText", "ScoreCard", "bestScoreText", "ScoreText", "BestSocreText",
                           "ScoreText@MainLocal", "GooglePannelOpen", "GameStart", "Share"})
    ui::AnchorTo(*world.FindByName(name), engine::Anchor::kTop);
}

void BuildSettings(engine::World& world, engine::GameObject& canvas, MainManager& menu, MainLocal& local) {
  auto& heading = ui::Text(world, "MainSettingsText", &canvas, {90, 884, 900, 56}, "Settings", 40, colors::kWhite,
                           ui::kCaptionWeight);
  heading.outlineColor = kCaptionRim;
  heading.outlineWidth = 3;
  menu.SoundOnObj = SettingButton(world, "SoundOnObj", canvas, 220, menu, &MainManager::SoundOnButton,
                                  "sound-on", "SoundONText", "Sound on", "SoundOnButton");
  auto& off = SettingButton(world, "SoundOffObj", canvas, 220, menu, &MainManager::SoundOffButton,
                            "sound-off", "SoundOFFText", "Sound off", "SoundOffButton");
  off.SetActive(false);
  menu.SoundOffObj = off;
  SettingButton(world, "MainHelpButton", canvas, 540, menu, &MainManager::MainHelpButton, "help",
                "HelpsText", "Help");
  SettingButton(world, "LANGUAGEPannelOpen", canvas, 860, local, &MainLocal::LANGUAGEPannelOpen,
                "language", "LanguageNameText", "Language");
}

// The maker's pages and the way out, on one card filling the lower end of the screen.
void BuildInformation(engine::World& world, engine::GameObject& canvas, MainManager& menu) {
  auto& info = ui::Card(world, "InpomationPannel", &canvas, {90, 1230, 900, 610});
  ui::AnchorTo(info, engine::Anchor::kBottom);
  ui::Button(world, "Privacybutton", &info, {130, 1255, 820, 120}, colors::kCalm, menu,
             &MainManager::Privacybutton,
             {.caption = "Privacy Policy", .icon = "shield", .captionName = "privacypolicyText"});
  ui::Button(world, "Servicebutton", &info, {130, 1395, 820, 120}, colors::kCalm, menu,
             &MainManager::Servicebutton,
             {.caption = "Terms of Service", .icon = "document", .captionName = "TermsofservicesText"});
  ui::Button(world, "MoreGames", &info, {130, 1535, 640, 120}, colors::kBlue, menu, &MainManager::MoreGames,
             {.caption = "More games", .icon = "star", .captionName = "ReviewsText"});
  ui::Button(world, "FacebookWebSite", &info, {790, 1535, 160, 120}, colors::kBlue, menu,
             &MainManager::FacebookWebSite, {.icon = "chat"});
  ui::Button(world, "ExitButton", &info, {130, 1675, 820, 120}, colors::kBad, menu, &MainManager::ExitButton,
             {.caption = "Exit", .icon = "exit", .captionName = "GameEndText"});
  menu.InpomationPannel = info;
}

void BuildPanels(engine::World& world, engine::GameObject& canvas, MainManager& menu, MainLocal& local) {
  ui::HelpPanel help = ui::BuildHelpPanel(
      world, &canvas, {"helpObj", "", {"HelpStringText1", "HelpStringText2", "HelpStringText3"}}, menu,
      "MainHelpButtonExit", &MainManager::MainHelpButtonExit, &MainManager::LeftHelpBtn,
      &MainManager::RightHelpBtn);
  ui::Enters(*help.panel, engine::MotionStyle::kRise);
  menu.helpObj = *help.panel;
  menu.HelpImg1 = *help.pages[0];
  menu.HelpImg2 = *help.pages[1];
  menu.HelpImg3 = *help.pages[2];

  // Games services: sign-in, achievements and leaderboards.
  auto& google = ui::Backdrop(world, "GoogleObj", &canvas);
  ui::Card(world, "GoogleCard", &google, {90, 260, 900, 1550});
  ui::ImageOf(ui::Panel(world, "GoogleBadge", &google, {470, 290, 140, 140}, colors::kAccent, 70)).icon = "trophy";
  ui::Button(world, "GooglePannelExit", &google, {830, 290, 130, 130}, colors::kCalm, menu,
             &MainManager::GooglePannelExit, {.icon = "close"});
  PlaceGamesServices(world, google);
  ui::Enters(google, engine::MotionStyle::kRise);
  google.SetActive(false);
  menu.GoogleObj = google;

  BuildLanguageChooser(world, canvas, local);

  // Leaving: below the middle banner, which shows while the question stands.
  auto& exit = ui::Confirmation(world, "EscapeExitPannel", canvas, "EscapeExitCard");
  ui::QuestionBadge(world, exit, "EscapeExitBadge", "exit", colors::kAccent);
  ui::Text(world, "EscapeExitText", &exit, {190, 910, 700, 310}, "Leave the game?", 60, colors::kInk,
           ui::kCaptionWeight)
      .wrap = true;
  ui::Button(world, "EscapebuttonYes", &exit, ui::kConfirmRect, colors::kAccent, menu,
             &MainManager::EscapebuttonYes, {.caption = "Exit", .icon = "exit", .captionName = "EscapeConfirmText"});
  ui::Button(world, "EscapebuttonNo", &exit, ui::kCancelRect, colors::kSoft, menu, &MainManager::EscapebuttonNo,
             {.icon = "close"});
  ui::Enters(exit, engine::MotionStyle::kPop, 0.3f);
  exit.SetActive(false);
  menu.EscapeExitPannel = exit;
}

// The menu's translated texts, by the names of the labels that show them.
void WireMenuTexts(engine::World& world, MainLocal& local) {
  const std::pair<engine::Handle<engine::Label> MainLocal::*, const char*> labels[] = {
      {&MainLocal::GameTitleText, "GameTitleText"},
      {&MainLocal::MainSettingsText, "MainSettingsText"},
      {&MainLocal::ReviewsText, "ReviewsText"},
      {&MainLocal::HelpsText, "HelpsText"},
      {&MainLocal::TermsofservicesText, "TermsofservicesText"},
      {&MainLocal::privacypolicyText, "privacypolicyText"},
      {&MainLocal::GameEndText, "GameEndText"},
      {&MainLocal::SoundONText, "SoundONText"},
      {&MainLocal::SoundOFFText, "SoundOFFText"},
      {&MainLocal::LanguageNameText, "LanguageNameText"},
      {&MainLocal::ScoreText, "ScoreText@MainLocal"},
      {&MainLocal::BestSocreText, "BestSocreText"},
      {&MainLocal::GameStartText, "GameStartText"},
      {&MainLocal::HelpStringText1, "HelpStringText1"},
      {&MainLocal::HelpStringText2, "HelpStringText2"},
      {&MainLocal::HelpStringText3, "HelpStringText3"},
  };
  for (const auto& [field, name] : labels) {
    engine::GameObject* object = world.FindByName(name);
    HELIX_ASSERT(object && object->GetComponent<engine::Label>(), "menu label missing");
    local.*field = *object->GetComponent<engine::Label>();
  }
}

}  // namespace

void BuildMainScene(engine::World& world) {
  PlaceAudioManager(world);
  PlaceAdBanners(world);
  auto& menu = world.CreateObject("MainManager").AddComponent<MainManager>();
  auto& local = world.CreateObject("MainLocal").AddComponent<MainLocal>();
  auto& share = world.CreateObject("AndroidShare").AddComponent<AndroidShare>();
  auto& canvas = ui::Panel(world, "Canvas", nullptr, {0, 0, 1080, 1920}, colors::kSky, 0);
  ui::ImageOf(canvas).blocksPointer = false;
  PlaceMenuTower(world, canvas);
  BuildTop(world, canvas, menu, share);
  BuildSettings(world, canvas, menu, local);
  BuildInformation(world, canvas, menu);
  BuildPanels(world, canvas, menu, local);
  WireMenuTexts(world, local);
  PlaceMenuExtraTexts(world);
  menu.basicSound = PlaceMusic(world, "basicSound");
}

}  // namespace helix
