// "TiltScene": a cube on a small upright board, steered by tilting the device (the arrow keys on
// a desktop) toward the golden goal on its right; touching the goal freezes the game on the clear
// panel.
#include "auxiliary/Acceleration.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderables.h"
#include "engine/scene/World.h"
#include "localisation/ExtraTexts.h"
#include "scenes/Bodies.h"
#include "scenes/TiltExtras.h"
#include "scenes/Ui.h"

namespace helix {

namespace {
namespace colors = ui::colors;
const ExtraTexts::Entry kTiltTexts[] = {
    {"TiltTitle", "tilt_title"},
    {"TiltHint", "tilt_keys_hint"},
    {"GameClearTitle", "tilt_cleared"},
    {"GameClearHint", "tilt_cleared_hint"},
    {"BackToMenuText", "back_to_menu"},
};
constexpr engine::Vec3 kCubeStart{-2.8f, 0.5f, 0};
constexpr engine::Vec3 kGoalAt{2.8f, 0.5f, 0};
}  // namespace

void BuildTiltScene(engine::World& world) {
  // The cube moves only where the tilt takes it: nothing pulls it off the board.
  SetSceneGravity(world, {0, 0, 0});

  // The board stands upright facing the camera, framed by a darker rim.
  auto& rim = world.CreateObject("BoardRim");
  rim.SetPosition({0, 0.5f, 1.2f});
  auto& rimRenderer = rim.AddComponent<engine::MeshRenderer>();
  rimRenderer.mesh = engine::meshes::Box({8.6f, 10.6f, 0.3f});
  rimRenderer.sharedMaterial = engine::MakeMaterial("BoardRim", {0.55f, 0.40f, 0.28f, 1});
  auto& board = world.CreateObject("Board");
  board.SetPosition({0, 0.5f, 0.9f});
  auto& boardRenderer = board.AddComponent<engine::MeshRenderer>();
  boardRenderer.mesh = engine::meshes::Box({8, 10, 0.3f});
  boardRenderer.sharedMaterial = engine::MakeMaterial("Board", {0.96f, 0.92f, 0.84f, 1});

  auto& goal = world.CreateObject("Goal");
  goal.SetTag("finish");
  goal.SetPosition(kGoalAt);
  auto& goalRenderer = goal.AddComponent<engine::MeshRenderer>();
  goalRenderer.mesh = engine::meshes::Box({1.4f, 1.4f, 1.4f});
  goalRenderer.sharedMaterial = engine::MakeMaterial("Goal", {1.0f, 0.78f, 0.2f, 1});
  goal.AddComponent<engine::BoxCollider>().size = {1.4f, 1.4f, 1.4f};

  auto& cube = world.CreateObject("Cube");
  cube.SetPosition(kCubeStart);
  auto& cubeRenderer = cube.AddComponent<engine::MeshRenderer>();
  cubeRenderer.mesh = engine::meshes::Box({1, 1, 1});
  cubeRenderer.sharedMaterial = engine::MakeMaterial("Cube", {0.24f, 0.70f, 0.96f, 1});
  // A body, so that touching the goal is reported; game code moves it.
  auto& body = cube.AddComponent<engine::RigidBody>();
  body.friction = 0;
  cube.AddComponent<engine::BoxCollider>().size = {1, 1, 1};
  auto& mover = cube.AddComponent<Acceleration>();
  mover.cuber = cube;

  auto& cameraObj = world.CreateObject("Main Camera");
  cameraObj.SetPosition({0, 0.5f, -16});
  auto& camera = cameraObj.AddComponent<engine::Camera>();
  camera.verticalFovDegrees = 50;
  auto& light = world.CreateObject("Directional Light");
  light.SetRotation(engine::Quat::Euler(35, -25, 0));
  light.AddComponent<engine::Light>();

  auto& canvas = world.CreateObject("Canvas");
  ui::Text(world, "TiltTitle", &canvas, {40, 60, 1000, 120}, "Tilt to the goal", 72, colors::kInk, ui::kTitleWeight);
  auto& hint = ui::Text(world, "TiltHint", &canvas, {40, 185, 1000, 70}, "Use the arrow keys to tilt", 40,
                        colors::kInk);
  world.CreateObject("KeyboardHint").AddComponent<KeyboardHint>().hint = hint.Object();
  auto& clear = ui::Panel(world, "GameClear", &canvas, {0, 0, 1080, 1920}, colors::kShade, 0);
  ui::Panel(world, "GameClearCard", &clear, {140, 700, 800, 580}, colors::kCard, 56);
  ui::Text(world, "GameClearTitle", &clear, {160, 760, 760, 160}, "Clear!", 100, colors::kGood, ui::kTitleWeight);
  ui::Text(world, "GameClearHint", &clear, {180, 930, 720, 150}, "The cube reached the goal", 48).wrap = true;
  auto& exit = world.CreateObject("TiltSceneExit").AddComponent<TiltSceneExit>();
  ui::Button(world, "BackToMenu", &clear, {240, 1110, 600, 130}, colors::kGood, exit, &TiltSceneExit::BackToMenu,
             {.caption = "Back to menu", .icon = "home", .captionName = "BackToMenuText"});
  ui::Enters(clear, engine::MotionStyle::kDrop, 0.5f);
  clear.SetActive(false);
  mover.GameClear = clear;
  PlaceExtraTexts(world, "localgameplay", kTiltTexts);
}

}  // namespace helix
