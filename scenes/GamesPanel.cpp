#include "scenes/GamesPanel.h"

#include <algorithm>
#include <string>

#include "engine/scene/World.h"
#include "localisation/ServicesTexts.h"
#include "scenes/Ui.h"
#include "services/GamesClient.h"
#include "services/GoogleLogin.h"
#include "services/GoogleManager.h"

namespace helix {

namespace {
using engine::Rect;
namespace colors = ui::colors;

// Inside the panel's card (x 90 to 990, y 260 to 1660): the player at the top beside the close
// button, then the achievements and the leaderboards, each on a group of its own.
constexpr float kX = 150, kW = 780;
constexpr Rect kAvatar{130, 295, 150, 150};
constexpr Rect kAchievements{120, 688, 840, 395};
constexpr Rect kLeaderboards{120, 1105, 840, 530};

// The first character of a name, for the avatar (a whole UTF-8 sequence).
std::string Initial(const std::string& name) {
  if (name.empty()) return {};
  auto lead = static_cast<unsigned char>(name[0]);
  std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return name.substr(0, std::min(n, name.size()));
}

}  // namespace

void PlayerCard::OnFrame() {
  // Signed in is what the panel shows: the sign-out button stands while the last result was a
  // sign-in.
  const engine::GameObject* out = signedIn.Get();
  bool in = out && out->ActiveSelf();
  std::string name = in ? GamesClient(GetWorld()).LocalUserName() : std::string();
  if (engine::Label* label = playerName.Get()) label->SetText(name);
  // Signed out, the name's place says so (smaller, on two lines where it needs them).
  if (engine::Label* away = signedOut.Get(); away && away->Object().ActiveSelf() == in)
    away->Object().SetActive(!in);
  if (engine::Label* label = initial.Get()) label->SetText(Initial(name));
  if (engine::Image* image = avatar.Get()) image->icon = name.empty() ? "trophy" : "";
}

void PlaceGamesServices(engine::World& world, engine::GameObject& panel) {
  // On shown objects of their own, so that both start with the menu whether the panel is open or
  // not; the set-up first, so that the client is configured before its first activation.
  world.CreateObject("GoogleLogin").AddComponent<GoogleLogin>();
  auto& manager = world.CreateObject("GoogleManager").AddComponent<GoogleManager>();
  world.CreateObject("ServicesTexts").AddComponent<ServicesTexts>();
  auto& card = world.CreateObject("PlayerCard").AddComponent<PlayerCard>();

  // The player: an avatar with the name's first letter, the name large, the service's own status
  // line (what the sign-in wrote) small under it.
  auto& avatar =
      ui::Panel(world, "GoogleBadge", &panel, kAvatar, colors::kAccent, kAvatar.h * 0.5f);
  card.avatar = ui::ImageOf(avatar);
  card.initial = ui::Text(world, "PlayerInitialText", &avatar, kAvatar, "", 80, colors::kWhite,
                          ui::kTitleWeight);
  ui::Text(world, "GoogleTitleText", &panel, {305, 300, 505, 50}, "Game services", 36,
           colors::kCalm, ui::kCaptionWeight)
      .align = engine::TextAlign::kLeft;
  auto& name = ui::Text(world, "PlayerNameText", &panel, {305, 345, 505, 100}, "", 58, colors::kInk,
                        ui::kTitleWeight);
  name.align = engine::TextAlign::kLeft;
  card.playerName = name;
  auto& away = ui::Text(world, "SignedOutText", &panel, {305, 345, 505, 100}, "Not signed in", 40,
                        colors::kInk, ui::kTitleWeight);
  away.wrap = true;
  away.align = engine::TextAlign::kLeft;
  card.signedOut = away;
  auto& log =
      ui::Text(world, "LogText", &panel, {305, 448, 505, 76}, "Not signed in", 30, colors::kCalm);
  log.align = engine::TextAlign::kLeft;
  log.wrap = true;
  manager.LogText = log;

  // One place for both: the panel shows whichever the last result calls for.
  auto& login = ui::Button(world, "GoogleLogins", &panel, {kX, 540, kW, 120}, colors::kGood,
                           manager, &GoogleManager::Login,
                           {.caption = "Sign in", .icon = "play", .operation = "Login"});
  auto& logout = ui::Button(world, "GoogleLogouts", &panel, {kX, 540, kW, 120}, colors::kSoft,
                            manager, &GoogleManager::LogOut,
                            {.caption = "Sign out", .icon = "exit", .operation = "LogOut"});
  logout.Object().SetActive(false);
  manager.GoogleLogins = login.Object();
  manager.GoogleLogouts = logout.Object();
  card.signedIn = logout.Object();

  // Achievements: all of them, then the five stars to unlock, gold like the stars they are.
  ui::Panel(world, "AchievementsGroup", &panel, kAchievements, colors::kSoft, 40);
  ui::Button(world, "ShowAchievementUI", &panel, {kX, kAchievements.y + 25, kW, 120},
             colors::kAccent, manager, &GoogleManager::ShowAchievementUI,
             {.caption = "Achievements", .icon = "star"});
  ui::Text(world, "UnlockCaptionText", &panel, {kX, kAchievements.y + 160, kW, 52}, "Unlock a star",
           38, colors::kCalm, ui::kCaptionWeight);
  void (GoogleManager::*unlocks[])() = {
      &GoogleManager::UnlockAchievement_1, &GoogleManager::UnlockAchievement_2,
      &GoogleManager::UnlockAchievement_3, &GoogleManager::UnlockAchievement_4,
      &GoogleManager::UnlockAchievement_5};
  const char* stars[] = {"10", "100", "500", "1000", "1500"};
  // One type size for all five, so that the four-digit ones fit as well as the short ones.
  for (int i = 0; i < 5; ++i) {
    float x = kX + static_cast<float>(i) * 158;
    auto& star = ui::Button(world, "UnlockAchievement_" + std::to_string(i + 1), &panel,
                            {x, kAchievements.y + 225, 150, 120}, colors::kLastRing, manager,
                            unlocks[i], {.caption = stars[i]});
    for (engine::GameObject* child : star.Object().Children())
      if (auto* caption = child->GetComponent<engine::Label>()) caption->fontSize = 36;
  }

  // Leaderboards: all of them, then each one, two by two so that every name fits on its button.
  ui::Panel(world, "LeaderboardsGroup", &panel, kLeaderboards, colors::kSoft, 40);
  ui::Button(world, "ShowLeaderboardUI", &panel, {kX, kLeaderboards.y + 25, kW, 120}, colors::kBlue,
             manager, &GoogleManager::ShowLeaderboardUI,
             {.caption = "Leaderboards", .icon = "trophy"});
  ui::Text(world, "LeaderboardCaptionText", &panel, {kX, kLeaderboards.y + 160, kW, 52},
           "One leaderboard", 38, colors::kCalm, ui::kCaptionWeight);
  void (GoogleManager::*boards[])() = {
      &GoogleManager::ShowLeaderboardUI_1, &GoogleManager::ShowLeaderboardUI_2,
      &GoogleManager::ShowLeaderboardUI_3, &GoogleManager::ShowLeaderboardUI_4};
  const char* names[] = {"Turn mode", "Real time", "Arcade", "Multiplayer"};
  for (int i = 0; i < 4; ++i) {
    float x = kX + static_cast<float>(i % 2) * 400;
    float y = kLeaderboards.y + 225 + static_cast<float>(i / 2) * 140;
    auto& board =
        ui::Button(world, "ShowLeaderboardUI_" + std::to_string(i + 1), &panel, {x, y, 380, 120},
                   colors::kWhite, manager, boards[i], {.caption = names[i]});
    // One size for the four, small enough for the longest mode names ("Multigiocatore").
    for (engine::GameObject* child : board.Object().Children())
      if (auto* caption = child->GetComponent<engine::Label>()) caption->fontSize = 38;
  }
}

}  // namespace helix
