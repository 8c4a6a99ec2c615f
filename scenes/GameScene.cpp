// "GameScene": the play. The tower with its ring templates, the ball, the camera and light, the
// sound registry, the level controller with its HUD, and the game screen controller with its
// panels: pause, restart and menu confirmations, help, game over, and the music.
#include <string>
#include <string_view>

#include "engine/physics/Physics.h"
#include "engine/render/Renderables.h"
#include "engine/scene/World.h"
#include "gameplay/GameManager3.h"
#include "gameplay/HelixManager.h"
#include "gameplay/Player.h"
#include "gameplay/Rotator.h"
#include "localisation/ExtraTexts.h"
#include "localisation/StageLocal.h"
#include "runs/GhostBall.h"
#include "runs/ReplayScreen.h"
#include "runs/RunSystem.h"
#include "scenes/BallAndColumn.h"
#include "scenes/Banners.h"
#include "scenes/Bodies.h"
#include "scenes/Celebration.h"
#include "scenes/Effects.h"
#include "scenes/Haptics.h"
#include "scenes/HelpPanel.h"
#include "scenes/Palettes.h"
#include "scenes/ProgressFeel.h"
#include "scenes/Pickups.h"
#include "scenes/RunScreens.h"
#include "scenes/SoundFeel.h"
#include "scenes/Sounds.h"
#include "scenes/Tower.h"
#include "scenes/Tuning.h"
#include "scenes/Ui.h"
#include "screens/GameManager.h"
#include "services/AndroidShare.h"

namespace helix {

namespace {

using engine::Rect;
namespace colors = ui::colors;

// The game screen's texts that its localisation does not write, by row name of "localgameplay".
const ExtraTexts::Entry kGameExtraTexts[] = {
    {"PauseTitleText", "paused"},
    {"MenuConfirmText", "menu"},
    {"RestartConfirmText", "start_again"},
    {"LevelScoreCaption", "score"},
    {"LevelNewBestText", "new_best"},
    {"GameOverNewBestText", "new_best"},
    {"ReplayBadgeText", "replay"},
    {"GhostOnText", "ghost_on"},
    {"GhostOffText", "ghost_off"},
    {"WatchRunText", "watch"},
    {"WatchRunText@levelCompletedPanel", "watch"},
    {"ShareRunText", "share_run"},
    {"ShareRunText@levelCompletedPanel", "share_run"},
    {"RunDamagedText", "run_damaged"},
    {"RunOtherVersionText", "run_other_version"},
    {"RunMissesEndText", "run_misses_end"},
};

void BuildHud(engine::World& world, engine::GameObject& canvas, GameManager3& level,
              GameManager& screen) {
  // Progress: current level, bar, next level; the pause button beside them. All of it stays
  // below the top banner.
  auto& current = ui::Panel(world, "CurrentLevelBadge", &canvas, {40, 200, 130, 130}, colors::kAccent, 65);
  level.currentLevelText = ui::Text(world, "currentLevelText", &current, {40, 200, 130, 130}, "1", 64,
                                    colors::kWhite, ui::kTitleWeight);
  auto& next = ui::Panel(world, "NextLevelBadge", &canvas, {720, 200, 130, 130}, colors::kSoft, 65);
  // Fills from the bottom as the level goes on (drawn only; see ProgressFeel).
  auto& fill = ui::Panel(world, "NextLevelFill", &next, {720, 200, 130, 130}, colors::kAccent, 65);
  engine::MotionOf(fill).reveal = 0;
  level.nextLevelText = ui::Text(world, "nextLevelText", &next, {720, 200, 130, 130}, "2", 64, colors::kInk,
                                 ui::kTitleWeight);
  auto& stage =
      ui::Text(world, "stagenameText", &canvas, {195, 196, 500, 56}, "Level", 40, colors::kWhite, ui::kCaptionWeight);
  auto& bar = world.CreateObject("gameProgressSlider", &canvas).AddComponent<engine::Slider>();
  bar.rect = {195, 262, 500, 40};
  bar.SetRange(0, 100);
  bar.fillColor = colors::kAccent;
  bar.backColor = {1, 1, 1, 0.85f};
  level.gameProgressSlider = bar;
  auto& feel = world.CreateObject("ProgressFeel").AddComponent<ProgressFeel>();
  feel.bar = bar;
  feel.badgeFill = fill;
  auto& pause = ui::Button(world, "StopPannel", &canvas, {895, 195, 145, 145}, colors::kCalm, screen,
                           &GameManager::StopPannel, {.icon = "pause"});
  auto& score = ui::Text(world, "scoreText", &canvas, {140, 350, 800, 240}, "0", 200, colors::kWhite,
                         ui::kTitleWeight);
  level.scoreText = score;
  OutlineForAnySky(score);
  score.Object().AddComponent<engine::Punch>();
  // On a taller screen the HUD keeps to the top, under the banner.
  for (engine::GameObject* o : {&current, &next, &stage.Object(), &bar.Object(), &pause.Object(), &score.Object()})
    ui::AnchorTo(*o, engine::Anchor::kTop);
}

// A gold pill saying "New best!", shown by the celebration when the attempt sets a record; it
// pops up once the score has counted up.
engine::GameObject& NewBestBadge(engine::World& world, engine::GameObject& panel, const std::string& name,
                                 float y) {
  auto& badge = ui::Panel(world, name, &panel, {310, y, 460, 88}, colors::kLastRing, 44);
  ui::Text(world, name + "Text", &badge, {340, y, 400, 88}, "New best!", 44, colors::kInk, ui::kTitleWeight);
  ui::Enters(badge, engine::MotionStyle::kPop, 0.35f).delay = 0.9f;
  badge.SetActive(false);
  return badge;
}

void BuildLevelComplete(engine::World& world, engine::GameObject& canvas, GameManager3& level,
                        Celebration& celebration, ReplayScreen& replay) {
  // The level's badge over a card, the score counting up, a badge for a new best and paper in the
  // level's colours; the hint to go on comes after a beat. Any tap goes on, at once too.
  auto& done = ui::Panel(world, "levelCompletedPanel", &canvas, {0, 0, 1080, 1920}, colors::kShade, 0);
  ui::ImageOf(done).blocksPointer = false;
  ui::Card(world, "LevelCompleteCard", &done, {140, 600, 800, 1100});
  auto& badge = ui::Panel(world, "LevelCompleteBadge", &done, {430, 480, 220, 220}, colors::kAccent, 110);
  celebration.levelNumber = ui::Text(world, "LevelCompleteNumber", &badge, {430, 480, 220, 220}, "1", 120,
                                     colors::kWhite, ui::kTitleWeight);
  auto& title = ui::Text(world, "ClearnameText", &done, {170, 705, 740, 200}, "Level complete!", 72, colors::kGood,
                         ui::kTitleWeight);
  title.wrap = true;
  ui::Text(world, "LevelScoreCaption", &done, {170, 900, 740, 64}, "Score", 44, colors::kCalm, ui::kCaptionWeight);
  auto& score = ui::Text(world, "LevelScoreText", &done, {170, 950, 740, 160}, "0", 150, colors::kInk, ui::kTitleWeight);
  score.Object().AddComponent<engine::CountUp>().delay = 0.3f;
  celebration.levelScore = score;
  celebration.levelNewBest = NewBestBadge(world, done, "LevelNewBest", 1112);
  auto& hint = ui::Text(world, "nextstagenameText", &done, {170, 1218, 740, 150}, "Tap for the next level", 48,
                        colors::kInk);
  hint.wrap = true;
  replay.runButtonsDone = BuildRunButtons(world, done, "@levelCompletedPanel", 1405, replay);
  ui::Enters(hint.Object(), engine::MotionStyle::kFade, 0.3f).delay = 1.0f;
  // In front of the card; small pieces, so the burst costs little to draw.
  auto& burst = world.CreateObject("LevelConfetti", &done).AddComponent<engine::Confetti>();
  burst.rect = {0, 0, 1080, 1920};
  burst.originX = 540;
  burst.originY = 620;
  celebration.confetti = burst;
  ui::Enters(done, engine::MotionStyle::kDrop, 0.5f);
  done.SetActive(false);
  level.levelCompletedPanel = done;
}

void BuildGameOver(engine::World& world, engine::GameObject& canvas, GameManager& screen,
                   Celebration& celebration, ReplayScreen& replay) {
  // The score large and counting up, the best under it, a badge on a record; retry first, the
  // menu second. The card lands with a shake.
  auto& over = ui::Backdrop(world, "gameoverPannel", &canvas);
  ui::Card(world, "GameOverCard", &over, {110, 460, 860, 1335});
  ui::Text(world, "FailednameText", &over, {130, 480, 820, 170}, "Game over", 76, colors::kBad, ui::kTitleWeight)
      .wrap = true;
  ui::Text(world, "scorenameText", &over, {130, 650, 820, 64}, "Score", 44, colors::kCalm, ui::kCaptionWeight);
  screen.GameOverScoreText =
      ui::Text(world, "GameOverScoreText", &over, {130, 705, 820, 190}, "0", 170, colors::kInk, ui::kTitleWeight);
  celebration.gameOverNewBest = NewBestBadge(world, over, "GameOverNewBest", 895);
  ui::Text(world, "BestScoreText", &over, {130, 995, 820, 56}, "Best", 40, colors::kCalm, ui::kCaptionWeight);
  screen.GameOverBestScoreText = ui::Text(world, "GameOverBestScoreText", &over, {130, 1045, 820, 96}, "0", 80,
                                          colors::kInk, ui::kTitleWeight);
  ui::Button(world, "GameReStart", &over, {190, 1165, 700, 160}, colors::kGood, screen,
             &GameManager::GameReStart, {.caption = "Retry", .icon = "restart", .captionName = "RETRYText"});
  ui::Button(world, "MainScnen", &over, {190, 1340, 700, 120}, colors::kSoft, screen,
             &GameManager::MainScnen, {.caption = "Menu", .icon = "home", .captionName = "MenuText1"});
  replay.runButtons = BuildRunButtons(world, over, "", 1490, replay);
  ui::Enters(over, engine::MotionStyle::kSlam, 0.6f);
  screen.GameOverScoreText.Get()->Object().AddComponent<engine::CountUp>();
  screen.GameOverBestScoreText.Get()->Object().AddComponent<engine::CountUp>().delay = 0.35f;
  over.SetActive(false);
  screen.gameoverPannel = over;
}

// The pause panel's content stands below the middle banner, which shows while it is open. One
// clear way on (continue, large and green); the others pale and smaller under it.
void BuildPause(engine::World& world, engine::GameObject& canvas, GameManager& screen, ReplayScreen& replay) {
  auto& pause = ui::Backdrop(world, "StopObj", &canvas);
  ui::Card(world, "StopCard", &pause, {90, 700, 900, 1132});
  ui::Text(world, "PauseTitleText", &pause, {140, 722, 800, 130}, "Paused", 80, colors::kInk, ui::kTitleWeight);
  ui::Button(world, "SopPannelExit", &pause, {190, 870, 700, 180}, colors::kGood, screen,
             &GameManager::SopPannelExit, {.caption = "Continue", .icon = "play", .captionName = "continuenameText"});
  constexpr float kTop = 1090, kStep = 142, kHeight = 122;
  ui::Button(world, "MainRestartBtn", &pause, {190, kTop, 700, kHeight}, colors::kSoft, screen,
             &GameManager::MainRestartBtn, {.caption = "Restart", .icon = "restart", .captionName = "StartagainnameText"});
  ui::Button(world, "MainMenuBtn", &pause, {190, kTop + kStep, 700, kHeight}, colors::kSoft, screen,
             &GameManager::MainMenuBtn, {.caption = "Menu", .icon = "home", .captionName = "MenuText"});
  ui::Button(world, "HelpButton", &pause, {190, kTop + 2 * kStep, 700, kHeight}, colors::kSoft, screen,
             &GameManager::HelpButton, {.caption = "Help", .icon = "help", .captionName = "HelpText"});
  constexpr Rect kSoundRect{190, kTop + 3 * kStep, 700, kHeight};
  auto& on = ui::Button(world, "SoundOnObj", &pause, kSoundRect, colors::kSoft, screen,
                        &GameManager::SoundOnButton,
                        {.caption = "Sound on", .icon = "sound-on", .captionName = "SoundOnText", .operation = "SoundOnButton"});
  auto& off = ui::Button(world, "SoundOffObj", &pause, kSoundRect, colors::kSoft, screen,
                         &GameManager::SoundOffButton,
                         {.caption = "Sound off", .icon = "sound-off", .captionName = "SoundOffText", .operation = "SoundOffButton"});
  off.Object().SetActive(false);
  BuildGhostSwitch(world, pause, {190, kTop + 4 * kStep, 700, kHeight}, replay);
  ui::Enters(pause, engine::MotionStyle::kPop);
  pause.SetActive(false);
  screen.StopObj = pause;
  screen.SoundOnObj = on.Object();
  screen.SoundOffObj = off.Object();
}

// Yes/no questions over the pause panel, also below the middle banner, both in the questions'
// one style (see ui::Question).
void BuildConfirmations(engine::World& world, engine::GameObject& canvas, GameManager& screen) {
  auto& restart = ui::Confirmation(world, "MainRestartObj", canvas);
  ui::QuestionBadge(world, restart, "MainRestartBadge", "restart", colors::kAccent);
  ui::QuestionText(world, restart, "HelpText1", "Start this level again from the beginning?");
  ui::Button(world, "ReStartButton", &restart, ui::kConfirmRect, colors::kAccent, screen,
             &GameManager::ReStartButton, {.caption = "Restart", .icon = "restart", .captionName = "RestartConfirmText"});
  ui::Button(world, "MainRestartBtnExit", &restart, ui::kCancelRect, colors::kSoft, screen,
             &GameManager::MainRestartBtnExit, {.icon = "close"});
  ui::Enters(restart, engine::MotionStyle::kPop, 0.3f);
  restart.SetActive(false);
  screen.MainRestartObj = restart;

  auto& menu = ui::Confirmation(world, "MainMenuObj", canvas);
  ui::QuestionBadge(world, menu, "MainMenuBadge", "home", colors::kAccent);
  ui::QuestionTitle(world, menu, "GamegiveupText", "Give up?");
  ui::QuestionText(world, menu, "HelpText2", "Leave this game and go back to the menu?", true);
  // The confirm says where it goes. The localisation's "exit" caption stays in the scene, unseen.
  auto& leave = ui::Button(world, "MainScnen@MainMenuObj", &menu, ui::kConfirmRect, colors::kAccent, screen,
                           &GameManager::MainScnen,
                           {.caption = "Menu", .icon = "home", .captionName = "MenuConfirmText", .operation = "MainScnen"});
  ui::Text(world, "GameExitText", &leave.Object(), ui::kConfirmRect, "Exit", 40).Object().SetActive(false);
  ui::Button(world, "MainMenuBtnExit", &menu, ui::kCancelRect, colors::kSoft, screen,
             &GameManager::MainMenuBtnExit, {.icon = "close"});
  ui::Enters(menu, engine::MotionStyle::kPop, 0.3f);
  menu.SetActive(false);
  screen.MainMenuObj = menu;
}

void BuildHelp(engine::World& world, engine::GameObject& canvas, GameManager& screen) {
  ui::HelpPanel help = ui::BuildHelpPanel(
      world, &canvas, {"HelpObj", "HelpinText", {"MenuHelpText1", "MenuHelpText2", "MenuHelpText3"}},
      screen, "HelpButtonExit", &GameManager::HelpButtonExit, &GameManager::LeftHelpBtn,
      &GameManager::RightHelpBtn);
  ui::Enters(*help.panel, engine::MotionStyle::kRise);
  screen.HelpObj = *help.panel;
  screen.HelpImg1 = *help.pages[0];
  screen.HelpImg2 = *help.pages[1];
  screen.HelpImg3 = *help.pages[2];
}

// The game screen's translated texts, by the names of the labels that show them. The texts' scene
// values are the captions as built, so a device language without texts shows the screen as built.
void WireStageTexts(engine::World& world, StageLocal& local) {
  struct Entry {
    engine::Handle<engine::Label> StageLocal::*label;
    std::string StageLocal::*field;
    const char* name;
  };
  const Entry entries[] = {
      {&StageLocal::stagenameText, &StageLocal::stagename, "stagenameText"},
      {&StageLocal::scorenameText, &StageLocal::scorename, "scorenameText"},
      {&StageLocal::SoundOnText, &StageLocal::SoundOn, "SoundOnText"},
      {&StageLocal::SoundOffText, &StageLocal::SoundOff, "SoundOffText"},
      {&StageLocal::HelpText, &StageLocal::Help, "HelpText"},
      {&StageLocal::MenuText, &StageLocal::Menu, "MenuText"},
      {&StageLocal::MenuText1, &StageLocal::Menu, "MenuText1"},
      {&StageLocal::StartagainnameText, &StageLocal::Startagainname, "StartagainnameText"},
      {&StageLocal::continuenameText, &StageLocal::continuename, "continuenameText"},
      {&StageLocal::GamegiveupText, &StageLocal::Gamegiveup, "GamegiveupText"},
      {&StageLocal::GameExitText, &StageLocal::GameExit, "GameExitText"},
      {&StageLocal::ClearnameText, &StageLocal::Clearname, "ClearnameText"},
      {&StageLocal::nextstagenameText, &StageLocal::nextstagename, "nextstagenameText"},
      {&StageLocal::FailednameText, &StageLocal::Failedname, "FailednameText"},
      {&StageLocal::RETRYText, &StageLocal::RETRY, "RETRYText"},
      {&StageLocal::HelpText1, &StageLocal::Help1, "HelpText1"},
      {&StageLocal::HelpText2, &StageLocal::Help2, "HelpText2"},
      {&StageLocal::HelpinText, &StageLocal::Helpin, "HelpinText"},
      {&StageLocal::BestScoreText, &StageLocal::BestScore, "BestScoreText"},
      {&StageLocal::MenuHelpText1, &StageLocal::HelpString1, "MenuHelpText1"},
      {&StageLocal::MenuHelpText2, &StageLocal::HelpString2, "MenuHelpText2"},
      {&StageLocal::MenuHelpText3, &StageLocal::HelpString3, "MenuHelpText3"},
  };
  for (const Entry& e : entries) {
    engine::GameObject* object = world.FindByName(e.name);
    HELIX_ASSERT(object && object->GetComponent<engine::Label>(), "game screen label missing");
    engine::Label& label = *object->GetComponent<engine::Label>();
    local.*e.label = label;
    local.*e.field = label.Text();
  }
}

void BuildScreen(engine::World& world, GameManager3& level, GameManager& screen) {
  auto& canvas = world.CreateObject("Canvas");
  auto& replay = world.CreateObject("ReplayScreen").AddComponent<ReplayScreen>();
  // The run's link goes out through a share component of this screen.
  replay.share = world.CreateObject("AndroidShare").AddComponent<AndroidShare>();
  // Back to front: the HUD, then the panels in the order they can stand over one another.
  BuildHud(world, canvas, level, screen);
  BuildReplayHud(world, canvas, replay);
  replay.pauseButton = *world.FindByName("StopPannel");
  auto& celebration = world.CreateObject("Celebration").AddComponent<Celebration>();
  BuildLevelComplete(world, canvas, level, celebration, replay);
  BuildGameOver(world, canvas, screen, celebration, replay);
  BuildPause(world, canvas, screen, replay);
  BuildConfirmations(world, canvas, screen);
  BuildHelp(world, canvas, screen);
  BuildRunRefusal(world, canvas);
  WireStageTexts(world, world.CreateObject("StageLocal").AddComponent<StageLocal>());
  PlaceExtraTexts(world, "localgameplay", kGameExtraTexts).shareNoticeRow = "link_copied";

  screen.SoundManager = world.CreateObject("SoundManager");
  screen.basicSound = PlaceMusic(world, "basicSound");
}

}  // namespace

void BuildGameScene(engine::World& world) {
  using namespace tuning;
  // First of all: a replay puts the generator and the clock back where its run found them, and a
  // recording notes where they stand, before anything of the scene draws from them.
  RunSystem::Of(world).PlaySceneBuilding();
  SetSceneGravity(world, kGravity);
  PlaceAudioManager(world);
  PlaceAdBanners(world);

  auto& levelObj = world.CreateObject("GameManager3");
  auto& level = levelObj.AddComponent<GameManager3>();
  auto& screenObj = world.CreateObject("GameManager");
  auto& screen = screenObj.AddComponent<GameManager>();

  // The tower: builder and rotator on one object; the column stands in its middle.
  TowerMaterials materials = MakeTowerMaterials();
  auto& tower = world.CreateObject("HelixManager");
  auto& builder = tower.AddComponent<HelixManager>();
  builder.ringDistance = kRingDistance;
  tower.AddComponent<Rotator>().rotationSpeed = kRotationSpeed;
  for (const RingDesign& design : RingDesigns())
    builder.helixRings.emplace_back(BuildRingTemplate(world, design, materials));
  auto& column = world.CreateObject("Column", &tower);
  auto& columnLook = column.AddComponent<engine::MeshRenderer>();
  columnLook.sharedMaterial = materials.column;
  // It stands inside every ring: in front of the far half of each and behind the near half.
  columnLook.depthFirst = true;
  auto& sizing = column.AddComponent<TowerColumn>();
  sizing.ringDistance = kRingDistance;
  sizing.radius = kColumnRadius;

  // The ball, over a safe segment of the top ring.
  auto& ball = world.CreateObject("Player");
  ball.SetTag("Player");
  ball.SetPosition({0, kBallStartHeight, -kBallOrbit});
  auto& ballRenderer = ball.AddComponent<engine::MeshRenderer>();
  ballRenderer.mesh = engine::meshes::Sphere(kBallRadius, 16, 24);
  ballRenderer.sharedMaterial = engine::MakeMaterial("Ball", colors::kBall);
  AddBallBody(ball, kBallRadius);
  auto& player = ball.AddComponent<Player>();
  player.bounceForce = kBounceForce;
  player.playerRB = ball.GetComponent<engine::RigidBody>();
  ball.AddComponent<FallSpeedLimit>().maxFallSpeed = kMaxFallSpeed;
  auto& splash = ball.AddComponent<engine::ParticleSystem>();
  splash.burstCount = 14;
  splash.speed = 2.2f;
  splash.lifetime = 0.35f;
  splash.size = 0.09f;
  splash.gravity = -6;
  splash.color = {1.0f, 0.82f, 0.55f, 1};
  ball.AddComponent<BounceSplash>();
  AddPlayEffects(world, tower, ball, ballRenderer.sharedMaterial->color);
  ball.AddComponent<SoundFeel>();
  levelObj.AddComponent<Haptics>();

  // Camera and light.
  auto& cameraObj = world.CreateObject("Main Camera");
  cameraObj.SetPosition(ball.Position() + kCameraOffset);
  cameraObj.SetRotation(engine::Quat::Euler(kCameraPitchDegrees, 0, 0));
  auto& camera = cameraObj.AddComponent<engine::Camera>();
  camera.verticalFovDegrees = kCameraFov;
  auto& palette = world.CreateObject("LevelPalette").AddComponent<LevelPalette>();
  palette.camera = camera;
  palette.safe = materials.safe;
  palette.column = materials.column;
  auto& follow = cameraObj.AddComponent<CameraFollow>();
  follow.target = ball;
  follow.smoothSpeed = kCameraSmooth;
  auto& light = world.CreateObject("Directional Light");
  light.SetRotation(engine::Quat::Euler(55, -35, 0));
  light.AddComponent<engine::Light>();

  screen.Player = ball;
  PlacePickups(world);
  BuildScreen(world, level, screen);

  // The ghost of the level's best run, beside the ball: drawn only.
  auto& ghost = world.CreateObject("GhostBall");
  auto& ghostRenderer = ghost.AddComponent<engine::MeshRenderer>();
  ghostRenderer.mesh = ballRenderer.mesh;
  ghostRenderer.sharedMaterial = engine::MakeMaterial("Ghost", {1.0f, 0.93f, 0.85f, 0.55f});
  ghostRenderer.SetEnabled(false);
  ghost.AddComponent<GhostBall>().ball = ball;
}

}  // namespace helix
