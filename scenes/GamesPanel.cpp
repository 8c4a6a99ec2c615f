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

// Inside the panel's card (x 90 to 990, y 260 to 1620), below its badge and close button.
constexpr float kX = 150, kW = 780;
}  // namespace

void PlaceGamesServices(engine::World& world, engine::GameObject& panel) {
  // On shown objects of their own, so that both start with the menu whether the panel is open or
  // not; the set-up first, so that the client is configured before its first activation.
  world.CreateObject("GoogleLogin").AddComponent<GoogleLogin>();
  auto& manager = world.CreateObject("GoogleManager").AddComponent<GoogleManager>();

  ui::Text(world, "GoogleTitleText", &panel, {kX, 445, kW, 100}, "Game services", 64, colors::kInk,
           ui::kCaptionWeight);
  ui::Panel(world, "LogTextBox", &panel, {kX, 555, kW, 145}, colors::kSoft, 32);
  auto& log = ui::Text(world, "LogText", &panel, {kX + 30, 555, kW - 60, 145}, "Not signed in", 46);
  log.wrap = true;
  manager.LogText = log;

  // One place for both: the panel shows whichever the last result calls for.
  auto& login = ui::Button(world, "GoogleLogins", &panel, {kX, 720, kW, 120}, colors::kGood, manager,
                           &GoogleManager::Login,
                           {.caption = "Sign in", .icon = "play", .operation = "Login"});
  auto& logout = ui::Button(world, "GoogleLogouts", &panel, {kX, 720, kW, 120}, colors::kCalm, manager,
                            &GoogleManager::LogOut,
                            {.caption = "Sign out", .icon = "exit", .operation = "LogOut"});
  logout.Object().SetActive(false);
  manager.GoogleLogins = login.Object();
  manager.GoogleLogouts = logout.Object();

  ui::Button(world, "ShowAchievementUI", &panel, {kX, 855, kW, 120}, colors::kAccent, manager,
             &GoogleManager::ShowAchievementUI, {.caption = "Achievements", .icon = "star"});
  ui::Button(world, "ShowLeaderboardUI", &panel, {kX, 990, kW, 120}, colors::kBlue, manager,
             &GoogleManager::ShowLeaderboardUI, {.caption = "Leaderboards", .icon = "trophy"});

  ui::Text(world, "UnlockCaptionText", &panel, {kX, 1118, kW, 52}, "Unlock a star", 38, colors::kCalm,
           ui::kCaptionWeight);
  void (GoogleManager::*unlocks[])() = {
      &GoogleManager::UnlockAchievement_1, &GoogleManager::UnlockAchievement_2,
      &GoogleManager::UnlockAchievement_3, &GoogleManager::UnlockAchievement_4,
      &GoogleManager::UnlockAchievement_5};
  const char* stars[] = {"10", "100", "500", "1000", "1500"};
  // A little wider than the rest of the panel, and one type size for all five, so that the
  // four-digit ones fit as well as the short ones.
  for (int i = 0; i < 5; ++i) {
    float x = 120 + static_cast<float>(i) * 170;
    auto& star = ui::Button(world, "UnlockAchievement_" + std::to_string(i + 1), &panel,
                            {x, 1172, 160, 120}, colors::kAccent, manager, unlocks[i], {.caption = stars[i]});
    for (engine::GameObject* child : star.Object().Children())
      if (auto* caption = child->GetComponent<engine::Label>()) caption->fontSize = 36;
  }

  // Two by two, so that every name fits on its button.
  ui::Text(world, "LeaderboardCaptionText", &panel, {kX, 1300, kW, 52}, "One leaderboard", 38,
           colors::kCalm, ui::kCaptionWeight);
  void (GoogleManager::*boards[])() = {
      &GoogleManager::ShowLeaderboardUI_1, &GoogleManager::ShowLeaderboardUI_2,
      &GoogleManager::ShowLeaderboardUI_3, &GoogleManager::ShowLeaderboardUI_4};
  const char* names[] = {"Turn mode", "Real time", "Arcade", "Multiplayer"};
  for (int i = 0; i < 4; ++i) {
    float x = kX + static_cast<float>(i % 2) * 400;
    float y = 1354 + static_cast<float>(i / 2) * 128;
    auto& board = ui::Button(world, "ShowLeaderboardUI_" + std::to_string(i + 1), &panel, {x, y, 380, 120},
                             colors::kBlue, manager, boards[i], {.caption = names[i]});
    // One size for the four, small enough for the longest mode names ("Multigiocatore").
    for (engine::GameObject* child : board.Object().Children())
      if (auto* caption = child->GetComponent<engine::Label>()) caption->fontSize = 38;
  }
}

}  // namespace helix
