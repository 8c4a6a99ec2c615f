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
#include "runs/MenuRuns.h"
#include "scenes/Banners.h"
#include "scenes/GamesPanel.h"
#include "scenes/HelpPanel.h"
#include "scenes/LanguageChooser.h"
#include "scenes/MenuTower.h"
#include "scenes/RunScreens.h"
#include "scenes/Sounds.h"
#include "scenes/Ui.h"
#include "screens/MainManager.h"
#include "services/AndroidShare.h"
#include "services/PageNotice.h"

namespace helix {

namespace {

using engine::Rect;
namespace colors = ui::colors;

// A round icon button of the settings row with its caption underneath, on the settings card.
template <class T>
engine::GameObject& SettingButton(engine::World& world, std::string_view name, engine::GameObject& parent,
                                  float centreX, T& target, void (T::*method)(), std::string_view icon,
                                  std::string_view captionName, std::string_view caption,
                                  std::string_view operation = {}) {
  constexpr float kTop = 980, kSide = 140;
  auto& button = ui::Button(world, name, &parent, {centreX - kSide / 2, kTop, kSide, kSide},
                            colors::kCalm, target, method, {.icon = icon, .operation = operation});
  ui::Text(world, captionName, &button.Object(), {centreX - 160, kTop + kSide + 10, 320, 104}, caption, 38,
           colors::kInk, ui::kCaptionWeight)
      .wrap = true;
  return button.Object();
}

// A link to a page of the maker's, or the way out: a pale row of the card at the bottom, in a
// smaller type than the buttons that matter.
template <class T>
engine::Button& LinkButton(engine::World& world, std::string_view name, engine::GameObject& card, Rect rect,
                           T& target, void (T::*method)(), const ui::ButtonLook& look) {
  auto& button = ui::Button(world, name, &card, rect, colors::kSoft, target, method, look);
  for (engine::GameObject* child : button.Object().Children())
    if (auto* caption = child->GetComponent<engine::Label>()) {
      caption->fontSize = 38;
      caption->weight = engine::FontWeight::kRegular;
    }
  return button;
}

void BuildTop(engine::World& world, engine::GameObject& canvas, MainManager& menu, AndroidShare& share) {
  MenuTitleLook(ui::Text(world, "GameTitleText", &canvas, {60, 185, 960, 160}, "HELIX DROP", 120,
                         colors::kWhite, ui::kTitleWeight));
  // The two scores and the way into the play stand out: large numbers, the largest button.
  ui::Card(world, "ScoreCard", &canvas, {90, 360, 900, 270});
  menu.bestScoreText =
      ui::Text(world, "bestScoreText", &canvas, {110, 432, 430, 180}, "0", 140, colors::kInk, ui::kTitleWeight);
  menu.ScoreText =
      ui::Text(world, "ScoreText", &canvas, {540, 432, 430, 180}, "0", 140, colors::kInk, ui::kTitleWeight);
  // The captions above the numbers. The menu's "ScoreText" is the last score's digits, so the
  // caption the localisation writes is the second object of that name.
  ui::Text(world, "BestSocreText", &canvas, {110, 378, 430, 60}, "Best", 42, colors::kCalm, ui::kCaptionWeight);
  ui::Text(world, "ScoreText@MainLocal", &canvas, {540, 378, 430, 60}, "Last", 42, colors::kCalm,
           ui::kCaptionWeight);

  ui::Button(world, "GooglePannelOpen", &canvas, {50, 680, 170, 170}, colors::kAccent, menu,
             &MainManager::GooglePannelOpen, {.icon = "trophy"});
  auto& play = ui::Button(world, "GameStart", &canvas, {250, 655, 580, 220}, colors::kGood, menu,
                          &MainManager::GameStart, {.caption = "Play", .icon = "play", .captionName = "GameStartText"});
  for (engine::GameObject* child : play.Object().Children())
    if (auto* caption = child->GetComponent<engine::Label>()) caption->fontSize = 76;
  ui::Button(world, "Share", &canvas, {860, 680, 170, 170}, colors::kCalm, share, &AndroidShare::Share,
             {.icon = "share"});
  // On a taller screen the title, the scores and the way into the play keep to the top, under
  // the banner; the settings take the middle and the maker's card the bottom.
  for (const char* name : {"GameTitleText", "ScoreCard", "bestScoreText", "ScoreText", "BestSocreText",
                           "ScoreText@MainLocal", "GooglePannelOpen", "GameStart", "Share"})
    ui::AnchorTo(*world.FindByName(name), engine::Anchor::kTop);
}

void BuildSettings(engine::World& world, engine::GameObject& canvas, MainManager& menu, MainLocal& local) {
  // On a card of their own, so that the heading and captions never float over the turning tower.
  ui::Card(world, "SettingsCard", &canvas, {90, 905, 900, 345});
  ui::Text(world, "MainSettingsText", &canvas, {90, 918, 900, 56}, "Settings", 40, colors::kCalm,
           ui::kCaptionWeight);
  menu.SoundOnObj = SettingButton(world, "SoundOnObj", canvas, 240, menu, &MainManager::SoundOnButton,
                                  "sound-on", "SoundONText", "Sound on", "SoundOnButton");
  auto& off = SettingButton(world, "SoundOffObj", canvas, 240, menu, &MainManager::SoundOffButton,
                            "sound-off", "SoundOFFText", "Sound off", "SoundOffButton");
  off.SetActive(false);
  menu.SoundOffObj = off;
  SettingButton(world, "MainHelpButton", canvas, 540, menu, &MainManager::MainHelpButton, "help",
                "HelpsText", "Help");
  SettingButton(world, "LANGUAGEPannelOpen", canvas, 840, local, &MainLocal::LANGUAGEPannelOpen,
                "language", "LanguageNameText", "Language");
}

// The maker's pages and the way out, as pale rows of one card at the lower end of the screen.
void BuildInformation(engine::World& world, engine::GameObject& canvas, MainManager& menu) {
  auto& info = ui::Card(world, "InpomationPannel", &canvas, {90, 1270, 900, 590});
  ui::AnchorTo(info, engine::Anchor::kBottom);
  constexpr float kTop = 1290, kStep = 138, kHeight = 120;
  LinkButton(world, "Privacybutton", info, {120, kTop, 840, kHeight}, menu, &MainManager::Privacybutton,
             {.caption = "Privacy Policy", .icon = "shield", .captionName = "privacypolicyText"});
  LinkButton(world, "Servicebutton", info, {120, kTop + kStep, 840, kHeight}, menu, &MainManager::Servicebutton,
             {.caption = "Terms of Service", .icon = "document", .captionName = "TermsofservicesText"});
  LinkButton(world, "MoreGames", info, {120, kTop + 2 * kStep, 660, kHeight}, menu, &MainManager::MoreGames,
             {.caption = "More games", .icon = "star", .captionName = "ReviewsText"});
  LinkButton(world, "FacebookWebSite", info, {800, kTop + 2 * kStep, 160, kHeight}, menu,
             &MainManager::FacebookWebSite, {.icon = "chat"});
  LinkButton(world, "ExitButton", info, {120, kTop + 3 * kStep, 840, kHeight}, menu, &MainManager::ExitButton,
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
  ui::Card(world, "GoogleCard", &google, {90, 260, 900, 1400});
  PlaceGamesServices(world, google);
  ui::Button(world, "GooglePannelExit", &google, {830, 295, 130, 130}, colors::kSoft, menu,
             &MainManager::GooglePannelExit, {.icon = "close"});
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
  world.CreateObject("PageNotices").AddComponent<PageNotice>();
  auto& canvas = ui::Panel(world, "Canvas", nullptr, {0, 0, 1080, 1920}, colors::kSky, 0);
  ui::ImageOf(canvas).blocksPointer = false;
  PlaceMenuTower(world, canvas);
  BuildTop(world, canvas, menu, share);
  BuildSettings(world, canvas, menu, local);
  BuildMenuRuns(world, canvas, world.CreateObject("MenuRuns").AddComponent<MenuRuns>());
  BuildInformation(world, canvas, menu);
  BuildPanels(world, canvas, menu, local);
  BuildRunRefusal(world, canvas);
  WireMenuTexts(world, local);
  PlaceMenuExtraTexts(world);
  menu.basicSound = PlaceMusic(world, "basicSound");
}

}  // namespace helix
