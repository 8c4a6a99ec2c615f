// "GameScene": the play. The tower with its ring templates, the ball, the camera and light, the
// sound registry, the level controller with its HUD, and the game screen's game-over panel.
#include <string>

#include "engine/physics/Physics.h"
#include "engine/render/Renderables.h"
#include "engine/scene/World.h"
#include "gameplay/GameManager3.h"
#include "gameplay/HelixManager.h"
#include "gameplay/Player.h"
#include "gameplay/Rotator.h"
#include "scenes/Bodies.h"
#include "scenes/Palettes.h"
#include "scenes/SceneParts.h"
#include "scenes/Sounds.h"
#include "scenes/Tower.h"
#include "scenes/Tuning.h"
#include "scenes/Ui.h"
#include "screens/GameManager.h"

namespace helix {

namespace {

using engine::Rect;
namespace colors = ui::colors;

void BuildHud(engine::World& world, GameManager3& level, GameManager& screen) {
  auto& canvas = world.CreateObject("Canvas");

  // Progress: current level, bar, next level.
  auto& current = ui::Panel(world, "CurrentLevelBadge", &canvas, {70, 110, 130, 130}, colors::kAccent, 65);
  level.currentLevelText = ui::Text(world, "currentLevelText", &current, {70, 110, 130, 130}, "1", 64, colors::kWhite);
  auto& next = ui::Panel(world, "NextLevelBadge", &canvas, {880, 110, 130, 130}, colors::kSoft, 65);
  level.nextLevelText = ui::Text(world, "nextLevelText", &next, {880, 110, 130, 130}, "2", 64, colors::kInk);
  auto& bar = world.CreateObject("gameProgressSlider", &canvas).AddComponent<engine::Slider>();
  bar.rect = {230, 155, 620, 40};
  bar.SetRange(0, 100);
  bar.fillColor = colors::kAccent;
  bar.backColor = {1, 1, 1, 0.85f};
  level.gameProgressSlider = bar;
  level.scoreText = ui::Text(world, "scoreText", &canvas, {240, 260, 600, 180}, "0", 150, colors::kWhite);
  OutlineForAnySky(*level.scoreText);

  // Level complete: a card over a soft shade; any tap goes on.
  auto& done = ui::Panel(world, "levelCompletedPanel", &canvas, {0, 0, 1080, 1920}, colors::kShade, 0);
  ui::ImageOf(done).blocksPointer = false;
  ui::Panel(world, "LevelCompleteCard", &done, {140, 640, 800, 520}, colors::kCard, 56);
  ui::Text(world, "LevelCompleteTitle", &done, {140, 700, 800, 150}, "LEVEL COMPLETE", 84, colors::kGood);
  ui::Text(world, "LevelCompleteHint", &done, {140, 900, 800, 120}, "Tap to continue", 60, colors::kInk);
  done.SetActive(false);
  level.levelCompletedPanel = done;

  // Game over: score, best, and the two ways out.
  auto& over = ui::Panel(world, "gameoverPannel", &canvas, {0, 0, 1080, 1920}, colors::kShade, 0);
  ui::Panel(world, "GameOverCard", &over, {110, 520, 860, 880}, colors::kCard, 56);
  ui::Text(world, "GameOverTitle", &over, {110, 570, 860, 140}, "GAME OVER", 96, colors::kBad);
  ui::Text(world, "GameOverScoreCaption", &over, {110, 730, 430, 80}, "SCORE", 48, colors::kInk);
  ui::Text(world, "GameOverBestCaption", &over, {540, 730, 430, 80}, "BEST", 48, colors::kInk);
  screen.GameOverScoreText = ui::Text(world, "GameOverScoreText", &over, {110, 800, 430, 170}, "0", 130);
  screen.GameOverBestScoreText = ui::Text(world, "GameOverBestScoreText", &over, {540, 800, 430, 170}, "0", 130);
  ui::Button(world, "GameReStart", &over, {190, 1040, 700, 150}, colors::kGood, screen,
             &GameManager::GameReStart, "RETRY", "restart");
  ui::Button(world, "MainScnen", &over, {190, 1220, 700, 130}, colors::kInk, screen,
             &GameManager::MainScnen, "MENU", "home");
  over.SetActive(false);
  screen.gameoverPannel = over;
}

}  // namespace

void BuildGameScene(engine::World& world) {
  using namespace tuning;
  SetSceneGravity(world, kGravity);
  PlaceAudioManager(world);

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
  column.AddComponent<engine::MeshRenderer>().sharedMaterial = materials.column;
  auto& sizing = column.AddComponent<TowerColumn>();
  sizing.ringDistance = kRingDistance;
  sizing.radius = kColumnRadius;

  // The ball, over a safe segment of the top ring.
  auto& ball = world.CreateObject("Player");
  ball.SetTag("Player");
  ball.SetPosition({0, kBallStartHeight, -kBallOrbit});
  auto& ballRenderer = ball.AddComponent<engine::MeshRenderer>();
  ballRenderer.mesh = engine::meshes::Sphere(kBallRadius, 16, 24);
  ballRenderer.sharedMaterial = engine::MakeMaterial("Ball", {1.0f, 0.52f, 0.16f, 1});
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

  BuildHud(world, level, screen);
}

}  // namespace helix
