/*
 * Fills a world with a fixed scene whose colours and positions are known beforehand, so that drawn
 * pixels can be compared with them. BuildTowerScene places the camera and light, then a tower of
 * rings cut into twelve slots, then the ball and, if the options ask, particles and a HUD. Nothing
 * is random: gaps and hazards follow from the ring and slot numbers, so equal options give the
 * same layout.
 */
#include "TowerScene.h"

#include <string>

#include "engine/render/Renderables.h"
#include "engine/ui/Widgets.h"

namespace testing_support {

void BuildTowerScene(engine::World& world, const TowerSceneOptions& options) {
  using namespace tower_colors;
  engine::World::Batch batch(world);
  auto& camera = world.CreateObject("Camera");
  camera.SetPosition({0, 7.0f, -13.5f});
  camera.SetRotation(engine::Quat::Euler(24, 0, 0));
  auto& cam = camera.AddComponent<engine::Camera>();
  cam.verticalFovDegrees = 62;
  cam.background = kSkyTop;
  cam.backgroundBottom = kSkyBottom;

  auto& sun = world.CreateObject("Sun");
  sun.SetRotation(engine::Quat::Euler(50, -30, 0));
  sun.AddComponent<engine::Light>();

  auto safe = engine::MakeMaterial("Safe", kSafe);
  auto unsafe = engine::MakeMaterial("Unsafe", kUnsafe, engine::SurfacePattern::kStripes);
  auto last = engine::MakeMaterial("Last", kLast, engine::SurfacePattern::kChecks);
  auto column = engine::MakeMaterial("Column", kColumn);
  // Spans 30 degrees, from -15 to 15, to match the turn between slots below; change one without
  // the other and the wedges overlap or leave cracks.
  engine::Mesh wedge = engine::meshes::RingWedge(0.95f, 3.0f, 0.5f, -15, 15, 5);

  auto& tower = world.CreateObject("Tower");
  // Eight rings give a height of 49. Centred at -22.5, the column runs from 2 down to -47, past
  // the last ring at -40.
  float height = static_cast<float>(options.rings + 1) * 5 + 4;
  auto& pillar = world.CreateObject("Column", &tower);
  pillar.SetLocalPosition({0, 2 - height * 0.5f, 0});
  auto& pillarRenderer = pillar.AddComponent<engine::MeshRenderer>();
  pillarRenderer.mesh = engine::meshes::Cylinder(0.95f, height, 40);
  pillarRenderer.sharedMaterial = column;
  for (int i = 0; i <= options.rings; ++i) {
    auto& ring = world.CreateObject("Ring" + std::to_string(i), &tower);
    ring.SetLocalPosition({0, static_cast<float>(-5 * i), 0});
    for (int k = 0; k < 12; ++k) {
      bool lastRing = i == options.rings;
      // Each ring shifts both patterns. On ring 1 the gap is at k = 7 and 8 and the hazards at 11
      // and 0; on ring 3 the hazards fall exactly in the gap, so that ring has no unsafe segment.
      int gap = (k + i * 5) % 12, hazard = (k + i * 7) % 12;
      if (!lastRing && (gap == 0 || gap == 1)) continue;  // the way down
      auto& segment = world.CreateObject("Segment", &ring);
      segment.SetLocalRotation(engine::Quat::AngleAxis(static_cast<float>(k) * 30.0f, {0, 1, 0}));
      auto& r = segment.AddComponent<engine::MeshRenderer>();
      r.mesh = wedge;
      // The last ring takes its own material whatever the hazard number, and ring 0 never gets an
      // unsafe segment.
      r.sharedMaterial = lastRing ? last : (hazard == 6 || hazard == 7) && i > 0 ? unsafe : safe;
    }
  }

  auto& ball = world.CreateObject("Ball");
  ball.SetPosition({0, 1.5f, -2.0f});
  auto& ballRenderer = ball.AddComponent<engine::MeshRenderer>();
  ballRenderer.mesh = engine::meshes::Sphere(0.32f);
  ballRenderer.sharedMaterial = engine::MakeMaterial("Ball", kBall);
  ballRenderer.GetMaterial()->shininess = 0.8f;

  if (options.particles) {
    auto& burst = world.CreateObject("Burst");
    burst.SetPosition({0, 1.0f, -2.0f});
    auto& p = burst.AddComponent<engine::ParticleSystem>();
    p.playOnCreate = true;
    p.lifetime = 30;  // stays up for the checks
    p.gravity = 0;
    p.speed = 1.5f;
  }

  if (options.hud) {
    auto& hud = world.CreateObject("Hud");
    auto& scoreObj = world.CreateObject("ScoreText", &hud);
    auto& score = scoreObj.AddComponent<engine::Label>();
    score.rect = {340, 120, 400, 160};
    score.fontSize = 120;
    score.color = {1, 1, 1, 1};
    score.SetText("42");
    auto& pause = world.CreateObject("PauseButton", &hud);
    auto& pauseImage = pause.AddComponent<engine::Image>();
    pauseImage.rect = {900, 80, 130, 130};
    pauseImage.color = kButton;
    // Half the 130 side, which rounds the square into a circle.
    pauseImage.cornerRadius = 65;
    pauseImage.icon = "pause";
    auto& pauseButton = pause.AddComponent<engine::Button>();
    pauseButton.rect = pauseImage.rect;
    // The action is empty, so a press pauses nothing.
    pauseButton.BindAction([] {}, "Pause");
    auto& progress = world.CreateObject("Progress", &hud);
    auto& bar = progress.AddComponent<engine::Slider>();
    bar.rect = {190, 1780, 700, 36};
    bar.SetRange(0, 1);
    bar.SetValue(0.5f);
    bar.backColor = {1, 1, 1, 1};
    bar.fillColor = {0.22f, 0.78f, 0.55f, 1};
  }
}

}  // namespace testing_support
