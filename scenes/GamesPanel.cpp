#include "scenes/GamesPanel.h"

#include <string>

#include "engine/scene/World.h"
#include "scenes/Ui.h"
#include "services/GoogleLogin.h"
#include "services/GoogleManager.h"

namespace helix {

namespace {
using engine::Rect;
namespace colors = ui::colors;

constexpr engine::Color kLeaderboard{0.55f, 0.36f, 0.90f, 1};
constexpr engine::Color kAchievement{0.98f, 0.66f, 0.16f, 1};
}  // namespace

void PlaceGamesServices(engine::World& world, engine::GameObject& panel) {
  // On their own shown objects: both start with the menu, whether the panel is open or not.
  world.CreateObject("GoogleLogin").AddComponent<GoogleLogin>();
  auto& manager = world.CreateObject("GoogleManager").AddComponent<GoogleManager>();

  constexpr float kX = 130, kW = 820;
  float y = 400;
  ui::Text(world, "GoogleTitle", &panel, {kX, y, kW, 110}, "GAME SERVICES", 76);
  y += 120;
  auto& status = ui::Panel(world, "LogTextBox", &panel, {kX, y, kW, 170}, colors::kSoft, 28);
  auto& log = ui::Text(world, "LogText", &status, {kX + 20, y, kW - 40, 170}, "Not signed in", 46);
  log.wrap = true;
  manager.LogText = log;
  y += 200;

  auto& login = ui::Button(world, "GoogleLogins", &panel, {kX, y, kW, 130}, colors::kGood, manager,
                           &GoogleManager::Login, "SIGN IN", "play");
  auto& logout = ui::Button(world, "GoogleLogouts", &panel, {kX, y, kW, 130}, colors::kBad, manager,
                            &GoogleManager::LogOut, "SIGN OUT", "close");
  logout.Object().SetActive(false);  // signed out until a sign-in says otherwise
  manager.GoogleLogins = login.Object();
  manager.GoogleLogouts = logout.Object();
  y += 160;

  ui::Button(world, "ShowAchievementUI", &panel, {kX, y, 400, 120}, kAchievement, manager,
             &GoogleManager::ShowAchievementUI, "ACHIEVEMENTS", "star");
  ui::Button(world, "ShowLeaderboardUI", &panel, {kX + 420, y, 400, 120}, kLeaderboard, manager,
             &GoogleManager::ShowLeaderboardUI, "LEADERBOARDS", "menu");
  y += 150;

  ui::Text(world, "UnlockCaption", &panel, {kX, y, kW, 70}, "UNLOCK", 42);
  y += 75;
  void (GoogleManager::*unlocks[])() = {
      &GoogleManager::UnlockAchievement_1, &GoogleManager::UnlockAchievement_2,
      &GoogleManager::UnlockAchievement_3, &GoogleManager::UnlockAchievement_4,
      &GoogleManager::UnlockAchievement_5};
  const char* stars[] = {"10", "100", "500", "1000", "1500"};
  for (int i = 0; i < 5; ++i) {
    float x = kX + static_cast<float>(i) * 166;
    ui::Button(world, "UnlockAchievement_" + std::to_string(i + 1), &panel, {x, y, 154, 110},
               kAchievement, manager, unlocks[i], stars[i]);
  }
  y += 140;

  ui::Text(world, "LeaderboardCaption", &panel, {kX, y, kW, 70}, "LEADERBOARDS", 42);
  y += 75;
  void (GoogleManager::*boards[])() = {
      &GoogleManager::ShowLeaderboardUI_1, &GoogleManager::ShowLeaderboardUI_2,
      &GoogleManager::ShowLeaderboardUI_3, &GoogleManager::ShowLeaderboardUI_4};
  const char* names[] = {"TURN", "REALTIME", "ARCADE", "MULTI"};
  for (int i = 0; i < 4; ++i) {
    float x = kX + static_cast<float>(i % 2) * 420;
    float rowY = y + static_cast<float>(i / 2) * 130;
    ui::Button(world, "ShowLeaderboardUI_" + std::to_string(i + 1), &panel, {x, rowY, 400, 110},
               kLeaderboard, manager, boards[i], names[i]);
  }
}

}  // namespace helix
